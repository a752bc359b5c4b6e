/*
 * Decides whether a tap on the sea shows the surface or the view under water. Check() tests the
 * flag first, then the selected item; the first tap with the goggles spends them, writes both
 * records and sets the flag that later taps rely on.
 */
#include "room/pickups/c_in_sea_1_atari.h"

#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/slot_icons.h"
#include "room/pickups/hit_area_button.h"

void c_in_sea_1_atari::bind(engine::ClassBinder<c_in_sea_1_atari>& b) {
    b.inject("itemController", &c_in_sea_1_atari::itemController)
        .inject("upitemController", &c_in_sea_1_atari::upitemController)
        .inject("QueryManager", &c_in_sea_1_atari::queryManager, "queryManager")
        .inject("upwinController", &c_in_sea_1_atari::upwinController)
        .field("isGoogleUsed", &c_in_sea_1_atari::isGoogleUsed)
        .field("box_item_goggles", &c_in_sea_1_atari::box_item_goggles)
        .method("Check", &c_in_sea_1_atari::Check);
}

void c_in_sea_1_atari::start() { hit_area::onClick(*this, &c_in_sea_1_atari::Check); }

void c_in_sea_1_atari::Check() {
    // Tested before the selection, so the goggles need not be selected, or even still be carried,
    // once used.
    if (isGoogleUsed) return push("w_c_in_sea_2");
    if (!hit_area::selected(itemController.get(), "item_goggles")) return push("w_c_in_sea_1");
    auto icons = slotIcons(*itemController, "item_goggles");
    // The last icon found wins; when there is none, the node already held in the field is passed
    // on.
    if (!icons.empty()) box_item_goggles = icons.back();
    itemController->ItemUsed(box_item_goggles.get());
    if (queryManager) {
        queryManager->UpdObjectData("item_goggles", "USED");
        queryManager->UpdObjectData("c_sea", "in_sea_2");
    }
    // Later taps now leave at the first test, so the goggles are not spent twice.
    isGoogleUsed = true;
    push("w_c_in_sea_2");
}

void c_in_sea_1_atari::push(const std::string& window) {
    if (upwinController) upwinController->push(window);
}
