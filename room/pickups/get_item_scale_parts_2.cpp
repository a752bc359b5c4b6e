/*
 * Extends the common pickup's optional task: after the base step the last item_wood_box icon is
 * used up and the item is stored as USED.
 */
#include "room/pickups/get_item_scale_parts_2.h"

#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"
#include "room/bases/slot_icons.h"

void get_item_scale_parts_2::bind(engine::ClassBinder<get_item_scale_parts_2>& b) {
    b.inherit<get_item_common>();
}

void get_item_scale_parts_2::OptionalTask() {
    get_item_common::OptionalTask();
    if (!itemController) return;
    auto icons = slotIcons(*itemController, "item_wood_box");
    if (!icons.empty()) box_item = icons.back();
    // Without an icon the stored state of the box stays unchanged.
    if (!box_item) return;
    itemController->ItemUsed(box_item.get());
    if (queryManager) queryManager->UpdObjectData("item_wood_box", "USED");
}
