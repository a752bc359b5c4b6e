/*
 * Binds a pickup's controllers and keeps its list of objects to delete. start calls Dependencies,
 * which adds the pickup's own node, and the by-name property converts the list to and from an
 * engine value.
 */
#include "room/bases/get_item_common.h"

#include "engine/core/log.h"
#include "game/data/query_manager.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"

void get_item_common::bind(engine::ClassBinder<get_item_common>& b) {
    b.inject("itemController", &get_item_common::itemController)
        .inject("upitemController", &get_item_common::upitemController)
        .inject("upwinController", &get_item_common::upwinController)
        .inject("screenController", &get_item_common::screenController)
        .inject("QueryManager", &get_item_common::queryManager, "queryManager")
        .field("DeleteObjects", &get_item_common::DeleteObjects)
        .property("DeleteObjects", &get_item_common::deleteObjectsValue, &get_item_common::setDeleteObjectsValue)
        .method("OptionalTask", &get_item_common::OptionalTask);
}

void get_item_common::start() { Dependencies(); }

// Appends, so entries set before start are kept. An override that does not call this one leaves
// the pickup's own node out of the list.
void get_item_common::Dependencies() { DeleteObjects.push_back(&node()); }

void get_item_common::OptionalTask() { engine::log("OptionalTask"); }

engine::Value get_item_common::deleteObjectsValue() const {
    engine::Value::List list;
    for (const auto& obj : DeleteObjects) list.emplace_back(obj);
    return engine::Value(std::move(list));
}

// Replaces the whole list, including the node added at start. A value that is not a list leaves it
// empty, and an element that is not a node becomes an empty entry, so positions are kept.
void get_item_common::setDeleteObjectsValue(const engine::Value& objects) {
    DeleteObjects.clear();
    if (!objects.is_list()) return;
    for (const engine::Value& v : objects.as_list()) DeleteObjects.emplace_back(v.is_node() ? v.as_node() : nullptr);
}
