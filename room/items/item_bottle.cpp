/*
 * Turns the bottle and the cork into the letter, and restores the bottle from its stat. A tap on
 * "atari" does nothing unless the cork is selected; otherwise both icons leave the item box, the
 * letter is handed over and both items are recorded as USED.
 */
#include "room/items/item_bottle.h"

#include "game/data/query_manager.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "room/items/item_button.h"
#include "room/pickups/hit_area_button.h"
#include "room/pickups/wall_objects.h"

void item_bottle::bind(engine::ClassBinder<item_bottle>& b) {
    b.inherit<standalone_item>()
        .field("DeleteObjects", &item_bottle::DeleteObjects)
        .field("item_letter", &item_bottle::item_letter)
        .field("box_item_bottle", &item_bottle::box_item_bottle)
        .field("box_item_cork", &item_bottle::box_item_cork);
}

void item_bottle::start() { item_button::onAtari(*this, &item_bottle::onClick); }

void item_bottle::onClick() {
    ItemController* items = itemController.get();
    if (!hit_area::selected(items, "item_cork")) return;
    for (const auto& slot : items->ItemBoxs) {
        if (!slot) continue;
        // The loop runs through every slot because the two icons may sit in different ones; if a
        // name occurs twice, the later slot wins.
        if (engine::Node* icon = slot->find_child("item_bottle")) box_item_bottle = icon;
        if (engine::Node* icon = slot->find_child("item_cork")) box_item_cork = icon;
    }
    if (engine::Node* cork = box_item_cork.get()) {
        // Out of its slot at once, so that the letter can take the first free one.
        cork->set_parent(nullptr);
        cork->destroy();
    }
    // Only the bottle goes through ItemUsed, as the cork's icon has already been removed by hand.
    items->ItemUsed(box_item_bottle.get());
    items->ItemGet(item_letter.get(), DeleteObjects, true);
    if (queryManager) {
        queryManager->UpdObjectData("item_bottle", "USED");
        queryManager->UpdObjectData("item_cork", "USED");
    }
}

void item_bottle::restore(const std::string& stat) {
    if (stat != "AVAILABLE" && stat != "USED") return;
    // Both stats mean the bottle has been taken, so its copies in the window and on the wall go in
    // either case.
    destroy(windowObject('B', {"w_b_sea", "item_bottle"}));
    destroy(wall_objects::byName(screenController.get(), "B", "item_bottle_obj"));
    if (stat == "AVAILABLE") carry("item_bottle", DeleteObjects);
}
