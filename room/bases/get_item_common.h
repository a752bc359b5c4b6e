#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class ItemController;
class UpitemController;
class UpwinController;
class ScreenController;
class QueryManager;

// The behaviour on a pickup: it lists what must vanish when the item is
// taken (its own object among them). The tap dispatch reads the list through
// the property DeleteObjects.
class get_item_common : public engine::Component {
public:
    static void bind(engine::ClassBinder<get_item_common>& b);

    void start() override;

    virtual void OptionalTask();

    const std::vector<engine::Weak<engine::Node>>& getDeleteObjects() const { return DeleteObjects; }
    void setDeleteObjects(std::vector<engine::Weak<engine::Node>> objects) { DeleteObjects = std::move(objects); }

protected:
    virtual void Dependencies();

    engine::Weak<ItemController> itemController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<UpwinController> upwinController;
    engine::Weak<ScreenController> screenController;
    engine::Weak<QueryManager> queryManager;

    std::vector<engine::Weak<engine::Node>> DeleteObjects;

private:
    // The property's by-name form: a list of objects.
    engine::Value deleteObjectsValue() const;
    void setDeleteObjectsValue(const engine::Value& objects);
};
