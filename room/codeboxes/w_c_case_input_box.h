/*
 * Declares a lock component that works through the InputBox on its own node, with one entry point
 * for setup, one for the right entry and one for a stored state.
 */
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

// The cargo case's four-mark lock, without preconditions. Opening it shows
// the opened case under the case window's name.
class w_c_case_input_box : public engine::Component {
public:
    static void bind(engine::ClassBinder<w_c_case_input_box>& b);

    void _Inputbox_setup_complete();
    void getConditions();
    void _Inputbox_success();
    // An empty stat means there is nothing to restore, and the call then does nothing.
    void Init(const std::optional<std::string>& stat);

    InputBox::Conditions conditions;
    std::vector<engine::Weak<engine::Node>> Delobjctes;
    // The view that replaces the closed case, both on solving and on restoring; held weakly, so it
    // may be gone.
    engine::Weak<engine::Node> w_c_case_open;

private:
    void InitByName(const engine::Value& stat);
    void restore(const std::string& stat);
    void dispose();
    void replaceEntrance(const std::string& src, const std::string& dst, engine::Node* renameObject);

    engine::Weak<ItemController> itemController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;
};
