/*
 * Offers the letter's side of the combination, naming "item_iron_plate" as the partner.
 */
#include "room/items/item_letter.h"

#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"
#include "room/items/item_button.h"
#include "room/items/plate_and_letter.h"

void item_letter::bind(engine::ClassBinder<item_letter>& b) {
    b.inherit<standalone_item>().field("Delobjctes", &item_letter::Delobjctes);
}

void item_letter::start() { item_button::onView(*this, &item_letter::onClick); }

void item_letter::onClick() {
    plate_and_letter::combine(itemController.get(), queryManager.get(), "item_iron_plate", node(), Delobjctes);
}

void item_letter::restore(const std::string& stat) {
    // USED needs no work here: the letter comes out of the bottle, so restore looks for no copy in
    // the room.
    if (stat == "AVAILABLE") carry("item_letter", std::nullopt);
}
