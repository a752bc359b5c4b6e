/*
 * Opens the lock's input window when the close-up is tapped, provided the window controller is
 * there. Restoring adds the locked and opened TV stand as dependences first.
 */
#include "room/items/item_keycase.h"

#include "game/ui/upwin_controller.h"
#include "room/items/item_button.h"

void item_keycase::bind(engine::ClassBinder<item_keycase>& b) { b.inherit<item_common>(); }

void item_keycase::start() { item_button::onView(*this, &item_keycase::onClick); }

void item_keycase::onClick() {
    if (upwinController) upwinController->push("e_keycase_input_box", "w_", true, "", "E");
}

void item_keycase::InitTask(const std::string& stat) {
    AddDependence(WinType::E, "w_e_tv_stand");
    AddDependence(WinType::E, "w_e_tv_stand_open");
    restoreCarried(stat);
}
