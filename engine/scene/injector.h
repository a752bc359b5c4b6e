#pragma once
#include <string>
#include <vector>

#include "engine/core/value.h"

namespace engine {

class Component;
class Node;

// Bindings of a scene: instances under string ids. Filled by the scene's
// installers, then used to fill the injected fields of every component.
class Injector {
public:
    void bind(const std::string& id, Value instance);
    const Value* find(const std::string& id) const;
    const std::vector<std::pair<std::string, Value>>& bindings() const { return bindings_; }
    // Fills the injected fields of every component under these roots,
    // inactive ones included. A missing binding is logged.
    void inject_all(const std::vector<Node*>& roots) const;
    void inject(Component& component) const;

private:
    std::vector<std::pair<std::string, Value>> bindings_;
};

// A component that binds instances for its scene before injection.
class SceneInstaller {
public:
    virtual ~SceneInstaller() = default;
    virtual void install_bindings(Injector& injector) = 0;
};

}  // namespace engine
