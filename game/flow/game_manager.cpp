/*
 * Links the pager and the window stack to the play scene and decides when the wait-ad view opens.
 * As the pager's delegate it turns a finished page move into a wall: it corrects the index, tells
 * the stack the wall's name and notifies the wall. As the application's listener it adds up the
 * time spent in the background. Both start and a return to the application end in openWaitAdView,
 * each after its own conditions.
 */
#include "game/flow/game_manager.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/ui/scroll_rect.h"
#include "game/data/query_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/main_controller.h"
#include "game/flow/preference_keys.h"
#include "game/flow/sound_manager.h"
#include "game/promo/wait_adview.h"
#include "game/screens/abcdefg.h"
#include "game/screens/screen_controller.h"
#include "game/ui/hint_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "services/ads/game_ad_manager.h"

namespace {

// The walls that are in view when the scene starts.
constexpr std::array<const char*, 4> kBaseSet{"A", "B", "C", "D"};

GameManager::Clock::time_point now() { return engine::Engine::current().time().now(); }

// Seconds as the log shows them: 10, 10.5.
std::string text(float seconds) {
    std::ostringstream out;
    out << seconds;
    return out.str();
}

}  // namespace

void GameManager::bind(engine::ClassBinder<GameManager>& b) {
    // First of the play scene, so the pager's first page report finds it.
    b.order(-10)
        .field("WaitAdView", &GameManager::WaitAdView)
        .inject("gameController", &GameManager::gameController)
        .inject("itemController", &GameManager::itemController)
        .inject("hintController", &GameManager::hintController)
        .inject("upwinController", &GameManager::upwinController)
        .inject("upitemController", &GameManager::upitemController)
        .inject("screenController", &GameManager::screenController)
        .inject("QueryManager", &GameManager::queryManager, "queryManager")
        .inject("Screen", &GameManager::Screen)
        .inject("UpWindow", &GameManager::UpWindow)
        .inject("UpItem", &GameManager::UpItem);
}

void GameManager::start() {
    // Before anything that can throw: without its delegates the pager and
    // the window stack would stay deaf to every tap.
    if (ScreenController* pager = screenController.get()) pager->screenDelegate = this;
    if (UpwinController* stack = upwinController.get()) stack->upwinDelegate = this;

    engine::log("Game Start");
    QueryManager* query = queryManager.get();
    // Without a query manager the text stays empty, the comparison fails and mainbgm2 is played.
    std::string windowBox = query ? query->GetObjectData("a_window_input_box") : std::string();
    SoundManager::Instance()->playBGM(windowBox == "NOT_OPEN" ? "mainbgm" : "mainbgm2");

    ads_kidou = PreferenceKeys::ADS_KIDOU.read();
    engine::log("ads_kidou === " + std::to_string(ads_kidou));
    // The view opens at start only if the stored setting is 1, APPLY_CHECK is off and a reward ad
    // is ready, tested in that order.
    if (ads_kidou != 1) return;
    engine::log("起動ads表示します。");
    if (MainController::APPLY_CHECK) return;
    if (!GameAdManager::Instance().getRewardOK()) {
        engine::log("インタースティシャル動画在庫なし");
        return;
    }
    openWaitAdView();
}

void GameManager::openWaitAdView() {
    engine::Node* view = WaitAdView.get();
    if (!view) {
        engine::log_error("GameManager: no wait-ad view is set");
        return;
    }
    // The view is switched on before its component is told to start.
    view->set_active(true);
    if (auto* wait = view->get_component<WaitAdview>()) wait->StartPauseAds();
}

// Maps a page to its entry in the pager's settings. If none of the walls A to D is active, the
// second set is in view and its entries lie four further on, so page 1 becomes 5. With at least
// one active, or with no scroll content to inspect, the index is returned unchanged.
int GameManager::settingIndex(int index) const {
    engine::Node* screen = Screen.get();
    auto* scroll = screen ? screen->get_component<engine::ScrollRect>() : nullptr;
    engine::Node* content = scroll ? scroll->content.get() : nullptr;
    if (!content) return index;
    int inView = 0;
    for (engine::Node* child : content->children())
        if (child->active_self() &&
            std::find(kBaseSet.begin(), kBaseSet.end(), child->name()) != kBaseSet.end())
            ++inView;
    return inView == 0 ? index + static_cast<int>(kBaseSet.size()) : index;
}

void GameManager::OnBeginTransMove(ScreenController&, int) {}

void GameManager::OnEndTransMove(ScreenController& controller, int index) {
    const int count = static_cast<int>(controller.settings.size());
    if (index < 0 || index >= count) return;
    index = settingIndex(index);
    // The shift can push a valid page past the end, so the range is tested again: with 6 settings,
    // page 3 becomes 7 and is dropped.
    if (index >= count) return;
    const ScreenController::ScreenSetting& setting = controller.settings[index];
    // The stack gets the new name before the wall's own OnShowScreen runs.
    if (UpwinController* stack = upwinController.get()) stack->setCurrentScreen(setting.name);
    if (engine::Node* wall = setting.obj.get())
        if (auto* screen = wall->get_component<ABCDEFG>()) screen->OnShowScreen();
}

// The stack's events need no reaction here; the bodies only complete the delegate.
void GameManager::OnBeginPush(UpwinController&) {}
void GameManager::OnCompletePush(UpwinController&) {}
void GameManager::OnFailedPush(UpwinController&) {}
void GameManager::OnBeginPop(UpwinController&) {}
void GameManager::OnCompletePop(UpwinController&) {}
void GameManager::OnFailedPop(UpwinController&) {}

void GameManager::on_application_pause(bool pause) {
    // The return is measured in on_application_focus, so the call that reports the end of a pause
    // is ignored.
    if (!pause) return;
    pause_time = now();
    engine::log("GameManager: application paused");
}

// Only time spent after a recorded pause counts, and each pause is counted
// once: a focus change without a pause must not count the time since the
// previous return.
void GameManager::on_application_focus(bool focus) {
    if (!focus) return;
    engine::log("GameManager: application focused");
    const Clock::time_point back = now();
    if (pause_time) {
        span = back - *pause_time;
        // Each absence is cut to whole seconds before it is added, so 10.9 s counts as 10. The
        // total runs across pauses: 20 s and then 15 s make 35.
        total_sec += static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(span).count());
    }
    focus_time = back;
    pause_time.reset();
    engine::log("現在カウント中です === " + std::to_string(total_sec) + "秒経過");

    const float limit = PreferenceKeys::PAUSE_LIMIT_SECOUND.read();
    // The total must exceed the limit: with a limit of 30, 30 seconds are not enough and 31 are.
    if (!(limit < static_cast<float>(total_sec))) return;
    engine::log("バックグラウンドに落ちて" + text(limit) + "秒経過したのでインステ動画を出す");
    // With no ad ready the total is kept, so the next return to focus tries again.
    if (!GameAdManager::Instance().getRewardOK()) {
        engine::log("インタースティシャル動画在庫なし");
        return;
    }
    pause_time.reset();
    focus_time.reset();
    // Counting starts afresh once the view is due; otherwise each later return would open it
    // again.
    total_sec = 0;
    openWaitAdView();
}

void GameManager::on_application_quit() { engine::log("GameManager: application quit"); }
