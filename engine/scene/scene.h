#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

// A loaded scene: a name and its root objects, in order.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    std::vector<Node*> roots() const;
    Node* find_root(const std::string& name) const;

private:
    friend class Node;
    friend class SceneTree;
    std::string name_;
    std::vector<std::unique_ptr<Node>> roots_;
};

}  // namespace engine
