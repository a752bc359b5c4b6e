#pragma once
#include <vector>

#include "engine/reflect/class_binder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

class ItemController;
class QueryManager;
class ScreenController;
class UpitemController;
class UpwinController;

// The empty slot in the lantern table's box: the fish-bone parts go in
// here. Once they are in, the window gives way to the box's code entry and
// the slot takes no more taps.
class c_fish_born_box1_atari : public engine::Component {
public:
    static constexpr double MoveDelay = 0.8;

    static void bind(engine::ClassBinder<c_fish_born_box1_atari>& b);

    void start() override;

    void Check();

    std::vector<engine::Weak<engine::Node>> DeleteObjects;
    engine::Weak<engine::Node> denti_use;
    engine::Weak<engine::Node> c_table_atari;

protected:
    engine::Weak<ItemController> itemController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<UpwinController> upwinController;
    engine::Weak<ScreenController> screenController;
    engine::Weak<QueryManager> queryManager;
    // The full-screen input blocker of the play scene.
    engine::Weak<engine::Node> DenyScreen;

private:
    engine::Routine waitMove();
    void disableSelf();
};
