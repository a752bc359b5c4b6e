/*
 * Chooses what a tap on the plane's body shows by the item selected at that moment. With the
 * sunglasses it pushes the body view and records them as USED; otherwise it pushes the case window
 * and writes nothing.
 */
#include "room/pickups/c_body_atari.h"

#include "game/data/query_manager.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/pickups/hit_area_button.h"

void c_body_atari::bind(engine::ClassBinder<c_body_atari>& b) {
    b.inject("itemController", &c_body_atari::itemController)
        .inject("upitemController", &c_body_atari::upitemController)
        .inject("upwinController", &c_body_atari::upwinController)
        .inject("screenController", &c_body_atari::screenController)
        .inject("QueryManager", &c_body_atari::queryManager, "queryManager")
        .method("Check", &c_body_atari::Check);
}

void c_body_atari::start() { hit_area::onClick(*this, &c_body_atari::Check); }

void c_body_atari::Check() {
    if (!hit_area::selected(itemController.get(), "item_sungrass")) {
        if (upwinController) upwinController->push("w_c_case");
        return;
    }
    if (upwinController) upwinController->push("w_c_body_2");
    // Written on the first look only. ItemUsed is not called, so the icon is left alone, and
    // item_sungrass::restore carries the glasses until the airplane's record is OPEN.
    if (queryManager && queryManager->GetObjectData("item_sungrass") != "USED")
        queryManager->UpdObjectData("item_sungrass", "USED");
}
