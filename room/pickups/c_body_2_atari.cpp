/*
 * Closes the view of the plane's body on a tap, the counterpart to c_body_atari::Check, which
 * pushes "w_c_body_2".
 */
#include "room/pickups/c_body_2_atari.h"

#include "game/data/query_manager.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/pickups/hit_area_button.h"

void c_body_2_atari::bind(engine::ClassBinder<c_body_2_atari>& b) {
    b.inject("itemController", &c_body_2_atari::itemController)
        .inject("upitemController", &c_body_2_atari::upitemController)
        .inject("upwinController", &c_body_2_atari::upwinController)
        .inject("screenController", &c_body_2_atari::screenController)
        .inject("QueryManager", &c_body_2_atari::queryManager, "queryManager");
}

void c_body_2_atari::start() { hit_area::onClick(*this, &c_body_2_atari::onClick); }

void c_body_2_atari::onClick() {
    // pop() is given no name, so this relies on the body view being the window on top when the tap
    // arrives.
    if (upwinController) upwinController->pop();
}
