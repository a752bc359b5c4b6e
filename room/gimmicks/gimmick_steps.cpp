/*
 * Finds children, buttons and item icons for the gimmicks and copes with missing ones by returning
 * false or null or by doing nothing. wireTurtle builds on onChildClick, while the two item lookups
 * stand alone and only read the inventory.
 */
#include "room/gimmicks/gimmick_steps.h"

#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/flow/main_controller.h"
#include "game/ui/item_controller.h"
#include "room/bases/slot_icons.h"

namespace gimmick_steps {

bool onChildClick(engine::Component& owner, const std::string& child, std::function<void()> handler) {
    engine::Node* target = owner.node().find_child(child);
    auto* button = target ? target->get_component<engine::Button>() : nullptr;
    if (!button) return false;
    engine::Weak<engine::Component> self(&owner);
    // The weak check runs before the handler, so a handler may capture its owner's bare this, as
    // the wall gimmicks do.
    button->add_listener([self, handler = std::move(handler)] {
        if (self) handler();
    });
    return true;
}

void wireTurtle(engine::Component& owner) {
    engine::Node* turtle = owner.node().find_child("turtle");
    auto* image = turtle ? turtle->get_component<engine::Image>() : nullptr;
    if (!image) return;
    image->set_alpha(0);
    engine::Weak<engine::Image> picture(image);
    onChildClick(owner, "turtle", [picture] {
        MainController::PlaySE_mokuzai_btn();
        // Alpha flips between 0 and 1: the first tap gives 1 - 0 = 1, the next 1 - 1 = 0.
        if (engine::Image* shown = picture.get()) shown->set_alpha(1 - shown->alpha());
    });
}

engine::Node* selectedItem(const ItemController* items, const std::string& item) {
    // A null controller counts as nothing selected.
    engine::Node* selected = items ? items->ItemFocusObj.get() : nullptr;
    return selected && selected->name() == item ? selected : nullptr;
}

engine::Node* lastSlotIcon(const ItemController& items, const std::string& item) {
    std::vector<engine::Node*> icons = slotIcons(items, item);
    return icons.empty() ? nullptr : icons.back();
}

}  // namespace gimmick_steps
