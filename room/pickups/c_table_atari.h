#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class ItemController;
class QueryManager;
class UpitemController;
class UpwinController;

// The lantern table's box: before the fish-bone parts are in, a tap shows
// the empty slot for them; after, the box's code entry.
class c_table_atari : public engine::Component {
public:
    static void bind(engine::ClassBinder<c_table_atari>& b);

    void start() override;

    void Check();

    bool isDentiUsed = false;

protected:
    engine::Weak<ItemController> itemController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;
};
