/*
 * Restores the sunglasses by reading two puzzle records besides their own state, since USED alone
 * does not take them out of the inventory.
 */
#include "room/items/item_sungrass.h"

#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"
#include "room/bases/slot_icons.h"

void item_sungrass::bind(engine::ClassBinder<item_sungrass>& b) {
    b.inherit<standalone_item>().field("DeleteObjects", &item_sungrass::DeleteObjects);
}

void item_sungrass::restore(const std::string& stat) {
    if (!queryManager || !itemController) return;
    // Both conditions must hold: USED with the airplane not yet OPEN falls through to the carry
    // below.
    if (stat == "USED" && queryManager->GetObjectData("a_airplane_toys_input_box") == "OPEN") {
        for (engine::Node* icon : slotIcons(*itemController, "item_sungrass")) {
            icon->set_parent(nullptr);
            icon->destroy();
        }
        return;
    }
    // item_sungrass_open::onClick writes this USED when the glasses leave their case.
    if (queryManager->GetObjectData("c_sun_grass_input_box") == "USED") carry("item_sungrass", DeleteObjects);
}
