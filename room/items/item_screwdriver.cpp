/*
 * Restores the screwdriver from its saved state, after naming the table window as a dependence and
 * finding the copy that is drawn on the wall itself.
 */
#include "room/items/item_screwdriver.h"

#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "room/pickups/wall_objects.h"

void item_screwdriver::bind(engine::ClassBinder<item_screwdriver>& b) { b.inherit<item_common>(); }

void item_screwdriver::InitTask(const std::string& stat) {
    if (stat != "AVAILABLE" && stat != "USED") return;
    AddDependence(WinType::B, "w_b_table");
    if (engine::Node* copy = wall_objects::byName(screenController.get(), "B", "item_screwdriver_obj"))
        Delobjctes.push_back(copy);
    // The inventory destroys the list when it takes the item back.
    if (stat == "AVAILABLE" && itemController) itemController->ItemGet("item_screwdriver", Delobjctes, false);
    // No ItemGet runs for USED, so the copies have to be disposed of here.
    if (stat == "USED") dispose();
}
