/*
 * Opens the sunglasses case's lock window on a tap and restores the case from its saved state.
 * Restoring adds the copy found in the bag's window to the bound list, so one list covers both.
 */
#include "room/items/item_sungrass_case.h"

#include "engine/core/log.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/view_swap.h"
#include "room/items/item_button.h"

void item_sungrass_case::bind(engine::ClassBinder<item_sungrass_case>& b) {
    b.inherit<standalone_item>().field("DeleteObjects", &item_sungrass_case::DeleteObjects);
}

void item_sungrass_case::start() { item_button::onAtari(*this, &item_sungrass_case::onClick); }

void item_sungrass_case::onClick() {
    engine::log("item_sungrass_case onclick");
    if (upwinController) upwinController->push("c_sun_grass_input_box", "w_", true, "", "C");
}

void item_sungrass_case::restore(const std::string& stat) {
    // Any other state leaves the copy in the bag.
    if (stat != "AVAILABLE" && stat != "USED") return;
    if (engine::Node* copy = windowObject('C', {"w_c_bag", "item_sungrass_case"})) DeleteObjects.push_back(copy);
    if (stat == "AVAILABLE") carry("item_sungrass_case", DeleteObjects);
    // Reached in both states: after the hand-over for AVAILABLE, and as the only clearing step for
    // USED.
    view_swap::dispose(DeleteObjects);
}
