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

// The behaviour on an item's close-up: when the play scene loads it restores
// a carried or consumed item from its stored state, once the room is ready.
class item_common : public engine::Component {
public:
    // The wall whose close-up container holds something.
    enum class WinType { A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, G = 6 };

    static void bind(engine::ClassBinder<item_common>& b);

    void Init(const std::optional<std::string>& stat);
    virtual void InitTask(const std::string& stat) = 0;

    // The item's copies in the room, destroyed when it is restored as
    // carried or consumed.
    std::vector<engine::Weak<engine::Node>> Delobjctes;

protected:
    // Registers the copy of this item (the child named like this class)
    // inside the window `parentName` of the wall `type`.
    void AddDependence(WinType type, const std::string& parentName);
    void dispose();
    // The common restore once the copies are registered: "USED" destroys
    // them; "AVAILABLE" also puts the item back into the inventory, quietly.
    void restoreCarried(const std::string& stat);

    engine::Weak<ItemController> itemController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<UpwinController> upwinController;
    engine::Weak<ScreenController> screenController;
    engine::Weak<QueryManager> queryManager;

private:
    void InitByName(const engine::Value& stat);
};
