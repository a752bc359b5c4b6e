/*
 * Holds instances under string ids and writes them into the fields that a component's registered
 * type lists as injected. Bindings have to be complete before inject_all walks the node trees,
 * since a later one does not reach components already visited.
 */
#include "engine/scene/injector.h"

#include <functional>

#include "engine/core/guard.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace engine {

void Injector::bind(const std::string& id, Value instance) {
    for (auto& [key, value] : bindings_)
        if (key == id) {
            log_warning("Injector: \"" + id + "\" bound twice; the later binding wins");
            value = std::move(instance);
            return;
        }
    bindings_.emplace_back(id, std::move(instance));
}

const Value* Injector::find(const std::string& id) const {
    // The pointer returned leads into bindings_, so it holds only until the next bind, which may
    // move the entries.
    for (auto& [key, value] : bindings_)
        if (key == id) return &value;
    return nullptr;
}

void Injector::inject(Component& component) const {
    const TypeInfo* info = component.type_info();
    if (!info) return;
    for (const InjectInfo& slot : info->injects) {
        const Value* value = find(slot.id);
        if (!value) {
            log_error("Injector: no binding \"" + slot.id + "\" for " + info->short_name + "." + slot.field);
            // Only this slot keeps its old value; the remaining slots are still filled.
            continue;
        }
        guarded("inject " + info->short_name + "." + slot.field, [&] { slot.set(component, *value); });
    }
}

void Injector::inject_all(const std::vector<Node*>& roots) const {
    // A std::function, because the lambda has to call itself for the children.
    std::function<void(Node&)> visit = [&](Node& n) {
        for (Component* c : n.components()) inject(*c);
        for (Node* child : n.children()) visit(*child);
    };
    for (Node* root : roots) visit(*root);
}

}  // namespace engine
