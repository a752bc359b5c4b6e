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

// The sunglasses case's four-colour lock, entered from the case's close-up.
// Solved, the closed case in the inventory becomes the opened case; while
// the sunglasses are still inside, every load hands the opened case back.
class w_c_sun_grass_input_box : public engine::Component {
public:
    static void bind(engine::ClassBinder<w_c_sun_grass_input_box>& b);

    void _Inputbox_setup_complete();
    void getConditions();
    void _Inputbox_success();
    void Init(const std::optional<std::string>& stat);

    InputBox::Conditions conditions;
    std::vector<engine::Weak<engine::Node>> DeleteObjects;

private:
    void InitByName(const engine::Value& stat);
    void restore(const std::string& stat);
    void dispose();

    engine::Weak<ItemController> itemController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;
};
