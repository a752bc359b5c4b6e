/*
 * Gives the parts to the item controller when their own button is clicked. Start looks up the
 * pickup component on the same node, and the click asks it for the objects to delete.
 */
#include "room/items/item_fishbone_parts_obj.h"

#include "engine/ui/button.h"
#include "game/ui/item_controller.h"
#include "room/bases/get_item_common.h"

void item_fishbone_parts_obj::bind(engine::ClassBinder<item_fishbone_parts_obj>& b) {
    b.inject("itemController", &item_fishbone_parts_obj::itemController);
}

void item_fishbone_parts_obj::start() {
    pickup = get_component<get_item_common>();
    auto* button = get_component<engine::Button>();
    if (!button) return;
    engine::Weak<item_fishbone_parts_obj> self(this);
    button->add_listener([self] {
        if (self) self->onClick();
    });
}

void item_fishbone_parts_obj::onClick() {
    ItemController* items = itemController.get();
    if (!items) return;
    // The list stays empty when there is no pickup component, and the parts can still be taken.
    ItemController::DeleteList list;
    if (get_item_common* p = pickup.get()) list = p->getDeleteObjects();
    items->ItemGet(&node(), list, true);
}
