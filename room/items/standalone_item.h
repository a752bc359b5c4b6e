#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class ItemController;
class UpitemController;
class UpwinController;
class ScreenController;
class QueryManager;

// The shape the items outside the common item family repeat: the five
// services and the state hand-over, deferred until the room is ready, each
// item applying its state with its own lists of copies.
class standalone_item : public engine::Component {
public:
    static void bind(engine::ClassBinder<standalone_item>& b);

    void Init(const std::optional<std::string>& stat);

protected:
    virtual void restore(const std::string& stat) = 0;

    // The object at `path` below the window container "Win" + `wall`; none
    // when any step is missing.
    engine::Node* windowObject(char wall, const std::vector<std::string>& path) const;
    // Destroys `obj` when it is there.
    static void destroy(engine::Node* obj);
    // Puts the item back into the inventory, quietly.
    void carry(const std::string& item, const std::optional<std::vector<engine::Weak<engine::Node>>>& list);

    engine::Weak<ItemController> itemController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<UpwinController> upwinController;
    engine::Weak<ScreenController> screenController;
    engine::Weak<QueryManager> queryManager;

private:
    void InitByName(const engine::Value& stat);
};
