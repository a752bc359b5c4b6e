#pragma once
#include <functional>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/button.h"

// The buttons of the item close-ups: the view's own, or its child "atari"
// laid over part of the picture.
namespace item_button {

// Adds `handler` to the click event of the button on `obj`; a click after
// the item's end does nothing. False (and a warning) when there is none.
bool onClick(engine::Component& item, engine::Node* obj, std::function<void()> handler);

template <class Item>
bool onClick(Item& item, engine::Node* obj, void (Item::*handler)()) {
    engine::Weak<Item> self(&item);
    return onClick(static_cast<engine::Component&>(item), obj, [self, handler] {
        if (self) (self.get()->*handler)();
    });
}

// The child "atari" of the item's own view.
template <class Item>
bool onAtari(Item& item, void (Item::*handler)()) {
    return onClick(item, item.node().find_child("atari"), handler);
}

// The button of the item's own view.
template <class Item>
bool onView(Item& item, void (Item::*handler)()) {
    return onClick(item, &item.node(), handler);
}

}  // namespace item_button
