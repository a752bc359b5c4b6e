#pragma once
#include <functional>
#include <string>

#include "engine/core/object.h"

class ItemController;

namespace engine {
class Component;
}

// What the hit areas share: the button on their own object, and the item
// the player has selected in the inventory.
namespace hit_area {

// Adds `handler` to the click event of the button on the component's own
// object. False (and nothing wired) when the object has no button.
bool onClick(engine::Component& area, std::function<void()> handler);

// The same with a member of the area as the handler; a click after the
// area's end does nothing.
template <class Area>
bool onClick(Area& area, void (Area::*handler)()) {
    engine::Weak<Area> self(&area);
    return onClick(static_cast<engine::Component&>(area), [self, handler] {
        if (self) (self.get()->*handler)();
    });
}

// The selected inventory icon bears the name `item`.
bool selected(const ItemController* items, const std::string& item);

}  // namespace hit_area
