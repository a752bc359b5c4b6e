/*
 * Trades the opened case for the sunglasses on a tap: the glasses enter the inventory, the case's
 * record becomes USED and the case itself is cleared away.
 */
#include "room/items/item_sungrass_open.h"

#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"
#include "room/bases/slot_icons.h"
#include "room/bases/view_swap.h"
#include "room/items/item_button.h"

void item_sungrass_open::bind(engine::ClassBinder<item_sungrass_open>& b) {
    b.inherit<standalone_item>().field("DeleteObjects", &item_sungrass_open::DeleteObjects);
}

void item_sungrass_open::start() { item_button::onAtari(*this, &item_sungrass_open::onClick); }

void item_sungrass_open::onClick() {
    ItemController* items = itemController.get();
    if (!items) return;
    items->ItemGet("item_sungrass", DeleteObjects, true);
    // item_sungrass::restore looks for this value on load; without it the glasses would not be
    // carried again.
    if (queryManager) queryManager->UpdObjectData("c_sun_grass_input_box", "USED");
    for (engine::Node* icon : slotIcons(*items, "item_sungrass_open")) DeleteObjects.push_back(icon);
    view_swap::dispose(DeleteObjects);
}
