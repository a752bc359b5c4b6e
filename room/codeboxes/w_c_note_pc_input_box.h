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

// The note PC's four-digit password, entered from the PC's close-up.
// Solved, the unlocked screen takes this window's name and opens at once
// over the item close-up.
class w_c_note_pc_input_box : public engine::Component {
public:
    static void bind(engine::ClassBinder<w_c_note_pc_input_box>& b);

    void _Inputbox_setup_complete();
    void getConditions();
    void _Inputbox_success();
    void Init(const std::optional<std::string>& stat);

    InputBox::Conditions conditions;
    std::vector<engine::Weak<engine::Node>> DeleteObjects;
    engine::Weak<engine::Node> w_c_note_pc;

private:
    void InitByName(const engine::Value& stat);
    void restore(const std::string& stat);
    void dispose();
    void replaceEntrance(const std::string& src, const std::string& dst, engine::Node* renameObject);

    engine::Weak<ItemController> itemController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;
};
