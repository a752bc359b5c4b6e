#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class ItemController;
class QueryManager;
class ScreenController;
class UpitemController;
class UpwinController;

// The toy airplane on the reclining chair: a tap opens its code box.
class a_airplane_toys_atari : public engine::Component {
public:
    static void bind(engine::ClassBinder<a_airplane_toys_atari>& b);

    void start() override;

protected:
    engine::Weak<ItemController> itemController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<UpwinController> upwinController;
    engine::Weak<ScreenController> screenController;
    engine::Weak<QueryManager> queryManager;

private:
    void onClick();
};
