#pragma once
#include <optional>
#include <string>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "room/codeentry/input_box.h"

class ItemController;
class QueryManager;
class UpwinController;

// The fish-bone box on the round table: four lamp colours. Opened, it opens
// the table's second box, whose own gimmick restores it on later loads.
class w_c_fish_born_input_box : public engine::Component {
public:
    static void bind(engine::ClassBinder<w_c_fish_born_input_box>& b);

    void _Inputbox_setup_complete();
    void getConditions();
    void _Inputbox_success();
    void Init(const std::optional<std::string>& stat);

    InputBox::Conditions conditions;

private:
    void InitByName(const engine::Value& stat);
    void openTable();

    engine::Weak<ItemController> itemController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;
};
