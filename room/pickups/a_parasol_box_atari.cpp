/*
 * Opens the code window of the box at the parasol's foot, through a click handler wired in
 * start().
 */
#include "room/pickups/a_parasol_box_atari.h"

#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/pickups/hit_area_button.h"

void a_parasol_box_atari::bind(engine::ClassBinder<a_parasol_box_atari>& b) {
    b.inject("itemController", &a_parasol_box_atari::itemController)
        .inject("upitemController", &a_parasol_box_atari::upitemController)
        .inject("QueryManager", &a_parasol_box_atari::queryManager, "queryManager")
        .inject("upwinController", &a_parasol_box_atari::upwinController);
}

void a_parasol_box_atari::start() { hit_area::onClick(*this, &a_parasol_box_atari::onClick); }

void a_parasol_box_atari::onClick() {
    // The name ends in "inputbox" without an underscore, unlike the airplane's, desk's and bag's
    // windows, so take care when copying it from one to another.
    if (upwinController) upwinController->push("w_a_parasol_box_inputbox");
}
