/*
 * Looks up an item's icons across the inventory slots, skipping dead slot references; the result
 * may be empty.
 */
#include "room/bases/slot_icons.h"

#include "game/ui/item_controller.h"

std::vector<engine::Node*> slotIcons(const ItemController& items, const std::string& name) {
    std::vector<engine::Node*> icons;
    for (const auto& slot : items.ItemBoxs)
        if (slot)
            if (engine::Node* icon = slot->find_child(name)) icons.push_back(icon);
    return icons;
}
