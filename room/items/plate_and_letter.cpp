/*
 * Merges the letter and the iron plate into the second plate: both icons are spent and recorded as
 * USED before the new item is given.
 */
#include "room/items/plate_and_letter.h"

#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"
#include "room/bases/view_swap.h"
#include "room/pickups/hit_area_button.h"

namespace plate_and_letter {

bool combine(ItemController* items, QueryManager* query, const std::string& partner, engine::Node& view,
             std::vector<engine::Weak<engine::Node>>& list) {
    if (!hit_area::selected(items, partner)) return false;
    for (const auto& slot : items->ItemBoxs) {
        if (!slot) continue;
        // Both names are looked for, not just the partner's, because the tapped item has to be
        // spent too.
        for (const char* name : {"item_letter", "item_iron_plate"}) {
            engine::Node* icon = slot->find_child(name);
            if (!icon) continue;
            items->ItemUsed(icon);
            if (query) query->UpdObjectData(name, "USED");
        }
    }
    // Added before ItemGet, so that the hand-over and the dispose work on the same full list.
    list.push_back(&view);
    items->ItemGet("item_iron_plate2", list, true);
    view_swap::dispose(list);
    return true;
}

}  // namespace plate_and_letter
