/*
 * Finds and creates components by C++ type, beside the lookups by registered name. Matching uses
 * dynamic_cast, so T may also be a base class or an interface, and the type needs no registration.
 */
#pragma once
// Template members of Node and Component, which need both types complete.
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace engine {

template <class T, class... Args>
T* Node::add_component(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    // Ownership passes to the non-template overload, which links the component to this node and
    // informs the tree; raw was taken before the move emptied the pointer.
    add_component(std::move(component));
    return raw;
}

template <class T>
T* Node::get_component() const {
    for (auto& c : components_)
        if (!c->destroy_pending())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Node::get_components() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroy_pending())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* Node::get_component_in_children(bool include_inactive) const {
    // An inactive node ends the search for its whole branch, as nothing below it can be active.
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    // Depth first: the node itself, then each child's entire branch in order.
    if (auto* t = get_component<T>()) return t;
    for (auto& child : children_)
        if (auto* t = child->get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
}

template <class T>
T* Component::get_component() const {
    return node_->get_component<T>();
}

}  // namespace engine
