#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "game/screens/delegate_handle.h"
#include "game/screens/screen_delegate.h"

class GameController;
class ItemController;
class UpwinController;
class UpitemController;

// Pages through the walls in view with the arrows, keeps the page index,
// tells the delegate when a page change begins and ends, and exchanges the
// set of walls in view ("A" to "D") with the parked set ("E" to "G").
class ScreenController : public engine::Component {
public:
    struct ScreenSetting {
        engine::Weak<engine::Node> obj;
        std::string name;
        std::string bgs;
        static void fields(engine::RecordBinder<ScreenSetting>& b);
    };
    using OnCompleteTransMoveDelegate = std::function<void()>;

    static constexpr const char* TAG = "ScreenController";

    static void bind(engine::ClassBinder<ScreenController>& b);

    ScreenController();
    ~ScreenController() override;

    void start() override;
    void on_overlay(engine::OverlayPainter& painter) override;
    void on_destroy() override;

    void Next();
    void Previous();
    void SwitchScreen();
    void InitScreen();
    void ScreenMove(int screen_num);
    void MoveBtnInit();
    void MoveBtnHide();
    void MoveBtnLoad();
    void MoveBtnShow();
    std::string GetLocationName() const;

    engine::Vec3 getCenterPos() const { return center_pos; }
    int getNowScreen() const { return now_screen; }
    int getPrevScreen() const { return prev_screen; }

    std::vector<ScreenSetting> settings;
    engine::Vec3 center_pos;
    int now_screen = 0;
    int prev_screen = 0;

    engine::Weak<GameController> gameController;
    engine::Weak<ItemController> itemController;
    engine::Weak<UpwinController> upwinController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<ScreenController> screenController;
    engine::Weak<engine::Node> Screen;
    engine::Weak<engine::Node> UpWindow;
    engine::Weak<engine::Node> UpItem;
    engine::Weak<engine::Node> DenyScreen;

    DelegateHandle<ScreenDelegate> screenDelegate;

    // When the last entrance interstitial was started; none stands for the
    // earliest date, so the first exchange always qualifies.
    std::optional<std::chrono::system_clock::time_point> show_time;
    bool DebugMode = true;
    float fadeAlpha = 0;
    bool isFading = false;
    engine::Color fadeColor{0, 0, 0, 1};
    float fadeinterval = 0.3f;
    engine::Signal<> CompleteTransMoveHandler;

    engine::Weak<engine::Node> LeftBtn;
    engine::Weak<engine::Node> RightBtn;
    engine::Weak<engine::Node> BottomBtn;
    bool isMoveBtnEnable = false;

private:
    void page(int step, const char* op);
    void onPageReleased(int page_index);
    void arrowsBack();
    void showBlocker();
    void entranceAds();
    engine::Routine transition(int screen_num, float interval);
    void onTransMoveComplete();
    void removeTransMoveCallback();
    double secondsSinceShow() const;
    void log(const std::string& op, const std::string& message) const;

    int releaseToken_ = 0;
    int completeToken_ = 0;
    engine::Weak<engine::Component> pager_;  // the paged view the handler is attached to
};
