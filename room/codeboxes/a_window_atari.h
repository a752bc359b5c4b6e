#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class ItemController;
class QueryManager;
class UpitemController;
class UpwinController;

// The villa door's three keyholes. Each of the red, blue and green keys,
// selected and tapped on the door, goes in and stays shown there; the third
// one, in whatever order, opens the door.
class a_window_atari : public engine::Component {
public:
    static void bind(engine::ClassBinder<a_window_atari>& b);

    void start() override;

    engine::Weak<engine::Node> red_key;
    engine::Weak<engine::Node> blue_key;
    engine::Weak<engine::Node> green_key;
    bool isRedkey = false;
    bool isBluekey = false;
    bool isGreenkey = false;

private:
    engine::Weak<ItemController> itemController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;

    void Check();
    // Puts the selected key in: its icon leaves the inventory, its view in
    // the door shows and the key is recorded as used.
    void insert(const char* key, engine::Weak<engine::Node>& box_item, engine::Weak<engine::Node>& view, bool& isIn);

    engine::Weak<engine::Node> box_item_red_key;
    engine::Weak<engine::Node> box_item_blue_key;
    engine::Weak<engine::Node> box_item_green_key;
};
