/*
 * Builds the list DeleteObjects that the item pickups share. At start the pickup's own node goes
 * in, then the virtual addCopies lets a derived pickup hand its wall copies to addCopy. Reflection
 * reaches the list through a getter and a setter that turn it into an engine::Value and back.
 */
#include "room/pickups/standalone_pickup.h"

#include "game/data/query_manager.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"

void standalone_pickup::bind(engine::ClassBinder<standalone_pickup>& b) {
    b.inject("itemController", &standalone_pickup::itemController)
        .inject("upitemController", &standalone_pickup::upitemController)
        .inject("upwinController", &standalone_pickup::upwinController)
        .inject("screenController", &standalone_pickup::screenController)
        .inject("QueryManager", &standalone_pickup::queryManager, "queryManager")
        .property("DeleteObjects", &standalone_pickup::deleteObjectsValue, &standalone_pickup::setDeleteObjectsValue);
}

void standalone_pickup::start() { Dependencies(); }

// Appends without clearing, so objects set before start stay in front of the pickup's own node.
void standalone_pickup::Dependencies() {
    DeleteObjects.push_back(&node());
    addCopies();
}

void standalone_pickup::addCopy(engine::Node* copy) {
    if (copy) DeleteObjects.push_back(copy);
}

engine::Value standalone_pickup::deleteObjectsValue() const {
    engine::Value::List list;
    for (const auto& obj : DeleteObjects) list.emplace_back(obj);
    return engine::Value(std::move(list));
}

// The old list goes first, so a value that is no list leaves DeleteObjects empty.
void standalone_pickup::setDeleteObjectsValue(const engine::Value& objects) {
    DeleteObjects.clear();
    if (!objects.is_list()) return;
    // An entry that is no node becomes an empty weak reference and keeps its place: node, number,
    // node gives three entries, the middle one empty.
    for (const engine::Value& v : objects.as_list()) DeleteObjects.emplace_back(v.is_node() ? v.as_node() : nullptr);
}
