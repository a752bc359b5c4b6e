/*
 * Gives the items outside item_common one restore path. The bound "Init" enters through
 * InitByName, which turns its argument into an optional state, and Init passes the subclass's
 * restore() to handOverWhenReady. The other methods help those restore() bodies to find, destroy
 * and hand over copies, and do nothing when a node or controller is missing.
 */
#include "room/items/standalone_item.h"

#include "game/data/query_manager.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/deferred_hand_over.h"

void standalone_item::bind(engine::ClassBinder<standalone_item>& b) {
    b.inject("itemController", &standalone_item::itemController)
        .inject("upitemController", &standalone_item::upitemController)
        .inject("upwinController", &standalone_item::upwinController)
        .inject("screenController", &standalone_item::screenController)
        .inject("QueryManager", &standalone_item::queryManager, "queryManager")
        .method("Init", &standalone_item::InitByName);
}

void standalone_item::InitByName(const engine::Value& stat) { Init(statArgument(stat)); }

void standalone_item::Init(const std::optional<std::string>& stat) {
    // Without a state restore() is never called, which differs from an empty string.
    if (!stat) return;
    // The callback may outlive this component, so it holds a weak reference and its own copy of
    // the state.
    engine::Weak<standalone_item> self(this);
    handOverWhenReady({upwinController, itemController}, [self, stat = *stat] {
        if (self) self->restore(stat);
    });
}

engine::Node* standalone_item::windowObject(char wall, const std::vector<std::string>& path) const {
    if (!upwinController) return nullptr;
    // Wall 'D' with {"w_d_shell_input_box", "box", "redkey"} starts at "WinD" and goes down three
    // children.
    engine::Node* obj = upwinController->member(std::string("Win") + wall);
    for (const std::string& name : path) {
        if (!obj) return nullptr;
        obj = obj->find_child(name);
    }
    return obj;
}

void standalone_item::destroy(engine::Node* obj) {
    if (obj) obj->destroy();
}

void standalone_item::carry(const std::string& item,
                            const std::optional<std::vector<engine::Weak<engine::Node>>>& list) {
    if (itemController) itemController->ItemGet(item, list, false);
}
