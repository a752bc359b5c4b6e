/*
 * Moves the player between wall pages in two ways. Next and Previous go through page, which puts
 * up the deny screen, hides the arrows and asks the scroll snap for another page; its release
 * signal leads to onPageReleased, and 0.3 seconds later arrowsBack lifts the lock. ScreenMove
 * instead fades the view out and in around a jump between entries of settings, with on_overlay
 * painting the fade. Both ways share now_screen and prev_screen. SwitchScreen trades the pager's
 * walls for those kept under "Evacuation", where start has put the parked ones beforehand.
 */
#include "game/screens/screen_controller.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "engine/scene/overlay.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scroll_snap.h"
#include "game/flow/game_controller.h"
#include "game/flow/main_controller.h"
#include "game/flow/preference_keys.h"
#include "game/promo/wait_adview.h"
#include "game/screens/bloker.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "services/ads/game_ad_manager.h"

namespace {

// Seconds from the earliest representable date (1 January of year 1) to the
// clock's epoch: the age of a show time that was never set.
constexpr double SecondsFromYearOneToEpoch = 62135596800.0;

// Compared with whole node names, case included; start moves walls with these names out of the
// pager.
const char* const ParkedWalls[] = {"E", "F", "G"};

bool isParkedWall(const std::string& name) {
    return std::find(std::begin(ParkedWalls), std::end(ParkedWalls), name) != std::end(ParkedWalls);
}

engine::ScrollSnap* pagerOf(engine::Node* screen) { return screen ? screen->get_component<engine::ScrollSnap>() : nullptr; }

}  // namespace

void ScreenController::ScreenSetting::fields(engine::RecordBinder<ScreenSetting>& b) {
    b.field("obj", &ScreenSetting::obj).field("name", &ScreenSetting::name).field("bgs", &ScreenSetting::bgs);
}

void ScreenController::bind(engine::ClassBinder<ScreenController>& b) {
    b.order(10)
        .field("settings", &ScreenController::settings)
        .inject("gameController", &ScreenController::gameController)
        .inject("itemController", &ScreenController::itemController)
        .inject("upwinController", &ScreenController::upwinController)
        .inject("upitemController", &ScreenController::upitemController)
        .inject("screenController", &ScreenController::screenController)
        .inject("Screen", &ScreenController::Screen)
        .inject("UpWindow", &ScreenController::UpWindow)
        .inject("UpItem", &ScreenController::UpItem)
        .inject("DenyScreen", &ScreenController::DenyScreen)
        .field("DebugMode", &ScreenController::DebugMode)
        .field("fadeColor", &ScreenController::fadeColor)
        .field("LeftBtn", &ScreenController::LeftBtn)
        .field("RightBtn", &ScreenController::RightBtn)
        .field("BottomBtn", &ScreenController::BottomBtn)
        .field("isMoveBtnEnable", &ScreenController::isMoveBtnEnable)
        .property("now_screen", &ScreenController::getNowScreen)
        .property("prev_screen", &ScreenController::getPrevScreen)
        .method("Next", &ScreenController::Next)
        .method("Previous", &ScreenController::Previous)
        .method("SwitchScreen", &ScreenController::SwitchScreen)
        .method("InitScreen", &ScreenController::InitScreen)
        .method("ScreenMove", &ScreenController::ScreenMove)
        .method("MoveBtnInit", &ScreenController::MoveBtnInit)
        .method("MoveBtnHide", &ScreenController::MoveBtnHide)
        .method("MoveBtnLoad", &ScreenController::MoveBtnLoad)
        .method("MoveBtnShow", &ScreenController::MoveBtnShow)
        .method("GetLocationName", &ScreenController::GetLocationName);
}

ScreenController::ScreenController() = default;
ScreenController::~ScreenController() = default;

void ScreenController::log(const std::string& op, const std::string& message) const {
    engine::log(std::string(TAG) + "/" + op + message);
}

// Start-up -----------------------------------------------------------------

void ScreenController::start() {
    if (engine::Node* deny = DenyScreen.get()) deny->set_active(false);

    engine::ScrollSnap* snap = pagerOf(Screen.get());
    engine::Node* content = snap ? snap->content() : nullptr;
    if (content) {
        engine::Node* evacuation = Screen->find_child("Evacuation");
        for (engine::Node* child : content->children())
            if (isParkedWall(child->name()) && evacuation) child->set_parent(evacuation);
        // Counted after the parked walls have left, so the content is sized for the walls that
        // remain.
        snap->size_content(static_cast<int>(content->child_count()));
    }

    if (engine::ScrollRect* scroll = Screen.get() ? Screen->get_component<engine::ScrollRect>() : nullptr) {
        scroll->stop_movement();
        scroll->dragging_enabled = false;
    } else {
        engine::log_warning(std::string(TAG) + "/Start: （例外）scrollRectがNULLです");
    }

    if (!snap) {
        engine::log_warning(std::string(TAG) + "/Start: （例外）scrollSnapがNULLです");
        return;
    }
    // Nothing listens yet: these two moves settle the view on its first page
    // without a page-change notice.
    snap->next_page();
    snap->previous_page();
    // The first page gets its end notice by hand, because the release handler is connected only
    // below.
    if (ScreenDelegate* d = screenDelegate.get()) d->OnEndTransMove(*this, now_screen);

    engine::Weak<ScreenController> self(this);
    // The weak handle makes a signal that comes after the controller is gone do nothing; the token
    // is kept so that on_destroy can disconnect this one handler.
    releaseToken_ = snap->on_release.connect([self](int page_index) {
        if (ScreenController* c = self.get()) c->onPageReleased(page_index);
    });
    pager_ = snap;
}

void ScreenController::on_destroy() {
    // If start returned early or the pager has already gone, the handle gives null, the cast of
    // null gives null, and there is nothing to disconnect.
    if (auto* snap = dynamic_cast<engine::ScrollSnap*>(pager_.get())) snap->on_release.disconnect(releaseToken_);
    pager_.reset();
}

void ScreenController::InitScreen() {
    if (settings.empty()) {
        engine::log_warning(std::string(TAG) + "/InitScreen: （例外）settingsが空です。");
        return;
    }
    // This position becomes the centre to which transition later brings the wall it shows. If the
    // first entry has lost its object, center_pos keeps its old value, while now_screen still goes
    // back to 0.
    if (engine::Node* first = settings.front().obj.get()) {
        engine::Vec2 p = first->rect().anchored_position;
        center_pos = {p.x, p.y, 0};
    }
    now_screen = 0;
}

// Paging ---------------------------------------------------------------------

void ScreenController::showBlocker() {
    if (GameController* gc = gameController.get())
        if (Bloker* bloker = gc->bloker.get()) bloker->BlokerShow();
}

void ScreenController::Next() { page(+1, "Next"); }
void ScreenController::Previous() { page(-1, "Previous"); }

// Starts a page change that onPageReleased and arrowsBack finish. Without a pager it returns
// before the deny screen goes up, since no release would follow to take it down again. The
// delegate gets the index of the page being left, as now_screen changes only on release.
void ScreenController::page(int step, const char*) {
    showBlocker();
    engine::ScrollSnap* snap = pagerOf(Screen.get());
    if (!snap) return;
    MainController::PlaySE_UI_btn();
    if (engine::Node* deny = DenyScreen.get()) deny->set_active(true);
    if (ScreenDelegate* d = screenDelegate.get()) d->OnBeginTransMove(*this, now_screen);
    if (engine::Node* left = LeftBtn.get()) left->set_active(false);
    if (engine::Node* right = RightBtn.get()) right->set_active(false);
    snap->change_page(snap->current_page() + step);
}

void ScreenController::onPageReleased(int) {
    // The old index has to be saved before now_screen is read from the pager: going from page 1 to
    // page 2 leaves prev_screen at 1 and now_screen at 2.
    prev_screen = now_screen;
    if (engine::ScrollSnap* snap = pagerOf(Screen.get())) now_screen = snap->current_page();
    // The pager's page count and the length of settings are separate, so the index is checked
    // before it is used to look up a name.
    if (now_screen >= 0 && now_screen < static_cast<int>(settings.size()))
        log("OnPageChange",
            ": （通常）ページ切り替え完了。スクリーン名「" + settings[static_cast<size_t>(now_screen)].name + "」");
    // Owned by this behaviour: a scene change cancels it with the controller.
    // Unscaled, so the arrows come back while the game's time is stopped.
    call_later(0.3, [this] { arrowsBack(); }, true);
}

// Both arrows come on before the delegate is told, so a receiver that wants just one of them can
// turn the other off and have the last word. The deny screen goes down after that, when the
// receiver is done.
void ScreenController::arrowsBack() {
    if (engine::Node* left = LeftBtn.get()) left->set_active(true);
    if (engine::Node* right = RightBtn.get()) right->set_active(true);
    if (ScreenDelegate* d = screenDelegate.get()) d->OnEndTransMove(*this, now_screen);
    if (engine::Node* deny = DenyScreen.get()) deny->set_active(false);
}

// Returns an empty string when now_screen has no entry, for example while settings is empty.
std::string ScreenController::GetLocationName() const {
    if (now_screen < 0 || now_screen >= static_cast<int>(settings.size())) return {};
    return settings[static_cast<size_t>(now_screen)].name;
}

// Exchanging the wall sets ----------------------------------------------------

void ScreenController::SwitchScreen() {
    showBlocker();
    engine::ScrollSnap* snap = pagerOf(Screen.get());
    engine::Node* content = snap ? snap->content() : nullptr;
    engine::Node* evacuation = Screen.get() ? Screen->find_child("Evacuation") : nullptr;
    if (!content || !evacuation) {
        engine::log_warning(std::string(TAG) + "/SwitchScreen: （例外）scrollSnapまたはEvacuationがNULLです");
        return;
    }
    // Both lists are taken before any wall moves. If the parked list were read after the first
    // loop, it would include the walls just put away, and the second loop would bring them
    // straight back.
    std::vector<engine::Node*> inView = content->children();
    std::vector<engine::Node*> parked = evacuation->children();
    for (engine::Node* wall : inView) wall->set_parent(evacuation);
    for (engine::Node* wall : parked) wall->set_parent(content);
    snap->reinitialise();

    std::vector<engine::Node*> walls = content->children();
    // Walls parked in the order G, E, F come out as pages 0, 1 and 2 for E, F and G. Walls with
    // equal names keep their relative order.
    std::stable_sort(walls.begin(), walls.end(),
                     [](engine::Node* a, engine::Node* b) { return a->name() < b->name(); });
    // Sending each wall to the end in turn leaves the siblings in the sorted order, since the
    // first one sent is pushed forward by those that follow.
    for (engine::Node* wall : walls) wall->set_as_last_sibling();

    // The old index belonged to the walls just put away, so the new set opens on its first page.
    snap->change_page(0);
    entranceAds();
}

double ScreenController::secondsSinceShow() const {
    auto now = engine::Engine::current().time().now();
    if (!show_time) {
        auto sinceEpoch = std::chrono::duration<double>(now.time_since_epoch()).count();
        // With no show time the result is more than 62 billion seconds, so an ordinary limit such
        // as 300 is already met.
        return sinceEpoch + SecondsFromYearOneToEpoch;
    }
    return std::chrono::duration<double>(now - *show_time).count();
}

void ScreenController::entranceAds() {
    double elapsed = secondsSinceShow();
    GameController* gc = gameController.get();
    // An ad needs all of these: ads_iriguti equal to 1, enough time since the last one,
    // APPLY_CHECK off and an ad ready. With a limit of 60, an age of 59.9 returns below and 60.0
    // goes on.
    if (!gc || gc->ads_iriguti != 1) return;
    engine::log("経過秒数 === " + std::to_string(elapsed));
    const float limit = PreferenceKeys::IRIGUTI_LIMIT_SECOUND.read();
    if (elapsed < limit || MainController::APPLY_CHECK) return;
    if (GameAdManager::Instance().getRewardOK()) {
        engine::log("入り口Ads表示します");
        if (engine::Node* view = gc->WaitAdView.get()) {
            view->set_active(true);
            if (auto* wait = view->get_component<WaitAdview>()) wait->StartPauseAds();
        }
        // Stamped only in this branch: an exchange that finds no ad ready leaves the old time, so
        // the next exchange may try again without a new wait.
        show_time = engine::Engine::current().time().now();
    } else {
        engine::log("インタースティシャル動画在庫なし");
    }
}

// The fade transition to a page ---------------------------------------------

void ScreenController::ScreenMove(int screen_num) {
    // Valid numbers run from 0 to the size minus one, so with four entries 4 is refused.
    // transition indexes settings with this number and relies on this check.
    if (screen_num < 0 || screen_num >= static_cast<int>(settings.size())) {
        engine::log_warning(std::string(TAG) + "/ScreenMove: （例外）screen_num(" + std::to_string(screen_num) +
                            ")がsettingsの範囲外です。");
        return;
    }
    // One transition at a time, as the event holds one callback at a time:
    // an overlapping move would leave its callback behind for good.
    if (completeToken_ != 0) {
        engine::log_warning(std::string(TAG) + "/ScreenMove: （例外）画面遷移中のため screen_num(" +
                            std::to_string(screen_num) + ")への遷移を無視します。");
        return;
    }
    start_routine(transition(screen_num, fadeinterval));
}

// Covers the screen over one interval, rearranges the walls while they are hidden, then uncovers
// it over a second one. With the default of 0.3 a move takes a little over 0.6 seconds. The caller
// must have checked screen_num and made sure that completeToken_ is 0.
engine::Routine ScreenController::transition(int screen_num, float interval) {
    engine::Weak<ScreenController> self(this);
    completeToken_ = CompleteTransMoveHandler.connect([self] {
        if (ScreenController* c = self.get()) c->onTransMoveComplete();
    });
    // A transition cut short (its object deactivated or destroyed) takes its
    // callback with it.
    struct CallbackEnd {
        engine::Weak<ScreenController> self;
        // This runs after a normal end too; onTransMoveComplete has cleared the token by then, so
        // the second removal does nothing.
        ~CallbackEnd() {
            if (ScreenController* c = self.get()) c->removeTransMoveCallback();
        }
    } end{self};
    prev_screen = now_screen;
    now_screen = screen_num;
    // Takes the arrows and their listeners away before the fade begins, so they cannot start
    // another page change halfway.
    MoveBtnInit();

    engine::Vec2 remembered;
    // The target's resting place is kept for the wall being left. With the centre at (0, 0), a
    // move from entry 0 to an entry resting at (1600, 0) puts entry 0 at (1600, 0) and the target
    // at (0, 0).
    if (engine::Node* wall = settings[static_cast<size_t>(now_screen)].obj.get()) remembered = wall->rect().anchored_position;
    isFading = true;
    auto& time = engine::Engine::current().time();

    float t = 0;
    while (t <= interval) {
        // The alpha is taken before t advances, so the fade starts at exactly 0; with an interval
        // of 0.3, a t of 0.15 gives 0.5.
        fadeAlpha = std::clamp(engine::lerp(0.f, 1.f, t / interval), 0.f, 1.f);
        t += static_cast<float>(time.delta_time());
        co_await engine::WaitNextFrame{};
    }
    if (prev_screen >= 0 && prev_screen < static_cast<int>(settings.size()))
        if (engine::Node* wall = settings[static_cast<size_t>(prev_screen)].obj.get())
            wall->rect().anchored_position = remembered;
    // This comes after the old wall is moved, so if both indices name the same entry, the centre
    // wins.
    if (engine::Node* wall = settings[static_cast<size_t>(now_screen)].obj.get())
        wall->rect().anchored_position = {center_pos.x, center_pos.y};
    t = 0;
    while (t <= interval) {
        fadeAlpha = std::clamp(engine::lerp(1.f, 0.f, t / interval), 0.f, 1.f);
        t += static_cast<float>(time.delta_time());
        co_await engine::WaitNextFrame{};
    }
    // The fade is marked as over and the arrows are back before the signal fires, so its handlers
    // meet the finished state.
    isFading = false;
    MoveBtnLoad();
    CompleteTransMoveHandler();
}

void ScreenController::removeTransMoveCallback() {
    // The exchange sets the token to 0 before disconnect is entered, so a repeated call does
    // nothing. A token of 0 is also what tells ScreenMove that a new move may start.
    if (completeToken_ != 0) CompleteTransMoveHandler.disconnect(std::exchange(completeToken_, 0));
}

void ScreenController::onTransMoveComplete() {
    // Dropped first, so the callback is gone even when the lookups below find no game controller
    // or stage and return early.
    removeTransMoveCallback();
    engine::Node* controller = engine::Engine::current().tree().find("Controller");
    engine::Node* gcNode = controller ? controller->find_child("GameController") : nullptr;
    GameController* gc = gcNode ? gcNode->get_component<GameController>() : nullptr;
    if (!gc || gc->StageName.empty()) return;
    // The stage is looked up by the name the game controller holds and gets the message by its
    // text, so the spelling "TranceMoveComplete" has to match the receiver's.
    if (engine::Node* stage = engine::Engine::current().tree().find(gc->StageName))
        stage->send_message("TranceMoveComplete");
}

void ScreenController::on_overlay(engine::OverlayPainter& painter) {
    if (!isFading) return;
    // Works on a copy: fadeColor gives only the colour, and its own alpha is replaced by the
    // current fade value without being changed.
    engine::Color tint = fadeColor;
    tint.a = fadeAlpha;
    painter.fill_screen(tint);
}

// Arrow buttons ----------------------------------------------------------------

void ScreenController::MoveBtnInit() {
    // The listeners removed here are not put back by MoveBtnLoad or MoveBtnShow; code that wants
    // presses handled after this has to add its own again.
    for (auto* handle : {&LeftBtn, &RightBtn, &BottomBtn})
        if (engine::Node* n = handle->get())
            if (auto* button = n->get_component<engine::Button>()) button->remove_all_listeners();
    MoveBtnHide();
}

void ScreenController::MoveBtnHide() {
    for (auto* handle : {&LeftBtn, &RightBtn, &BottomBtn})
        if (engine::Node* n = handle->get()) n->set_active(false);
    isMoveBtnEnable = false;
}

void ScreenController::MoveBtnLoad() { MoveBtnShow(); }

void ScreenController::MoveBtnShow() {
    // MoveBtnHide turns off three buttons, but only left and right return here; BottomBtn stays
    // hidden. ItemController reads this flag after a pickup to decide whether to call MoveBtnInit.
    isMoveBtnEnable = true;
    if (engine::Node* left = LeftBtn.get()) left->set_active(true);
    if (engine::Node* right = RightBtn.get()) right->set_active(true);
}
