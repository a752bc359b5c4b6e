#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class ItemController;
class QueryManager;
class UpitemController;
class UpwinController;
class c_in_sea_1_atari;

// The sea seen from above the water: with the goggles used here the view
// goes under water, and the sea's hit area goes there directly from then on.
class w_c_in_sea_1 : public engine::Component {
public:
    static void bind(engine::ClassBinder<w_c_in_sea_1>& b);

    void start() override;

    engine::Weak<c_in_sea_1_atari> atari;

private:
    engine::Weak<ItemController> itemController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;

    void Check();
};
