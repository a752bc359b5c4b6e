/*
 * Offers the plate's side of the combination: a tap on its view calls the same combine as the
 * letter's, with "item_letter" as the partner. Restoring adds both wall safe windows as
 * dependences first.
 */
#include "room/items/item_iron_plate.h"

#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"
#include "room/items/item_button.h"
#include "room/items/plate_and_letter.h"

void item_iron_plate::bind(engine::ClassBinder<item_iron_plate>& b) { b.inherit<item_common>(); }

void item_iron_plate::start() { item_button::onView(*this, &item_iron_plate::onClick); }

void item_iron_plate::onClick() {
    plate_and_letter::combine(itemController.get(), queryManager.get(), "item_letter", node(), Delobjctes);
}

void item_iron_plate::InitTask(const std::string& stat) {
    AddDependence(WinType::E, "w_e_wall_strage_open");
    AddDependence(WinType::E, "w_e_wall_strage");
    restoreCarried(stat);
}
