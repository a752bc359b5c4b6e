#pragma once
#include <chrono>
#include <optional>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "game/screens/screen_delegate.h"
#include "game/ui/upwin_delegate.h"

class GameController;
class ItemController;
class UpwinController;
class UpitemController;
class ScreenController;
class QueryManager;
class HintController;

// Starts the play: chooses the music, becomes the delegate of the wall pager
// and of the window stack, refreshes the wall that comes into view, and opens
// the wait-ad view on entering the scene and on a long return from the
// background.
class GameManager : public engine::Component, public ScreenDelegate, public UpwinDelegate {
public:
    using Clock = std::chrono::system_clock;

    static void bind(engine::ClassBinder<GameManager>& b);

    void start() override;
    void on_application_pause(bool pause) override;
    void on_application_focus(bool focus) override;
    void on_application_quit() override;

    void OnBeginTransMove(ScreenController& controller, int index) override;
    void OnEndTransMove(ScreenController& controller, int index) override;
    void OnBeginPush(UpwinController& controller) override;
    void OnCompletePush(UpwinController& controller) override;
    void OnFailedPush(UpwinController& controller) override;
    void OnBeginPop(UpwinController& controller) override;
    void OnCompletePop(UpwinController& controller) override;
    void OnFailedPop(UpwinController& controller) override;

    std::optional<Clock::time_point> pause_time;
    std::optional<Clock::time_point> focus_time;
    int total_sec = 0;
    Clock::duration span{};
    engine::Weak<engine::Node> WaitAdView;
    int ads_kidou = 9;
    engine::Weak<GameController> gameController;
    engine::Weak<ItemController> itemController;
    engine::Weak<HintController> hintController;
    engine::Weak<UpwinController> upwinController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<ScreenController> screenController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<engine::Node> Screen;
    engine::Weak<engine::Node> UpWindow;
    engine::Weak<engine::Node> UpItem;

private:
    void openWaitAdView();
    // The page index adjusted for the set in view: the walls "E" to "G"
    // follow the four of the base set in the settings.
    int settingIndex(int index) const;
};
