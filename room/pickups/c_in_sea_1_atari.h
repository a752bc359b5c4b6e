#pragma once
#include <string>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class ItemController;
class QueryManager;
class UpitemController;
class UpwinController;

// The sea by the seaplane: without goggles only the surface shows; the
// goggles are used here once, and from then on a tap looks under water.
class c_in_sea_1_atari : public engine::Component {
public:
    static void bind(engine::ClassBinder<c_in_sea_1_atari>& b);

    void start() override;

    void Check();

    bool isGoogleUsed = false;
    engine::Weak<engine::Node> box_item_goggles;

protected:
    engine::Weak<ItemController> itemController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;

private:
    void push(const std::string& window);
};
