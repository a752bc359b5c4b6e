/*
 * Implements the ownership tree of nodes and the active state that flows down it. A node is held
 * by exactly one list, its parent's children_ or its scene's roots_, and moves work by taking the
 * owning pointer out of one list and putting it into another. After a change the tree is told that
 * the structure changed, and a new parent also triggers refresh_active, which passes activation
 * down the branch. Callbacks can change the hierarchy in the middle of such work, so loops that
 * run them use snapshots and weak handles.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_tree.h"

namespace engine {

Node::Node(SceneTree& tree, std::string name) : tree_(&tree), name_(std::move(name)) {}

Node::~Node() {
    // Children first, then components, so that handles die leaf to root.
    children_.clear();
    components_.clear();
}

SceneTree& Node::tree() const { return *tree_; }

void Node::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    // A root has no parent to ask, so belonging to a scene counts as an active parent.
    bool parent_active = parent_ ? parent_->active_in_hierarchy_ : scene_ != nullptr;
    refresh_active(parent_active);
}

// Recomputes the effective flag and passes it on to the children. With an active parent and
// active_self_ false the result is false, and each child then gets false as its parent state
// whatever its own flag says.
void Node::refresh_active(bool parent_active) {
    // The callbacks below may destroy this object or its children at once.
    Weak<Node> self(this);
    bool now = parent_active && active_self_;
    if (now != active_in_hierarchy_) {
        active_in_hierarchy_ = now;
        if (now) tree_->node_activated(*this);
        else tree_->node_deactivated(*this);
        // The callback may have freed this node, and reading any member after that would be
        // invalid.
        if (!self) return;
    }
    std::vector<Node*> list = children();
    std::vector<Weak<Node>> handles(list.begin(), list.end());
    for (auto& child : handles) {
        if (!self) return;
        // A child that a callback moved elsewhere is skipped, as its new parent decides its state.
        // The member is passed rather than now, because a callback may have switched this node
        // again in the meantime.
        if (Node* n = child.get(); n && n->parent_ == this) n->refresh_active(active_in_hierarchy_);
    }
}

void Node::set_scene_recursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->set_scene_recursive(scene);
}

std::unique_ptr<Node> Node::detach_from_parent() {
    // A node without a parent must belong to a scene, since its owning pointer lives in that
    // scene's roots_.
    std::vector<std::unique_ptr<Node>>& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    // Ownership is taken out before the erase; erasing the entry while it still owned the node
    // would destroy it. The caller must keep the returned pointer or the whole branch dies.
    std::unique_ptr<Node> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    tree_->structure_changed();
    return self;
}

void Node::attach_child(std::unique_ptr<Node> child, int index) {
    child->parent_ = this;
    // The whole branch takes over the scene of its new parent, which may differ from the one it
    // came from.
    child->set_scene_recursive(scene_);
    // A negative index, the default, or one past the end appends.
    if (index < 0 || index > static_cast<int>(children_.size())) children_.push_back(std::move(child));
    else children_.insert(children_.begin() + index, std::move(child));
    tree_->structure_changed();
}

void Node::set_parent(Node* parent) {
    if (parent == parent_) {
        set_as_last_sibling();
        return;
    }
    // Climbs from the new parent to its root. Meeting this node on the way would mean a cycle in
    // which the branch owns itself, so the call changes nothing.
    for (Node* p = parent; p; p = p->parent_)
        if (p == this) return;  // never under itself
    Scene* scene = scene_;
    std::unique_ptr<Node> self = detach_from_parent();
    if (parent) {
        parent->attach_child(std::move(self));
    } else {
        parent_ = nullptr;
        set_scene_recursive(scene);
        scene->roots_.push_back(std::move(self));
        tree_->structure_changed();
    }
    // Runs after the node is linked in, because callbacks may look at the hierarchy and the state
    // depends on the new parent.
    refresh_active(parent_ ? parent_->active_in_hierarchy_ : scene_ != nullptr);
}

std::vector<Node*> Node::children() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (auto& child : children_) out.push_back(child.get());
    return out;
}

Node* Node::child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }

int Node::sibling_index() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Node::set_sibling_index(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int current = sibling_index();
    if (current < 0) return;
    std::unique_ptr<Node> self = std::move(list[current]);
    list.erase(list.begin() + current);
    // The limit is the size after removal, so index is the final position. Moving A to 2 in A B C
    // D leaves B C D, and inserting at 2 gives B C A D.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
    tree_->structure_changed();
}

void Node::set_as_last_sibling() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    // One more than the last valid place, which the clamp reduces: with three siblings 3 is
    // passed, two remain after removal, and the node goes in at 2.
    set_sibling_index(static_cast<int>(list.size()));
}

Node* Node::find_child(const std::string& name) const {
    for (auto& child : children_)
        if (child->name_ == name) return child.get();
    return nullptr;
}

Node* Node::find(const std::string& path) const {
    const Node* at = this;
    size_t start = 0;
    // For "a/b" the first pass takes "a" and sets start to 2; the second finds no slash, takes "b"
    // and stops. A missing part makes at null, which ends the loop and is returned.
    while (at) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        at = at->find_child(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Node*>(at);
}

std::string Node::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component* Node::add_component(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Set before the tree hears of the component, since its methods reach the tree and the name
    // through node_.
    raw->node_ = this;
    components_.push_back(std::move(component));
    tree_->structure_changed();
    tree_->component_added(*raw);
    return raw;
}

Component* Node::add_component_by_name(const std::string& type_name) {
    auto component = TypeRegistry::instance().create(type_name);
    if (!component) return nullptr;
    return add_component(std::move(component));
}

std::vector<Component*> Node::components() const {
    std::vector<Component*> out;
    // Components waiting for destruction are still owned here but hidden from callers.
    for (auto& c : components_)
        if (!c->destroy_pending()) out.push_back(c.get());
    return out;
}

Component* Node::get_component(const std::string& type_name) const {
    for (auto& c : components_) {
        if (c->destroy_pending()) continue;
        const TypeInfo* info = c->type_info();
        if (info && (info->short_name == type_name || info->full_name == type_name)) return c.get();
    }
    return nullptr;
}

void Node::send_message(const std::string& method, std::optional<Value> arg) {
    std::vector<Component*> snapshot = components();
    // Weak handles, since one receiver may destroy another that is still to come.
    std::vector<Weak<Component>> targets(snapshot.begin(), snapshot.end());
    for (Weak<Component> weak : targets) {
        Component* c = weak.get();
        if (!c) continue;
        const TypeInfo* info = c->type_info();
        if (!info) continue;
        // The argument count is part of the match, so a one-argument method is not called by a
        // message without an argument.
        const MethodInfo* m = info->find_method(method, arg ? 1 : 0, false);
        if (!m) continue;
        guarded(info->short_name + "." + method, [&] { m->call(*c, arg ? &*arg : nullptr); });
    }
}

void Node::destroy() { tree_->destroy(this); }

std::vector<Node*> Scene::roots() const {
    std::vector<Node*> out;
    for (auto& root : roots_) out.push_back(root.get());
    return out;
}

Node* Scene::find_root(const std::string& name) const {
    for (auto& root : roots_)
        if (root->name() == name) return root.get();
    return nullptr;
}

}  // namespace engine
