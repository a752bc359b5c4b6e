#pragma once

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class ItemController;
class get_item_common;

// The fish-bone parts where they lie in the detached fish: their view is
// not one the walls wire, so the pickup's own button takes them.
class item_fishbone_parts_obj : public engine::Component {
public:
    static void bind(engine::ClassBinder<item_fishbone_parts_obj>& b);

    void start() override;

private:
    void onClick();

    engine::Weak<ItemController> itemController;
    engine::Weak<get_item_common> pickup;
};
