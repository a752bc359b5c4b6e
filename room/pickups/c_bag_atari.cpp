/*
 * Opens the bag's code window on a tap, through a click handler wired in start().
 */
#include "room/pickups/c_bag_atari.h"

#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/pickups/hit_area_button.h"

void c_bag_atari::bind(engine::ClassBinder<c_bag_atari>& b) {
    b.inject("itemController", &c_bag_atari::itemController)
        .inject("upitemController", &c_bag_atari::upitemController)
        .inject("QueryManager", &c_bag_atari::queryManager, "queryManager")
        .inject("upwinController", &c_bag_atari::upwinController);
}

void c_bag_atari::start() { hit_area::onClick(*this, &c_bag_atari::onClick); }

void c_bag_atari::onClick() {
    // Only the window is requested here: the tap writes no record, so the bag's saved state stays
    // as it was until something else changes it.
    if (upwinController) upwinController->push("w_c_bag_input_box");
}
