#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/value.h"
#include "engine/routine/routine.h"

namespace engine {

class Node;
class TypeInfo;
class OverlayPainter;

// A behaviour attached to a node. The tree drives its lifecycle: awake at
// creation (or first activation), start before the first update, update
// every frame while active and enabled, the application notices, and
// on_destroy at the end of the frame it was destroyed in.
class Component : public Object {
public:
    ~Component() override;

    Node& node() const { return *node_; }
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Active in the hierarchy and enabled.
    bool is_active_and_enabled() const;

    // The registered type of this component (nullptr for an unregistered one).
    const TypeInfo* type_info() const;
    std::string type_name() const;
    // Whether the class has an update / an overlay of its own (an
    // unregistered class counts as having both).
    bool has_update() const;
    bool has_overlay() const;

    // Routines: the first step runs inside this call.
    RoutineHandle start_routine(Routine routine);
    void stop_routine(RoutineHandle handle);
    void stop_all_routines();

    // Delayed calls by method name, owned by this component.
    void invoke(const std::string& method, double seconds, bool unscaled = false);
    void cancel_invoke(const std::string& method);
    void cancel_invoke();
    bool is_invoking(const std::string& method) const;
    // A delayed closure, owned by this component and cancelled with it.
    void call_later(double seconds, std::function<void()> fn, bool unscaled = false);

    template <class T>
    T* get_component() const;

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_overlay(OverlayPainter&) {}
    virtual void on_application_pause(bool) {}
    virtual void on_application_focus(bool) {}
    virtual void on_application_quit() {}

protected:
    Component() = default;

private:
    friend class Node;
    friend class SceneTree;
    friend class Engine;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabled_called_ = false;
    bool destroy_notified_ = false;
    bool start_queued_ = false;
    uint32_t frame_index_ = 0;  // place in the tree's frame order
    mutable const TypeInfo* type_info_ = nullptr;
};

}  // namespace engine

#include "engine/scene/node.h"
#include "engine/scene/node_templates.h"
