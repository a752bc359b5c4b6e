/*
 * Creates, finds, orders and frees the objects of the active scene and the kept scene, and runs
 * the awake, enable, disable and destroy callbacks of their components. structure_changed() makes
 * the cached frame and typed lists stale, and the next request rebuilds them. Destruction has two
 * stages: destroy() marks and queues, then flush_destroyed() runs the callbacks and frees the
 * memory. A callback can change the tree under the code that called it, so lifecycle loops hold
 * weak handles and check them again, and state flags are set before the callback they stand for.
 */
#include "engine/scene/scene_tree.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/engine.h"
#include "engine/reflect/type_registry.h"
#include "engine/routine/scheduler.h"

namespace engine {

// The active scene exists from the start under an empty name, so create_node() has a place for
// roots before a scene is loaded.
SceneTree::SceneTree() : active_(std::make_unique<Scene>("")) {}

SceneTree::~SceneTree() {
    // Objects die without callbacks when the whole engine goes.
    active_->roots_.clear();
    kept_.roots_.clear();
}

Node* SceneTree::create_node(const std::string& name, Node* parent) {
    // Plain new, because the constructor of Node is private and open to this class as a friend,
    // which std::make_unique is not.
    std::unique_ptr<Node> node(new Node(*this, name));
    Node* raw = node.get();
    if (parent) {
        parent->attach_child(std::move(node));
    } else {
        raw->scene_ = active_.get();
        active_->roots_.push_back(std::move(node));
        structure_changed();
    }
    // A node starts with its hierarchy flag false, so the state is worked out here; a root counts
    // as having an active parent.
    raw->refresh_active(parent ? parent->active_in_hierarchy() : true);
    return raw;
}

void SceneTree::keep(Node* node) {
    if (!node) return;
    while (node->parent()) node = node->parent();
    // An object that is kept already stays where it is, so a repeated call does not move it to the
    // end of the kept roots.
    if (node->scene() == &kept_) return;
    std::unique_ptr<Node> self = node->detach_from_parent();
    // Detaching hands over ownership of the whole tree below the root; each node in it must then
    // name the kept scene, since kept() and this method decide by that pointer.
    self->set_scene_recursive(&kept_);
    kept_.roots_.push_back(std::move(self));
    structure_changed();
}

bool SceneTree::kept(const Node* node) const { return node && node->scene() == &kept_; }

std::vector<Node*> SceneTree::roots() const {
    std::vector<Node*> out = active_->roots();
    for (Node* n : kept_.roots()) out.push_back(n);
    return out;
}

Node* SceneTree::find(const std::string& path) const {
    if (path.empty()) return nullptr;
    std::string p = path[0] == '/' ? path.substr(1) : path;
    size_t slash = p.find('/');
    if (slash == std::string::npos) {
        // A bare name visits all active objects; the walk has no early exit, so the test of
        // `found` is what keeps the first match in depth-first order.
        Node* found = nullptr;
        walk([&](Node& n) {
            if (!found && n.name() == p && !n.destroy_pending()) found = &n;
        }, true);
        return found;
    }
    std::string head = p.substr(0, slash);
    std::string rest = p.substr(slash + 1);
    // For "A/B/C" the head is "A" and the rest "B/C": the loop takes part "B" at start 0, then "C"
    // at start 2, and stops as no slash follows. Within a root only the first active child of each
    // name is followed, without backtracking; a root where the path breaks off gives way to the
    // next root of that name.
    for (Node* root : roots()) {
        if (root->name() != head || !root->active_in_hierarchy()) continue;
        Node* at = root;
        size_t start = 0;
        while (at) {
            size_t s = rest.find('/', start);
            std::string part = rest.substr(start, s == std::string::npos ? std::string::npos : s - start);
            Node* next = nullptr;
            for (Node* child : at->children())
                if (child->name() == part && child->active_in_hierarchy()) {
                    next = child;
                    break;
                }
            at = next;
            if (s == std::string::npos) break;
            start = s + 1;
        }
        if (at) return at;
    }
    return nullptr;
}

void SceneTree::walk(const std::function<void(Node&)>& fn, bool active_only) const {
    // Handles, not pointers: `fn` may destroy objects immediately, the one it
    // is given included; those are skipped from then on. An object's
    // children are taken as they are once it was visited; they go on top of
    // the stack, so each subtree is done before the next sibling.
    std::vector<Weak<Node>> pending;
    auto push = [&pending](const std::vector<std::unique_ptr<Node>>& list) {
        // Pushed in reverse, so that the first child is on top of the stack and is visited first.
        for (auto it = list.rbegin(); it != list.rend(); ++it) pending.emplace_back(it->get());
    };
    // The kept roots go in below the active scene's, so the active scene is walked first, as in
    // roots().
    push(kept_.roots_);
    push(active_->roots_);
    while (!pending.empty()) {
        Weak<Node> weak = pending.back();
        pending.pop_back();
        Node* n = weak.get();
        if (!n || (active_only && !n->active_in_hierarchy())) continue;
        fn(*n);
        // Resolved again because `fn` may have destroyed the node; its children are read only if
        // it is still there.
        if ((n = weak.get())) push(n->children_);
    }
}

std::vector<Weak<Component>> SceneTree::ordered_components(bool active_only) const {
    // The frame order restricted to active objects keeps its relative order.
    auto order = frame_order();
    std::vector<Weak<Component>> out;
    out.reserve(order->size());
    for (const auto& weak : *order) {
        Component* c = weak.get();
        // destroy() marks a component without making the cached order stale, so the list can still
        // hold marked or dead entries and they are filtered here.
        if (!c || c->destroy_pending() || (active_only && !c->node().active_in_hierarchy())) continue;
        out.push_back(weak);
    }
    return out;
}

std::shared_ptr<const SceneTree::FrameOrder> SceneTree::frame_order() const {
    // One rebuild fills both lists and clears the flag for both, so frame_order() and
    // frame_hooks() always come from the same state of the tree.
    if (order_dirty_ || !frame_order_) rebuild_frame_order();
    return frame_order_;
}

std::shared_ptr<const SceneTree::FrameOrder> SceneTree::frame_hooks() const {
    if (order_dirty_ || !frame_hooks_) rebuild_frame_order();
    return frame_hooks_;
}

void SceneTree::rebuild_frame_order() const {
    order_dirty_ = false;
    // Reuse the lists when no pass holds them any more.
    if (!frame_order_ || frame_order_.use_count() > 1) frame_order_ = std::make_shared<FrameOrder>();
    // A count above 1 means that a pass is still walking the list; it keeps the old one unchanged
    // and a new one is filled here.
    if (!frame_hooks_ || frame_hooks_.use_count() > 1) frame_hooks_ = std::make_shared<FrameOrder>();
    order_items_.clear();
    auto visit = [this](auto& self, const Node& n) -> void {
        for (auto& c : n.components_) {
            if (c->destroy_pending()) continue;
            const TypeInfo* info = c->type_info();
            // The sequence number is the place in hierarchy order and breaks ties, which std::sort
            // would not keep. Components visited with orders 0, -5, 0 get numbers 0, 1, 2 and end
            // up as 1, 0, 2.
            order_items_.push_back({info ? info->order : 0, static_cast<uint32_t>(order_items_.size()), c.get()});
        }
        for (auto& child : n.children_) self(self, *child);
    };
    for (auto& root : active_->roots_) visit(visit, *root);
    for (auto& root : kept_.roots_) visit(visit, *root);
    std::sort(order_items_.begin(), order_items_.end(), [](const OrderItem& a, const OrderItem& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    FrameOrder& list = *frame_order_;
    FrameOrder& hooks = *frame_hooks_;
    list.clear();
    hooks.clear();
    list.reserve(order_items_.size());
    for (uint32_t i = 0; i < order_items_.size(); ++i) {
        Component* c = order_items_[i].component;
        // The place is stored in the component too, so take_start_queue() can sort by it without
        // searching the list.
        c->frame_index_ = i;
        list.emplace_back(c);
        if (c->has_update() || c->has_overlay()) hooks.emplace_back(c);
    }
}

const SceneTree::TypedList& SceneTree::typed_components(const std::type_info& type,
                                                        bool (*is_one)(const Component&)) const {
    TypedList& typed = typed_[&type];
    // A new entry has version 0 while the tree's count starts at 1, so the first request for a
    // type always builds its list. The returned reference is to the cached entry, which a later
    // request refills in place once the tree has changed.
    if (typed.version == structure_version_) return typed;
    typed.version = structure_version_;
    typed.list.clear();
    typed.nodes.clear();
    auto visit = [&](auto& self, const Node& n) -> void {
        for (auto& c : n.components_)
            if (!c->destroy_pending() && is_one(*c)) {
                typed.list.emplace_back(c.get());
                typed.nodes.push_back(&n);
            }
        for (auto& child : n.children_) self(self, *child);
    };
    for (auto& root : active_->roots_) visit(visit, *root);
    for (auto& root : kept_.roots_) visit(visit, *root);
    return typed;
}

void SceneTree::take_start_queue(std::vector<Weak<Component>>& out) {
    out.clear();
    if (start_queue_.empty()) return;
    frame_order();  // the queued components' places in the frame order
    // The queue is emptied before any start runs, so a component enabled during the start pass
    // lands in the next one.
    out.swap(start_queue_);
    auto index = [](const Weak<Component>& weak) {
        Component* c = weak.get();
        // A component that died while queued sorts to the end; its handle stays in `out`, so the
        // caller has to test each one.
        return c ? c->frame_index_ : UINT32_MAX;
    };
    std::sort(out.begin(), out.end(), [&](const auto& a, const auto& b) { return index(a) < index(b); });
}

void SceneTree::awake(Component& c) {
    if (c.awoken_ || c.destroy_pending()) return;
    Weak<Component> alive(&c);
    // Set before the call, so that an awake() which activates its own object again does not run a
    // second time.
    c.awoken_ = true;
    guarded(c.type_name() + ".awake", [&] { c.awake(); });
    // Awake may have destroyed its own object at once.
    if (!alive) return;
    // Awake may have enabled the component already through a nested activation; the last test
    // prevents a second on_enable().
    if (c.enabled_ && c.node().active_in_hierarchy() && !c.enabled_called_) enable(c);
}

void SceneTree::enable(Component& c) {
    c.enabled_called_ = true;
    // Start is queued once per component: one that is disabled and enabled again before its start
    // is not added twice.
    if (!c.started_ && !c.start_queued_) {
        c.start_queued_ = true;
        start_queue_.emplace_back(&c);
    }
    guarded(c.type_name() + ".on_enable", [&] { c.on_enable(); });
}

// Collects first and runs afterwards, so the type order holds across all the given roots and not
// just within one object. It calls awake() directly, so a suspended state does not hold it back.
void SceneTree::awake_pending(const std::vector<Node*>& roots) {
    struct Item {
        int order;
        size_t seq;
        Weak<Component> c;
    };
    std::vector<Item> items;
    std::function<void(Node&)> visit = [&](Node& n) {
        // An inactive object ends the descent, as nothing below it can be active; those components
        // get their awake from node_activated() later.
        if (!n.active_in_hierarchy()) return;
        for (Component* c : n.components())
            if (!c->awoken()) items.push_back({c->type_info() ? c->type_info()->order : 0, items.size(), c});
        for (Node* child : n.children()) visit(*child);
    };
    for (Node* root : roots) visit(*root);
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    for (auto& item : items)
        if (Component* c = item.c.get(); c && c->node().active_in_hierarchy()) awake(*c);
}

void SceneTree::component_added(Component& c) {
    // Nothing is recorded while suspended; awake_pending() finds these components by their missing
    // awoken flag.
    if (awake_suspended_) return;
    if (c.node().active_in_hierarchy()) awake(c);
}

void SceneTree::node_activated(Node& node) {
    if (awake_suspended_) return;
    Weak<Node> self(&node);
    std::vector<Component*> list = node.components();
    std::vector<Weak<Component>> handles(list.begin(), list.end());
    for (auto& weak : handles) {
        // A callback may deactivate or destroy the object meanwhile.
        if (!self || !node.active_in_hierarchy()) return;
        Component* c = weak.get();
        if (!c || c->destroy_pending()) continue;
        // awake() goes on to enable() by itself, so only components that were awoken earlier need
        // the second branch.
        if (!c->awoken_) awake(*c);
        else if (c->enabled_ && !c->enabled_called_) enable(*c);
    }
}

void SceneTree::node_deactivated(Node& node) {
    Weak<Node> self(&node);
    std::vector<Component*> list = node.components();
    std::vector<Weak<Component>> handles(list.begin(), list.end());
    for (auto& weak : handles) {
        if (!self || node.active_in_hierarchy()) return;
        Component* c = weak.get();
        if (!c) continue;
        // Routines stop for each component of the object, also for one that was disabled or has
        // not been awoken.
        if (Engine::has_current()) Engine::current().scheduler().stop_owned_by(*c);
        if (c->awoken_ && c->enabled_called_) {
            c->enabled_called_ = false;
            guarded(c->type_name() + ".on_disable", [&] { c->on_disable(); });
        }
    }
}

void SceneTree::component_enabled_changed(Component& c) {
    // A change made before awake or on an inactive object only stays in the flag; awake() or
    // node_activated() reads it later.
    if (!c.awoken_ || !c.node().active_in_hierarchy()) return;
    // enabled_called_ tells which callback ran last, so on_enable() and on_disable() alternate and
    // setting the same value twice does nothing.
    if (c.enabled_ && !c.enabled_called_) {
        enable(c);
    } else if (!c.enabled_ && c.enabled_called_) {
        c.enabled_called_ = false;
        guarded(c.type_name() + ".on_disable", [&] { c.on_disable(); });
    }
}

// The whole subtree is marked at once, so a later destroy() of a child whose parent is already
// queued returns early.
void SceneTree::mark_pending(Node& node) {
    node.mark_destroy_pending();
    for (auto& c : node.components_) c->mark_destroy_pending();
    for (auto& child : node.children_) mark_pending(*child);
}

void SceneTree::destroy(Node* node) {
    if (!node || node->destroy_pending()) return;
    mark_pending(*node);
    // Only the top object is queued, by id and not by pointer, so an entry whose object is gone by
    // the time of the flush is skipped.
    destroy_queue_.push_back(node->id());
}

void SceneTree::destroy(Component* component) {
    if (!component || component->destroy_pending()) return;
    component->mark_destroy_pending();
    component_destroy_queue_.emplace_back(component);
}

void SceneTree::notify_destroyed(Component& c) {
    // Destruction can reach a component by several ways, such as its own queue entry and its
    // object's; the flag makes the callbacks run once.
    if (c.destroy_notified_) return;
    c.destroy_notified_ = true;
    if (Engine::has_current()) Engine::current().scheduler().stop_owned_by(c);
    // A component that was not awoken gets no on_destroy(), but its routines are still released.
    if (!c.awoken_) {
        release_routines(c);
        return;
    }
    Weak<Component> alive(&c);
    // Works as a stack, since a destroy callback may destroy other objects and nest further calls;
    // in_destroy_callback() reads it.
    notifying_.push_back(alive);
    if (c.enabled_called_) {
        c.enabled_called_ = false;
        guarded(c.type_name() + ".on_disable", [&] { c.on_disable(); });
    }
    if (alive) guarded(c.type_name() + ".on_destroy", [&] { c.on_destroy(); });
    notifying_.pop_back();
    // After its callbacks, which may still start or stop routines, and
    // before the component's memory goes.
    if (alive) release_routines(c);
}

void SceneTree::release_routines(Component& c) {
    if (Engine::has_current()) Engine::current().scheduler().release_owned_by(c);
}

bool SceneTree::in_destroy_callback(const Node& node) const {
    for (auto& weak : notifying_)
        if (Component* c = weak.get())
            for (const Node* n = &c->node(); n; n = n->parent())
                if (n == &node) return true;
    return false;
}

void SceneTree::run_destroy_callbacks(Node& node) {
    // Snapshots of handles: the callbacks may add, move or destroy objects.
    Weak<Node> self(&node);
    // Children come before the object's own components, so a parent's on_destroy() runs after
    // those of its children.
    std::vector<Node*> children = node.children();
    std::vector<Weak<Node>> child_handles(children.begin(), children.end());
    for (auto& child : child_handles)
        if (Node* n = child.get()) run_destroy_callbacks(*n);
    if (!self) return;
    std::vector<Weak<Component>> components;
    for (auto& c : node.components_) components.emplace_back(c.get());
    for (auto& weak : components)
        if (Component* c = weak.get()) notify_destroyed(*c);
}

void SceneTree::delete_node(Node* node) {
    Weak<Node> weak(node);
    run_destroy_callbacks(*node);
    // Callbacks may have destroyed it already, or re-parented it; detach it
    // from wherever it is now.
    Node* still = weak.get();
    if (!still) return;
    if (in_destroy_callback(*still)) {
        // Asked from inside a destroy callback of one of its own components:
        // that call is still running, so the memory goes once it returned.
        destroy_queue_.push_back(still->id());
        return;
    }
    // Detaching returns the owning pointer, and resetting it frees the object with its whole
    // subtree.
    still->detach_from_parent().reset();
}

void SceneTree::destroy_immediate(Node* node) {
    if (!node) return;
    // Unlike destroy(), this goes ahead on an object already marked, so a queued object can be
    // freed early; its queue entry then resolves to nothing.
    mark_pending(*node);
    delete_node(node);
}

void SceneTree::flush_destroyed() {
    // Destroy callbacks may destroy more; loop until nothing is queued.
    while (!destroy_queue_.empty() || !component_destroy_queue_.empty()) {
        // The queue is moved out because callbacks append to the member while this batch runs; the
        // outer loop picks up the additions.
        auto components = std::move(component_destroy_queue_);
        component_destroy_queue_.clear();
        for (auto& weak : components) {
            Component* c = weak.get();
            if (!c) continue;
            notify_destroyed(*c);
            // The callbacks may have freed the component, for instance by destroying its object
            // immediately, so `c` must not be used before this test.
            if (!weak.get()) continue;
            auto& list = c->node().components_;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
            structure_changed();
        }
        auto nodes = std::move(destroy_queue_);
        destroy_queue_.clear();
        for (ObjectId id : nodes)
            if (auto* node = dynamic_cast<Node*>(ObjectPool::instance().resolve(id))) delete_node(node);
    }
}

void SceneTree::replace_active_scene(const std::string& name) {
    // All roots are marked before the first callback runs, so a callback already sees the other
    // objects of the old scene as destroy-pending.
    std::vector<Node*> roots = active_->roots();
    std::vector<Weak<Node>> handles(roots.begin(), roots.end());
    for (auto& root : handles)
        if (Node* n = root.get()) mark_pending(*n);
    for (auto& root : handles)
        if (Node* n = root.get()) run_destroy_callbacks(*n);
    // The queue keeps what was destroyed among the kept objects this frame;
    // entries of the old scene read as dead once it is gone.
    auto old = std::move(active_);
    // The new scene is in place before the old one is freed, so active_ is not null while the old
    // objects are destructed.
    active_ = std::make_unique<Scene>(name);
    structure_changed();
    old.reset();
    flush_destroyed();
}

}  // namespace engine
