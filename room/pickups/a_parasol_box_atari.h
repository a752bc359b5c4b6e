#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class ItemController;
class QueryManager;
class UpitemController;
class UpwinController;

// The closed box at the parasol's foot: a tap opens its code box.
class a_parasol_box_atari : public engine::Component {
public:
    static void bind(engine::ClassBinder<a_parasol_box_atari>& b);

    void start() override;

protected:
    engine::Weak<ItemController> itemController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;

private:
    void onClick();
};
