#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "room/codeentry/input_box.h"

class ItemController;
class QueryManager;
class UpwinController;
class ScreenController;

// The box at the parasol's foot: four digits, taken only once the fish have
// been fed. Opened, it shows the green key, which a tap puts into the
// inventory.
class W_a_parasol_box_inputbox : public engine::Component {
public:
    static void bind(engine::ClassBinder<W_a_parasol_box_inputbox>& b);

    void start() override;

    void _Inputbox_setup_complete();
    void getConditions();
    void _Inputbox_success();
    void Init(const std::optional<std::string>& stat);

    InputBox::Conditions conditions;
    std::vector<engine::Weak<engine::Node>> Delobjctes;
    engine::Weak<engine::Node> BoxOpenObj;
    engine::Weak<engine::Node> Greenkeyobj;

private:
    void InitByName(const engine::Value& stat);
    void restore(const std::string& stat);
    void dispose();
    void onGreenKey();

    engine::Weak<ItemController> itemController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;
    engine::Weak<ScreenController> screenController;
};
