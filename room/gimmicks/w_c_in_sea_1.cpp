/*
 * Waits for a click on its own button and, if the goggles are selected, uses them up, stores the
 * new state and changes the window. The stored state serves a later load, the flag on atari the
 * running room. Each controller is checked on its own, so a missing one skips just its step.
 */
#include "room/gimmicks/w_c_in_sea_1.h"

#include "engine/ui/button.h"
#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/slot_icons.h"
#include "room/pickups/c_in_sea_1_atari.h"

void w_c_in_sea_1::bind(engine::ClassBinder<w_c_in_sea_1>& b) {
    b.inject("itemController", &w_c_in_sea_1::itemController)
        .inject("upitemController", &w_c_in_sea_1::upitemController)
        .inject("QueryManager", &w_c_in_sea_1::queryManager, "queryManager")
        .inject("upwinController", &w_c_in_sea_1::upwinController)
        .field("atari", &w_c_in_sea_1::atari);
}

void w_c_in_sea_1::start() {
    auto* button = get_component<engine::Button>();
    if (!button) return;
    engine::Weak<w_c_in_sea_1> self(this);
    button->add_listener([self] {
        if (self) self->Check();
    });
}

// The first slot holding the goggles gives them up.
void w_c_in_sea_1::Check() {
    engine::Node* selected = itemController ? itemController->ItemFocusObj.get() : nullptr;
    if (!selected || selected->name() != "item_goggles") return;
    std::vector<engine::Node*> icons = slotIcons(*itemController, "item_goggles");
    // Falls back on the selected icon when no slot yields one.
    itemController->ItemUsed(icons.empty() ? selected : icons.front());
    if (queryManager) {
        queryManager->UpdObjectData("item_goggles", "USED");
        // w_c_sea::Init looks for this same word, so the two must change together.
        queryManager->UpdObjectData("c_sea", "in_sea_2");
    }
    // The stored word alone would not reach the hit area until Init runs.
    if (atari) atari->isGoogleUsed = true;
    if (upwinController) {
        upwinController->pop();
        upwinController->push("w_c_in_sea_2");
    }
}
