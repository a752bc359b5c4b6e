#pragma once
#include <optional>
#include <string>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class ItemController;
class QueryManager;
class ScreenController;
class UpwinController;
class myFade;

// The villa door on wall A. It opens when its keyholes have taken the third
// key: the door leaves the wall, the screen darkens, the villa's walls come
// into view while it is dark, and the music changes.
class a_window_input_box : public engine::Component {
public:
    static constexpr double FadeDelay = 0.5;
    static constexpr float FadeSpeed = 0.06f;

    static void bind(engine::ClassBinder<a_window_input_box>& b);

    void Init(const std::optional<std::string>& stat);
    void _Inputbox_success();

private:
    engine::Weak<ItemController> itemController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;
    engine::Weak<ScreenController> screenController;
    engine::Weak<myFade> MyFade;

    void InitByName(const engine::Value& stat);
    void InitTask(const std::string& stat);
    void restoreKeys();
    void showOpened();
    void removeDoor();
    void darkenAndSwitch();
};
