/*
 * Forwards a component's calls to three collaborators: enable changes go to its node's tree, type
 * questions to the registry, routines and delayed calls to the current engine's scheduler, which
 * tracks this component as their owner.
 */
#include "engine/scene/component.h"

#include <typeinfo>

#include "engine/engine.h"
#include "engine/reflect/type_registry.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/scene_tree.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const { return node_->name(); }

// The flag changes before the tree is told, and setting the same value again tells it nothing.
void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    node_->tree().component_enabled_changed(*this);
}

bool Component::is_active_and_enabled() const { return enabled_ && node_ && node_->active_in_hierarchy(); }

const TypeInfo* Component::type_info() const {
    // Looks up the most derived class. A failed lookup isn't cached, so unregistered types search
    // again each time.
    if (!type_info_) type_info_ = TypeRegistry::instance().find(typeid(*this));
    return type_info_;
}

bool Component::has_update() const {
    const TypeInfo* info = type_info();
    return !info || info->updates;
}

bool Component::has_overlay() const {
    const TypeInfo* info = type_info();
    return !info || info->overlays;
}

std::string Component::type_name() const {
    const TypeInfo* info = type_info();
    return info ? info->short_name : typeid(*this).name();
}

// Yields a zero handle when the node is inactive; `enabled_` isn't consulted.
RoutineHandle Component::start_routine(Routine routine) {
    return Engine::current().scheduler().start(*this, std::move(routine));
}

// Only marks the entry done; its frame, locals included, survives until a later collect.
void Component::stop_routine(RoutineHandle handle) { Engine::current().scheduler().stop(handle); }

void Component::stop_all_routines() { Engine::current().scheduler().stop_owned_by(*this); }

void Component::invoke(const std::string& method, double seconds, bool unscaled) {
    Engine::current().scheduler().invoke(*this, method, seconds, unscaled);
}

void Component::cancel_invoke(const std::string& method) { Engine::current().scheduler().cancel_invoke(*this, &method); }

// Null matches closures from `call_later` too, which cancelling by name leaves alone.
void Component::cancel_invoke() { Engine::current().scheduler().cancel_invoke(*this, nullptr); }

bool Component::is_invoking(const std::string& method) const {
    return Engine::current().scheduler().is_invoking(*this, method);
}

void Component::call_later(double seconds, std::function<void()> fn, bool unscaled) {
    Engine::current().scheduler().call_later(*this, seconds, std::move(fn), unscaled);
}

}  // namespace engine
