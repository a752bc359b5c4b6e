/*
 * Opens the desk's code window on a tap, whatever item is selected; without the window controller
 * the tap does nothing.
 */
#include "room/pickups/b_desk_atari.h"

#include "game/ui/upwin_controller.h"
#include "room/pickups/hit_area_button.h"

void b_desk_atari::bind(engine::ClassBinder<b_desk_atari>& b) {
    b.inject("upwinController", &b_desk_atari::upwinController);
}

void b_desk_atari::start() { hit_area::onClick(*this, &b_desk_atari::onClick); }

void b_desk_atari::onClick() {
    if (upwinController) upwinController->push("w_b_desk_input_box");
}
