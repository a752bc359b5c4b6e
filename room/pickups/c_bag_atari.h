/*
 * Declares the closed bag's tap target, whose services are weak references to types that are only
 * forward-declared here.
 */
#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class ItemController;
class QueryManager;
class UpitemController;
class UpwinController;

// The closed bag's lock: a tap opens its code box.
class c_bag_atari : public engine::Component {
public:
    static void bind(engine::ClassBinder<c_bag_atari>& b);

    void start() override;

protected:
    engine::Weak<ItemController> itemController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<QueryManager> queryManager;
    // Must be tested before each use, since a weak reference can be empty.
    engine::Weak<UpwinController> upwinController;

private:
    void onClick();
};
