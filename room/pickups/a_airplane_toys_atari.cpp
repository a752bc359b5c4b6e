/*
 * Opens the toy airplane's code window on a tap: start() wires the hit area to onClick(), which
 * passes the window's name to the window controller.
 */
#include "room/pickups/a_airplane_toys_atari.h"

#include "game/data/query_manager.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/pickups/hit_area_button.h"

void a_airplane_toys_atari::bind(engine::ClassBinder<a_airplane_toys_atari>& b) {
    b.inject("itemController", &a_airplane_toys_atari::itemController)
        .inject("upitemController", &a_airplane_toys_atari::upitemController)
        .inject("upwinController", &a_airplane_toys_atari::upwinController)
        .inject("screenController", &a_airplane_toys_atari::screenController)
        .inject("QueryManager", &a_airplane_toys_atari::queryManager, "queryManager");
}

void a_airplane_toys_atari::start() { hit_area::onClick(*this, &a_airplane_toys_atari::onClick); }

void a_airplane_toys_atari::onClick() {
    // Neither the selected item nor a saved record is looked at, so each tap asks for the same
    // window; without the controller it does nothing.
    if (upwinController) upwinController->push("w_a_airplane_toys_input_box");
}
