#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class ItemController;
class QueryManager;
class ScreenController;
class UpitemController;
class UpwinController;

// The seaplane's body: seen through the sunglasses it shows its hidden word,
// and looking spends the sunglasses (they stay carried); otherwise a tap
// shows the cargo case.
class c_body_atari : public engine::Component {
public:
    static void bind(engine::ClassBinder<c_body_atari>& b);

    void start() override;

    void Check();

protected:
    engine::Weak<ItemController> itemController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<UpwinController> upwinController;
    engine::Weak<ScreenController> screenController;
    engine::Weak<QueryManager> queryManager;
};
