/*
 * Removes the cork's copies from the table window and the first wall once it has been taken, and
 * carries it only while it is AVAILABLE.
 */
#include "room/items/item_cork.h"

#include "game/screens/screen_controller.h"
#include "room/pickups/wall_objects.h"

void item_cork::bind(engine::ClassBinder<item_cork>& b) { b.inherit<standalone_item>(); }

void item_cork::restore(const std::string& stat) {
    if (stat != "AVAILABLE" && stat != "USED") return;
    destroy(windowObject('A', {"w_a_table", "item_cork"}));
    destroy(wall_objects::byIndex(screenController.get(), 0, "item_cork_obj"));
    if (stat == "AVAILABLE") carry("item_cork", std::nullopt);
}
