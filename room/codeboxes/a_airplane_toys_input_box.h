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

// The toy airplane's three-letter lock, taken once the sunglasses have shown
// the word on the plane. Opened, the toy shows the scale part lying inside
// and the sunglasses leave the inventory.
class a_airplane_toys_input_box : public engine::Component {
public:
    static void bind(engine::ClassBinder<a_airplane_toys_input_box>& b);

    void _Inputbox_setup_complete();
    void getConditions();
    void _Inputbox_success();
    void Init(const std::optional<std::string>& stat);

    InputBox::Conditions conditions;
    std::vector<engine::Weak<engine::Node>> Delobjctes;
    engine::Weak<engine::Node> toys_open_obj;
    engine::Weak<engine::Node> a_airplane_toys_atari;
    engine::Weak<engine::Node> item_scale_parts_1;

private:
    void InitByName(const engine::Value& stat);
    void restore(const std::string& stat);
    void showOpened();
    void dispose();

    engine::Weak<ItemController> itemController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;
};
