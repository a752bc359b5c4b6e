/*
 * Removes the goggles' copies from the table window and the second wall (index 1) once taken, and
 * carries them only while they are AVAILABLE.
 */
#include "room/items/item_goggles.h"

#include "game/screens/screen_controller.h"
#include "room/pickups/wall_objects.h"

void item_goggles::bind(engine::ClassBinder<item_goggles>& b) { b.inherit<standalone_item>(); }

void item_goggles::restore(const std::string& stat) {
    if (stat != "AVAILABLE" && stat != "USED") return;
    destroy(windowObject('B', {"w_b_table", "item_goggles"}));
    destroy(wall_objects::byIndex(screenController.get(), 1, "item_goggles_obj"));
    if (stat == "AVAILABLE") carry("item_goggles", std::nullopt);
}
