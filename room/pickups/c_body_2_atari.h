/*
 * Declares the tap target that closes the body view; its services are held weakly, so it keeps
 * none of them alive.
 */
#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class ItemController;
class QueryManager;
class ScreenController;
class UpitemController;
class UpwinController;

// The plane body seen through the sunglasses: a tap closes the view.
class c_body_2_atari : public engine::Component {
public:
    static void bind(engine::ClassBinder<c_body_2_atari>& b);

    void start() override;

protected:
    engine::Weak<ItemController> itemController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<UpwinController> upwinController;
    engine::Weak<ScreenController> screenController;
    engine::Weak<QueryManager> queryManager;

private:
    // Reached through the hit area that start() wires up, not by a direct call.
    void onClick();
};
