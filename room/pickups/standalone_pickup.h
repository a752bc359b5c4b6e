#pragma once
#include <utility>
#include <vector>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class ItemController;
class UpitemController;
class UpwinController;
class ScreenController;
class QueryManager;

// The shape the item pickups repeat beside the common pickup (they are not
// common pickups: nothing that looks for one finds them, and they have no
// optional task). At the first frame the list DeleteObjects gets the
// pickup's own object, then whatever the pickup adds.
class standalone_pickup : public engine::Component {
public:
    static void bind(engine::ClassBinder<standalone_pickup>& b);

    void start() override;

    const std::vector<engine::Weak<engine::Node>>& getDeleteObjects() const { return DeleteObjects; }
    void setDeleteObjects(std::vector<engine::Weak<engine::Node>> objects) { DeleteObjects = std::move(objects); }

protected:
    // The copies drawn elsewhere that vanish with this pickup; none here.
    virtual void addCopies() {}
    // Adds `copy` when it exists.
    void addCopy(engine::Node* copy);

    engine::Weak<ItemController> itemController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<UpwinController> upwinController;
    engine::Weak<ScreenController> screenController;
    engine::Weak<QueryManager> queryManager;

private:
    void Dependencies();
    engine::Value deleteObjectsValue() const;
    void setDeleteObjectsValue(const engine::Value& objects);

    std::vector<engine::Weak<engine::Node>> DeleteObjects;
};
