/*
 * Connects a code box window to the InputBox on the same object. start has the subclass fill
 * conditions and passes them on, while Init hands a stored state to the subclass's InitTask by way
 * of handOverWhenReady. The helpers swap the closed and opened views and write the box's row; both
 * take their names from type_name(), so renaming a subclass changes which objects and which row it
 * works on.
 */
#include "room/bases/w_input_box_common.h"

#include "engine/core/log.h"
#include "game/data/query_manager.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/deferred_hand_over.h"
#include "room/bases/view_swap.h"

void w_input_box_common::bind(engine::ClassBinder<w_input_box_common>& b) {
    b.inject("itemController", &w_input_box_common::itemController)
        .inject("QueryManager", &w_input_box_common::queryManager, "queryManager")
        .inject("upwinController", &w_input_box_common::upwinController)
        .inject("Screen", &w_input_box_common::Screen)
        .inject("screenController", &w_input_box_common::screenController)
        .field("Delobjctes", &w_input_box_common::Delobjctes)
        .field("w_open", &w_input_box_common::w_open)
        .method("Init", &w_input_box_common::InitByName)
        .method("getConditions", &w_input_box_common::getConditions)
        .method("_Inputbox_setup_complete", &w_input_box_common::_Inputbox_setup_complete)
        .method("_Inputbox_success", &w_input_box_common::_Inputbox_success);
}

void w_input_box_common::start() {
    // The subclass fills the list first, because getConditions passes on whatever conditions holds
    // at that moment.
    setConditions();
    getConditions();
}

void w_input_box_common::InitByName(const engine::Value& stat) { Init(statArgument(stat)); }

void w_input_box_common::Init(const std::optional<std::string>& stat) {
    if (!stat) return;
    // The callback may outlive this component, so it holds a weak reference and its own copy of
    // the state.
    engine::Weak<w_input_box_common> self(this);
    handOverWhenReady({upwinController, itemController}, [self, stat = *stat] {
        if (self) self->InitTask(stat);
    });
}

void w_input_box_common::getConditions() {
    if (auto* input = node().get_component<InputBox>()) input->getConditions(conditions);
}

void w_input_box_common::dispose() { view_swap::dispose(Delobjctes); }

void w_input_box_common::replaceObj(const std::string& src, const std::string& dst, engine::Node* renameObject) {
    view_swap::replace(Delobjctes, src, dst, renameObject);
}

void w_input_box_common::replaceWinObj() {
    // A class w_desk_input_box gives "w_desk": listed objects of that name become "w_desk_close",
    // then w_open is named "w_desk".
    const std::string window = view_swap::removeAll(type_name(), "_input_box");
    replaceObj(window, window + "_close", w_open.get());
}

void w_input_box_common::setState(const std::string& state) {
    // w_desk_input_box writes the row "desk_input_box".
    const std::string key = view_swap::removeAll(type_name(), "w_");
    if (!queryManager) {
        engine::log_error(type_name() + "/setState: （例外）queryManager is not set");
        return;
    }
    queryManager->UpdObjectData(key, state);
}
