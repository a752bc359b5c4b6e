/*
 * Runs the in-game menu: its buttons, the sound switch, the restart from the beginning and the
 * count that decides when the wait-ad view opens. start() must find the scene objects before it
 * wires anything, since the later steps read the handles that findObjects() fills. MenuClose() and
 * MenuShow() work as a pair: closing stamps the time, and the next showing adds the seconds since
 * then and compares the totals with the saved limits. Restart() asks FadeManager for the boot
 * scene first and only then clears the saved flag and drops the game tables.
 */
#include "game/flow/menu.h"

#include "engine/core/log.h"
#include "engine/data/sqlite_manager.h"
#include "engine/engine.h"
#include "engine/platform/url_opener.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "framework/native/kv_core_utils.h"
#include "game/data/query_manager.h"
#include "game/flow/fade_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/main_controller.h"
#include "game/flow/preference_keys.h"
#include "game/flow/resources.h"
#include "game/flow/sound_manager.h"
#include "game/promo/ad_banner.h"
#include "game/promo/wait_adview.h"
#include "services/ads/game_ad_manager.h"

namespace {

Menu::Clock::time_point now() { return engine::Engine::current().time().now(); }

void logError(const std::string& op, const std::string& message) { engine::log_error("Menu/" + op + ": " + message); }

void setActive(const engine::Weak<engine::Node>& node, bool active) {
    if (engine::Node* n = node.get()) n->set_active(active);
}

// Null entries are skipped, so callers can pass the result of get() on a weak handle untested.
void setInteractable(std::initializer_list<engine::Button*> buttons, bool on) {
    for (engine::Button* b : buttons)
        if (b) b->set_interactable(on);
}

// The first object at `path` below the root `root`, inactive ones included.
engine::Node* findBelow(const char* root, const char* path) {
    // A missing root and a missing child both give null, so callers have one result to test.
    engine::Node* r = engine::Engine::current().tree().find(root);
    return r ? r->find(path) : nullptr;
}

// Wraps a handler so that it receives a live Menu: the listener keeps a weak handle and its own
// copy of fn, and a click after the menu is gone does nothing. A button that is not set is passed
// over.
template <class F>
void onClick(const engine::Weak<engine::Button>& button, engine::Weak<Menu> self, F&& fn) {
    if (engine::Button* b = button.get())
        b->add_listener([self, fn] {
            if (Menu* m = self.get()) fn(*m);
        });
}

}  // namespace

// The names are plain strings, so renaming a member in the code does not change the name it is
// bound under.
void Menu::bind(engine::ClassBinder<Menu>& b) {
    b.field("TitleBtn", &Menu::TitleBtn)
        .field("RetryBtn", &Menu::RetryBtn)
        .field("HintBtn", &Menu::HintBtn)
        .field("CloseBtn", &Menu::CloseBtn)
        .field("GameBtn", &Menu::GameBtn)
        .field("LineBtn", &Menu::LineBtn)
        .field("ThutorialBtn", &Menu::ThutorialBtn)
        .field("LineWindow", &Menu::LineWindow)
        .field("HajimekaraWindow", &Menu::HajimekaraWindow)
        .field("RetryOK", &Menu::RetryOK)
        .field("RetryNG", &Menu::RetryNG)
        .field("Soundoffobj", &Menu::Soundoffobj)
        .field("Soundonobj", &Menu::Soundonobj)
        .field("SoundOnSprite", &Menu::SoundOnSprite)
        .field("SoundOffSprite", &Menu::SoundOffSprite)
        .field("sp", &Menu::sp)
        .method("MenuShow", &Menu::MenuShow)
        .method("MenuClose", &Menu::MenuClose)
        .method("SoundInit", &Menu::SoundInit)
        .method("SoundKirikae", &Menu::SoundKirikae)
        .method("TutotialShow", &Menu::TutotialShow)
        .method("Showwaitadview", &Menu::Showwaitadview);
}

void Menu::start() {
    findObjects();
    engine::Weak<Menu> self(this);
    // Both buttons call the same toggle, which goes by the saved setting and not by which of the
    // two was pressed.
    for (const auto& sound : {SoundOnBtn, SoundOffBtn}) {
        engine::Node* n = sound.get();
        if (auto* button = n ? n->get_component<engine::Button>() : nullptr)
            button->add_listener([self] {
                if (Menu* m = self.get()) m->SoundMuteToggle();
            });
    }
    SoundInit();
    wireButtons();
    if (engine::Button* game = GameBtn.get()) game->node().set_active(false);
}

// Lookups go by node name, so renaming one of these nodes in the scene breaks them. A missing
// controller, wait-ad view or database node is logged and its handle stays null; the methods that
// use these handles test them again. The sound buttons are searched below the menu's own node.
void Menu::findObjects() {
    engine::Node* controller = findBelow("Controller", "GameController");
    gamecontroller_ = controller ? controller->get_component<GameController>() : nullptr;
    WaitAdView = findBelow("UI", "WaitAdview");
    SoundOnBtn = node().find_child("SoundonBtn");
    SoundOffBtn = node().find_child("SoundoffBtn");
    querymanagerObject = findBelow("Utili", "DB Manager");
    querymanager = querymanagerObject ? querymanagerObject->get_component<QueryManager>() : nullptr;
    if (!gamecontroller_) logError("Start", "（例外）「Controller/GameController」が見つかりませんでした。");
    if (!WaitAdView) logError("Start", "（例外）「UI/WaitAdview」が見つかりませんでした。");
    if (!querymanagerObject) logError("Start", "（例外）「Utili/DB Manager」が見つかりませんでした。");
}

void Menu::wireButtons() {
    engine::Weak<Menu> self(this);
    onClick(TitleBtn, self, [](Menu& m) {
        // The load is asked for first: when it is refused, the buttons, the banner and the menu
        // stay as they were.
        if (!FadeManager::Instance()->LoadScene("TitleScene", FadeSeconds)) return;
        setInteractable({m.TitleBtn.get(), m.RetryBtn.get(), m.HintBtn.get()}, false);
        AdBanner::Instance()->RectBannerHide();
        MainController::PlaySE_UI_btn();
    });
    onClick(HintBtn, self, [](Menu& m) {
        if (GameController* gc = m.gamecontroller_.get()) gc->HintWindowShow();
        MainController::PlaySE_UI_btn();
    });
    onClick(RetryBtn, self, [](Menu& m) {
        // Opening the confirmation hides the rectangle banner, and RetryNG brings it back when the
        // player declines.
        setActive(m.HajimekaraWindow, true);
        MainController::PlaySE_UI_btn();
        AdBanner::Instance()->RectBannerHide();
    });
    onClick(CloseBtn, self, [](Menu& m) {
        // The controller closes its window first; MenuClose() then hides this node and stamps the
        // time from which the next showing counts.
        if (GameController* gc = m.gamecontroller_.get()) gc->MenuWindowClose();
        m.MenuClose();
    });
    onClick(RetryOK, self, [](Menu& m) { m.Restart(); });
    onClick(RetryNG, self, [](Menu& m) {
        setActive(m.HajimekaraWindow, false);
        AdBanner::Instance()->RectBannerShow();
        MainController::PlaySE_UI_btn();
    });
    onClick(GameBtn, self, [](Menu&) { engine::platform::UrlOpener::instance().open(MainController::DEVELOPPER_ANDROID_URL); });
    onClick(LineBtn, self, [](Menu&) { com::tavrin::kelvos::KVCoreUtils::JoinQQGroup(); });
    onClick(ThutorialBtn, self, [](Menu& m) { m.TutotialShow(); });
}

// Nothing is dropped unless the boot scene will load: a refused load
// leaves the room and the confirmation as they were. Then the flag goes
// first, saved, so that a restart cut short seeds afresh on the next start;
// each table is dropped on its own, so a failure on one still drops the
// other. Input stays blocked until the boot scene replaces this one:
// nothing may query the dropped tables in the meantime.
void Menu::Restart() {
    if (!FadeManager::Instance()->LoadScene("BootScene", FadeSeconds)) return;
    // This lock holds even when blockInput() finds no event system to switch off.
    setInteractable({RetryOK.get(), RetryNG.get()}, false);
    blockInput();
    PreferenceKeys::CREATETABLE.remove();
    PreferenceKeys::Save();
    dropTable("ObjectDataSource");
    dropTable("ProgressDataSource");
}

// Drops one table and keeps any failure to itself: a missing database or an exception is logged,
// and Restart() goes on with its next step. SQL cannot take a table name as a bound parameter, so
// the name is joined into the statement; pass only fixed names, as Restart() does.
void Menu::dropTable(const char* table) {
    engine::Node* db = querymanagerObject.get();
    auto* sqlite = db ? db->get_component<engine::SqliteManager>() : nullptr;
    if (!sqlite) {
        logError("Restart", std::string("（例外）SQLiteがないため「") + table + "」を削除できませんでした。");
        return;
    }
    try {
        sqlite->connection().execute(std::string("DROP TABLE ") + table);
        engine::log(std::string(table) + " 削除完了");
    } catch (const std::exception& e) {
        logError("Restart", std::string("（例外）「") + table + "」を削除できませんでした。" + e.what());
    }
}

// Switches off the event system node, taking the controller's handle first and searching by name
// only when that is empty. Nothing in this class switches it on again, so call it only when the
// scene is about to be replaced.
void Menu::blockInput() {
    GameController* gc = gamecontroller_.get();
    engine::Node* events = gc ? gc->EventSystemObj.get() : nullptr;
    if (!events) events = engine::Engine::current().tree().find("EventSystem");
    if (events) events->set_active(false);
    else logError("Restart", "（例外）「EventSystem」が見つからないため入力を止められません。");
}

void Menu::SoundInit() {
    // The setting stores mute, not sound, so "OFF" means the sound is on. Any other stored value
    // counts as muted, and SoundMuteToggle() applies the same test.
    const bool soundOn = PreferenceKeys::MUTESETTING.read() == "OFF";
    setActive(SoundOnBtn, soundOn);
    setActive(SoundOffBtn, !soundOn);
}

// start() already attaches the toggle to both sound buttons; binding this method to one of them as
// well would switch twice per click.
void Menu::SoundKirikae() { SoundMuteToggle(); }

// Each press flips the buttons, the sound and the saved value together. From "OFF" it mutes and
// stores "ON"; the next press reads "ON", restores the sound and stores "OFF".
void Menu::SoundMuteToggle() {
    if (PreferenceKeys::MUTESETTING.read() == "OFF") {
        setActive(SoundOnBtn, false);
        setActive(SoundOffBtn, true);
        SoundManager::Instance()->MuteOn();
        PreferenceKeys::MUTESETTING.write("ON");
    } else {
        setActive(SoundOffBtn, false);
        setActive(SoundOnBtn, true);
        SoundManager::Instance()->MuteOff();
        PreferenceKeys::MUTESETTING.write("OFF");
    }
    PreferenceKeys::Save();
}

void Menu::TutotialShow() {
    engine::Node* ui = engine::Engine::current().tree().find("UI");
    if (!ui) logError("TutotialShow", "（例外）「UI」が見つかりませんでした。");
    resources::Instantiate("Tutorial", ui);
    if (GameController* gc = gamecontroller_.get()) gc->MenuWindowClose();
}

void Menu::MenuShow() {
    node().set_active(true);
    // Showings count only once MenuClose() has set this flag, so opening the menu before any close
    // adds neither time nor a count.
    if (!ismenushowflg) return;
    ++showcnt;
    const Clock::time_point shown = now();
    // The span runs from the last close to this showing, so total_sec gathers time spent with the
    // menu closed. Fractions are cut at each showing: gaps of 12.7 s and 5.2 s add 12 and 5,
    // giving 17. With pause_time empty the showing is counted but adds no time.
    if (pause_time) {
        span = shown - *pause_time;
        total_sec += static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(span).count());
    }
    pause_time = shown;
    focus_time = shown;
    engine::log("現在カウント中です === " + std::to_string(total_sec) + "秒経過");
    engine::log("現在のメニュー表示回数 === " + std::to_string(showcnt));
    engine::log(std::to_string(PreferenceKeys::PAUSE_LIMIT_SECOUND.exists() ? PreferenceKeys::PAUSE_LIMIT_SECOUND.read()
                                                                           : 0.f));
    // Both limits must be met. With limits of 10 s and 3 showings, 17 s after the second showing
    // opens nothing; the third showing does.
    if (PreferenceKeys::MENU_LIMIT_SECOUND.read() <= static_cast<float>(total_sec) &&
        showcnt >= PreferenceKeys::MENU_LIMIT_COUNT.read())
        Showwaitadview();
}

void Menu::MenuClose() {
    node().set_active(false);
    ismenushowflg = true;
    pause_time = now();
}

void Menu::Showwaitadview() {
    // Returns before the counters are cleared, so the limits stay met and the next counted showing
    // tries again.
    if (!GameAdManager::Instance().getRewardOK()) {
        engine::log("インタースティシャル動画在庫なし");
        return;
    }
    // A new round starts from zero. With pause_time empty, time counts again only from the next
    // MenuClose() or counted showing.
    focus_time.reset();
    pause_time.reset();
    total_sec = 0;
    showcnt = 0;
    engine::Node* view = WaitAdView.get();
    if (!view) {
        logError("Showwaitadview", "（例外）WaitAdViewがNULLです。");
        return;
    }
    view->set_active(true);
    if (auto* wait = view->get_component<WaitAdview>()) wait->StartPauseAds();
}
