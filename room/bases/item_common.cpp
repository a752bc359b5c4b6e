/*
 * Restores an item from its stored state. Init waits through handOverWhenReady and then calls the
 * subclass's InitTask, which can register the item's copies with AddDependence and finish with
 * restoreCarried. Copies must be registered first, since restoreCarried works on the list as it
 * stands.
 */
#include "room/bases/item_common.h"

#include "game/data/query_manager.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/deferred_hand_over.h"
#include "room/bases/view_swap.h"

void item_common::bind(engine::ClassBinder<item_common>& b) {
    b.inject("itemController", &item_common::itemController)
        .inject("upitemController", &item_common::upitemController)
        .inject("upwinController", &item_common::upwinController)
        .inject("screenController", &item_common::screenController)
        .inject("QueryManager", &item_common::queryManager, "queryManager")
        .field("Delobjctes", &item_common::Delobjctes)
        .method("Init", &item_common::InitByName);
}

void item_common::InitByName(const engine::Value& stat) { Init(statArgument(stat)); }

void item_common::Init(const std::optional<std::string>& stat) {
    if (!stat) return;
    // The hand-over may run long after this call, so it holds the item weakly and copies the text.
    engine::Weak<item_common> self(this);
    handOverWhenReady({upwinController, itemController}, [self, stat = *stat] {
        if (self) self->InitTask(stat);
    });
}

void item_common::AddDependence(WinType type, const std::string& parentName) {
    static constexpr const char* walls[] = {"A", "B", "C", "D", "E", "F", "G"};
    const int index = static_cast<int>(type);
    // Type C has index 2 and gives "WinC". A missing container, window or copy is skipped
    // silently, and nothing is registered.
    const std::string member = std::string("Win") + (index >= 0 && index < 7 ? walls[index] : "");
    if (!upwinController) return;
    engine::Node* container = upwinController->member(member);
    if (!container) return;
    engine::Node* window = container->find_child(parentName);
    if (!window) return;
    if (engine::Node* copy = window->find_child(type_name())) Delobjctes.push_back(copy);
}

void item_common::dispose() { view_swap::dispose(Delobjctes); }

void item_common::restoreCarried(const std::string& stat) {
    if (stat == "USED") return dispose();
    if (stat != "AVAILABLE") return;
    // ItemGet receives the list before dispose, while the copies have not yet been destroyed by
    // it. States other than the two named change nothing.
    if (itemController) itemController->ItemGet(type_name(), Delobjctes, false);
    dispose();
}
