#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/value.h"
#include "engine/scene/rect_transform.h"

namespace engine {

class Component;
class Scene;
class SceneTree;

// A scene object: a name (opaque text, may change), its own active flag, a
// parent and ordered children, a rect layout, and components in the order
// they were added. Children are owned by their parent, roots by their scene.
class Node : public Object {
public:
    ~Node() override;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);

    Node* parent() const { return parent_; }
    // Re-parents under `parent` (nullptr: a root of the node's scene), as the
    // last child. The layout is kept as it is.
    void set_parent(Node* parent);
    // A snapshot: callers may re-parent while they walk it.
    std::vector<Node*> children() const;
    size_t child_count() const { return children_.size(); }
    Node* child(size_t index) const;

    int sibling_index() const;
    void set_sibling_index(int index);
    void set_as_last_sibling();
    void set_as_first_sibling() { set_sibling_index(0); }

    // First direct child with exactly this name, inactive children included.
    Node* find_child(const std::string& name) const;
    // A "/"-separated path relative to this node, taking the first child of
    // each name, inactive ones included.
    Node* find(const std::string& path) const;
    std::string path() const;

    Scene* scene() const { return scene_; }
    SceneTree& tree() const;

    RectTransform& rect() { return rect_; }
    const RectTransform& rect() const { return rect_; }

    bool hidden() const { return hidden_; }
    void set_hidden(bool hidden) { hidden_ = hidden; }

    // Components.
    template <class T, class... Args>
    T* add_component(Args&&... args);
    Component* add_component(std::unique_ptr<Component> component);
    // Creates a registered component by its type name; nullptr if unknown.
    Component* add_component_by_name(const std::string& type_name);
    std::vector<Component*> components() const;
    // The components by index, destroyed ones included, without a snapshot.
    size_t component_count() const { return components_.size(); }
    Component* component_at(size_t index) const { return components_[index].get(); }
    template <class T>
    T* get_component() const;
    template <class T>
    std::vector<T*> get_components() const;
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const;
    // A component whose registered short or full type name is `type_name`.
    Component* get_component(const std::string& type_name) const;

    // Calls the public method `method` on every component that has it, with
    // no argument or one. No receiver is required. Each call is guarded.
    void send_message(const std::string& method, std::optional<Value> arg = std::nullopt);

    void destroy();

private:
    friend class SceneTree;
    friend class Scene;
    Node(SceneTree& tree, std::string name);

    void attach_child(std::unique_ptr<Node> child, int index = -1);
    std::unique_ptr<Node> detach_from_parent();
    void set_scene_recursive(Scene* scene);
    void refresh_active(bool parent_active);

    SceneTree* tree_;
    Scene* scene_ = nullptr;
    std::string name_;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool hidden_ = false;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform rect_;
};

}  // namespace engine

#include "engine/scene/component.h"
