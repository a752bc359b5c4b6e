/*
 * At start the area's button is tied to onClick, which pushes the window w_d_shell_input_box;
 * without a button or a controller nothing opens.
 */
#include "room/pickups/d_shell_input_box_atari.h"

#include "game/ui/upwin_controller.h"
#include "room/pickups/hit_area_button.h"

void d_shell_input_box_atari::bind(engine::ClassBinder<d_shell_input_box_atari>& b) {
    b.inject("upwinController", &d_shell_input_box_atari::upwinController);
}

void d_shell_input_box_atari::start() { hit_area::onClick(*this, &d_shell_input_box_atari::onClick); }

void d_shell_input_box_atari::onClick() {
    if (upwinController) upwinController->push("w_d_shell_input_box");
}
