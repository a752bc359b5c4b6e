#pragma once
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/scene.h"

namespace engine {

class Component;
class Node;

// Owns the loaded scenes (the active one and the one holding objects kept
// across loads) and drives the lifecycle of their objects.
class SceneTree {
public:
    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Scene& active_scene() { return *active_; }
    Scene& kept_scene() { return kept_; }

    // A new node, last child of `parent` or last root of the active scene.
    Node* create_node(const std::string& name, Node* parent = nullptr);

    // Takes effect at the end of the frame; until then the object is still
    // a child and can be read.
    void destroy(Node* node);
    void destroy(Component* component);
    void destroy_immediate(Node* node);
    // Keeps a root object (a child: its root) across scene loads.
    void keep(Node* node);
    bool kept(const Node* node) const;

    // All roots of the loaded scenes: the active scene first.
    std::vector<Node*> roots() const;
    // A global find that sees active objects only. "A/B" is a path from a
    // root; a bare name is the first active object of that name anywhere.
    Node* find(const std::string& path) const;
    // Every node, depth first, each before its children.
    void walk(const std::function<void(Node&)>& fn, bool active_only) const;

    template <class T>
    T* find_object_of_type(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> find_objects_of_type(bool include_inactive = false) const;

    // Components of active nodes, in hierarchy order and then by their
    // type's order (stable).
    std::vector<Weak<Component>> ordered_components(bool active_only = true) const;

    // Every component of the loaded objects, inactive ones included, in the
    // order above: the list the frame loop walks. It is rebuilt only after
    // the tree changed (an object or component added or removed, a
    // re-parenting, a sibling move, a scene load); a holder keeps its copy
    // valid while the tree changes under it.
    using FrameOrder = std::vector<Weak<Component>>;
    std::shared_ptr<const FrameOrder> frame_order() const;
    // The components of the frame order whose class has per-frame hooks (an
    // update or an overlay), in that order: what the update and overlay
    // passes walk. Kept with the frame order.
    std::shared_ptr<const FrameOrder> frame_hooks() const;
    void structure_changed() {
        order_dirty_ = true;
        ++structure_version_;
    }
    // Counts the changes above.
    uint64_t structure_version() const { return structure_version_; }

    // The components that are one of T... (or derive from one) on the
    // loaded objects, inactive ones included, in hierarchy order (each
    // object before its children, later siblings after) and then in the
    // order they were added: the order things are drawn and hit in. Made on
    // first use after the tree changed, as the frame order is; callers check
    // liveness, activity and whatever else may change without a change of
    // the tree.
    template <class... T>
    const std::vector<Weak<Component>>& components_of_type() const {
        return typed_list<T...>().list;
    }
    // The same list with the object of each component beside it, for a
    // lookup by object that resolves no handle: `nodes[i]` holds `list[i]`.
    struct TypedList {
        uint64_t version = 0;
        std::vector<Weak<Component>> list;
        std::vector<const Node*> nodes;
    };
    template <class... T>
    const TypedList& typed_list() const {
        return typed_components(typeid(std::tuple<T...>), [](const Component& c) {
            return ((dynamic_cast<const T*>(&c) != nullptr) || ...);
        });
    }

    // Components whose start is due: queued when they are first enabled on
    // an active object, started in the next start pass. `out` receives the
    // queue in frame order; what is queued meanwhile waits for the next pass.
    void take_start_queue(std::vector<Weak<Component>>& out);

    // While a scene is built, creation steps wait for awake_pending().
    void suspend_awake(bool suspend) { awake_suspended_ = suspend; }
    bool awake_suspended() const { return awake_suspended_; }
    // Runs the creation step of every active component of these nodes that
    // has not had it, in hierarchy-then-type order.
    void awake_pending(const std::vector<Node*>& roots);

    // Frame loop side.
    void flush_destroyed();
    // Destroys every object of the active scene and starts a new empty one.
    void replace_active_scene(const std::string& name);

    // Lifecycle hooks called by nodes and components.
    void component_added(Component& component);
    void node_activated(Node& node);
    void node_deactivated(Node& node);
    void component_enabled_changed(Component& component);

private:
    void awake(Component& component);
    void enable(Component& component);
    void rebuild_frame_order() const;
    const TypedList& typed_components(const std::type_info& type, bool (*is_one)(const Component&)) const;
    void mark_pending(Node& node);
    void notify_destroyed(Component& component);
    void release_routines(Component& component);
    bool in_destroy_callback(const Node& node) const;
    void run_destroy_callbacks(Node& node);
    void delete_node(Node* node);

    Scene kept_{"DontDestroyOnLoad"};
    std::unique_ptr<Scene> active_;
    std::vector<ObjectId> destroy_queue_;
    std::vector<Weak<Component>> component_destroy_queue_;
    std::vector<Weak<Component>> notifying_;  // components inside a destroy callback
    struct OrderItem {
        int order;
        uint32_t seq;
        Component* component;
    };
    mutable std::shared_ptr<FrameOrder> frame_order_;
    mutable std::shared_ptr<FrameOrder> frame_hooks_;
    mutable std::vector<OrderItem> order_items_;
    mutable bool order_dirty_ = true;
    uint64_t structure_version_ = 1;
    // By the address of the type's info: one object per type in the program,
    // hashed without hashing its name.
    mutable std::unordered_map<const std::type_info*, TypedList> typed_;
    std::vector<Weak<Component>> start_queue_;
    bool awake_suspended_ = false;
};

}  // namespace engine

#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace engine {

template <class T>
T* SceneTree::find_object_of_type(bool include_inactive) const {
    T* found = nullptr;
    walk(
        [&](Node& n) {
            if (found || n.destroy_pending()) return;
            if (T* t = n.get_component<T>()) found = t;
        },
        !include_inactive);
    return found;
}

template <class T>
std::vector<T*> SceneTree::find_objects_of_type(bool include_inactive) const {
    std::vector<T*> out;
    walk(
        [&](Node& n) {
            if (n.destroy_pending()) return;
            for (T* t : n.get_components<T>()) out.push_back(t);
        },
        !include_inactive);
    return out;
}

}  // namespace engine
