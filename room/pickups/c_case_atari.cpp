/*
 * Opens the case's input window on a tap, through a click handler wired in start().
 */
#include "room/pickups/c_case_atari.h"

#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/pickups/hit_area_button.h"

void c_case_atari::bind(engine::ClassBinder<c_case_atari>& b) {
    b.inject("itemController", &c_case_atari::itemController)
        .inject("upitemController", &c_case_atari::upitemController)
        .inject("QueryManager", &c_case_atari::queryManager, "queryManager")
        .inject("upwinController", &c_case_atari::upwinController);
}

void c_case_atari::start() { hit_area::onClick(*this, &c_case_atari::onClick); }

void c_case_atari::onClick() {
    // A different window from "w_c_case", which c_body_atari pushes when the sunglasses are not
    // selected; the names differ only in the suffix.
    if (upwinController) upwinController->push("w_c_case_input_box");
}
