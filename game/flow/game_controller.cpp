/*
 * Handles the play scene's window, tutorial, page move and input block requests, mostly by passing
 * them on to other components. The menu and hint windows share one list of objects that is hidden
 * while a window is open and shown again when it closes. Page moves go from LocationMove through
 * moveTo, which checks the range before the pager acts. The linked nodes and components are weak
 * handles, looked up and checked at each use, so a missing one skips its step, in several places
 * with a logged error.
 */
#include "game/flow/game_controller.h"

#include <charconv>
#include <optional>
#include <filesystem>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/io/file_system.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/graphic.h"
#include "game/data/query_manager.h"
#include "game/flow/fade_manager.h"
#include "game/flow/main_controller.h"
#include "game/flow/preference_keys.h"
#include "game/flow/resources.h"
#include "game/promo/ad_banner.h"
#include "game/screens/bloker.h"
#include "game/screens/screen_controller.h"
#include "game/ui/hint_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"

namespace {

constexpr double kPointerBlockSeconds = 0.2;

void log(const std::string& op, const std::string& message) { engine::log("GameController/" + op + ": " + message); }

void logError(const std::string& op, const std::string& message) {
    engine::log_error("GameController/" + op + ": " + message);
}

// A whole number and nothing else around it but blanks.
std::optional<int> wholeNumber(const std::string& text) {
    // For " +7 " the blanks are cut and the plus is stepped over, leaving 7. Text that is empty or
    // all blanks has no first character and gives no value.
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // from_chars accepts a minus sign but not a plus, so a leading plus has to be skipped by hand.
    if (*begin == '+') ++begin;
    int value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Both checks are needed: ec catches text without digits and numbers too big for an int, while
    // ptr catches a tail, as in "7a", where parsing stops at the "a" and would otherwise give 7.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

void GameController::bind(engine::ClassBinder<GameController>& b) {
    // The bound name "OnPointterEvent" leads to OnPointterEventHere, the member without arguments,
    // not to the static function that carries the name.
    b.inject("gameController", &GameController::gameController)
        .inject("itemController", &GameController::itemController)
        .inject("hintController", &GameController::hintController)
        .inject("upwinController", &GameController::upwinController)
        .inject("upitemController", &GameController::upitemController)
        .inject("screenController", &GameController::screenController)
        .inject("Screen", &GameController::Screen)
        .inject("UpWindow", &GameController::UpWindow)
        .inject("UpItem", &GameController::UpItem)
        .inject("QueryManager", &GameController::queryManager, "queryManager")
        .field("stagetitlelist", &GameController::stagetitlelist)
        .field("StageNo", &GameController::StageNo)
        .field("StageName", &GameController::StageName)
        .field("bloker", &GameController::bloker)
        .field("ChapterWindow", &GameController::ChapterWindow)
        .field("WaitAdView", &GameController::WaitAdView)
        .field("ResultWindow", &GameController::ResultWindow)
        .field("fadeinterval", &GameController::fadeinterval)
        .field("MenuHiddenObjects", &GameController::MenuHiddenObjects)
        .field("MenuWindow", &GameController::MenuWindow)
        .field("HintWindow", &GameController::HintWindow)
        .field("HintErrWindow", &GameController::HintErrWindow)
        .field("EventSystemObj", &GameController::EventSystemObj)
        .method("MenuWindowShow", &GameController::MenuWindowShow)
        .method("MenuWindowClose", &GameController::MenuWindowClose)
        .method("HintWindowShow", &GameController::HintWindowShow)
        .method("HintWindowClose", &GameController::HintWindowClose)
        .method("TutotialShow", &GameController::TutotialShow)
        .method("TutotialShow2", &GameController::TutotialShow2)
        .method("LocationMove", &GameController::LocationMove)
        .method("MoveBtnHide", &GameController::MoveBtnHide)
        .method("OnPointterEvent", &GameController::OnPointterEventHere);
}

void GameController::start() {
    // The pager is set up before the rest of the scene's state is touched.
    if (ScreenController* pager = screenController.get()) pager->InitScreen();
    fademanager = FadeManager::Instance();
    AdBanner::Instance()->BannerShow();
    ads_iriguti = PreferenceKeys::ADS_IRIGUTI.read();
    const std::string& scene = engine::Engine::current().scenes().active_scene_name();
    // The banner has just been shown for every scene; these two take it away again.
    if (scene == "OpeningScene" || scene == "EndingScene") AdBanner::Instance()->BannerHide();

    if (engine::Node* chapter = ChapterWindow.get()) {
        if (auto* image = chapter->get_component<engine::Graphic>()) image->set_alpha(1);
        // StartBtn is the one child left as it was; the others are switched on whatever their
        // state in the scene.
        for (engine::Node* child : chapter->children())
            if (child->name() != "StartBtn") child->set_active(true);
    }
    // Cleared first, so a repeated start does not append a second set. AfterStoryWindow is entered
    // as an empty handle instead of being left out, which keeps the indices equal to the child
    // positions: children X, AfterStoryWindow, Y give X, empty, Y. Code that walks the list must
    // expect the empty entry.
    ResultWindowParts.clear();
    if (engine::Node* result = ResultWindow.get())
        for (engine::Node* child : result->children())
            ResultWindowParts.emplace_back(child->name() == "AfterStoryWindow" ? nullptr : child);
}

// A plain switch without a count of open windows: the last call decides, whichever window made it.
void GameController::setMenuHiddenObjectsActive(bool active) {
    for (auto& weak : MenuHiddenObjects)
        if (engine::Node* node = weak.get()) node->set_active(active);
}

// The menu lives on its window object; it is reached by its public method.
void GameController::MenuWindowShow() {
    MainController::PlaySE_UI_btn();
    // A missing window is only logged; the hidden objects and the banners are still switched, so
    // MenuWindowClose has the same state to undo.
    if (engine::Node* menu = MenuWindow.get()) menu->send_message("MenuShow");
    else logError("MenuWindowShow", "（例外）MenuWindowがNULLです。");
    setMenuHiddenObjectsActive(false);
    // The rectangular banner takes the place of the normal one while the menu is open, and
    // MenuWindowClose swaps them back. Keep the two functions mirrored.
    AdBanner::Instance()->RectBannerShow();
    AdBanner::Instance()->BannerHide();
}

void GameController::MenuWindowClose() {
    MainController::PlaySE_UI_btn();
    if (engine::Node* menu = MenuWindow.get()) menu->send_message("MenuClose");
    else logError("MenuWindowClose", "（例外）MenuWindowがNULLです。");
    setMenuHiddenObjectsActive(true);
    AdBanner::Instance()->RectBannerHide();
    AdBanner::Instance()->BannerShow();
}

void GameController::HintWindowShow() {
    MainController::PlaySE_UI_btn();
    // The hints are made before the window is switched on. Without a controller the window still
    // opens, after the error is logged.
    if (HintController* hints = hintController.get())
        engine::guarded("GameController/HintWindowShow", [&] { hints->CsVHintLoadedMake(); });
    else logError("HintWindowShow", "（例外）hintControllerがNULLです。");
    if (engine::Node* window = HintWindow.get()) window->set_active(true);
    setMenuHiddenObjectsActive(false);
}

void GameController::HintWindowClose() {
    MainController::PlaySE_UI_btn();
    // Unlike the menu, the hint window leaves the banners alone, both here and when it opens.
    if (engine::Node* window = HintWindow.get()) window->set_active(false);
    setMenuHiddenObjectsActive(true);
}

void GameController::TutotialShow() { showTutorial("Nextbtnhide"); }

void GameController::TutotialShow2() { showTutorial("patarn2Show"); }

// The method name is sent as a message to the new overlay, so it must match a method that the
// overlay's components answer to; a misspelt name is not caught when compiling.
void GameController::showTutorial(const std::string& method) {
    auto& engine = engine::Engine::current();
    engine::Node* tutorial = resources::Instantiate("Tutorial", nullptr);
    if (!tutorial) {
        logError("TutotialShow", "（例外）リソース「Tutorial」を生成できませんでした。");
        return;
    }
    // The message goes out before the overlay is placed under "UI", so the receiving method must
    // not rely on that parent. If "UI" is not found, the overlay stays where it was created.
    tutorial->send_message(method);
    if (engine::Node* ui = engine.tree().find("UI")) tutorial->set_parent(ui);
    else logError("TutotialShow", "（例外）「UI」が見つかりませんでした。");
}

// Pages out of the pager's range are refused before anything moves.
void GameController::moveTo(int page) {
    ScreenController* pager = screenController.get();
    if (!pager) return;
    // With 8 settings the pages 0 to 7 pass, while 8 and -1 are logged and dropped. The size is
    // cast to int so that the comparison stays signed.
    if (page < 0 || page >= static_cast<int>(pager->settings.size())) {
        logError("LocationMove", "（例外）ページ「" + std::to_string(page) + "」は範囲外です。");
        return;
    }
    pager->ScreenMove(page);
}

void GameController::LocationMove(const std::string& move) {
    ScreenController* pager = screenController.get();
    if (!pager) {
        logError("LocationMove", "（例外）screenControllerがNULLです。");
        return;
    }
    // The words work only from certain pages: left takes 3 to 2 and 7 to 6, right takes 0 to 1 and
    // 6 to 7, and center takes 1 to 0. From another page they do nothing.
    const int p = pager->now_screen;
    if (move == "left") {
        if (p == 3) moveTo(2);
        else if (p == 7) moveTo(6);
    } else if (move == "right") {
        log("LocationMove", std::to_string(p));
        if (p == 0) moveTo(1);
        else if (p == 6) moveTo(7);
    } else if (move == "center") {
        if (p == 1) moveTo(0);
    } else if (std::optional<int> page = wholeNumber(move)) {
        moveTo(*page);
    }
}

void GameController::MoveBtnHide() {
    if (ScreenController* pager = screenController.get()) pager->MoveBtnHide();
}

// Static, so it needs no instance: it finds the controller by its place in the scene tree, and
// renaming either node breaks the lookup. The argument is not used.
void GameController::OnPointterEvent(engine::Node*) {
    engine::Node* controller = engine::Engine::current().tree().find("Controller");
    engine::Node* node = controller ? controller->find_child("GameController") : nullptr;
    GameController* gc = node ? node->get_component<GameController>() : nullptr;
    if (!gc) {
        engine::log_error("GameController/OnPointterEvent: （例外）「Controller/GameController」が見つかりませんでした。");
        return;
    }
    // The routine is started on the controller that was found, not on the caller's object.
    gc->start_routine(gc->blockInput());
}

void GameController::OnPointterEventHere() { OnPointterEvent(&node()); }

engine::Routine GameController::blockInput() {
    // The handle is copied before the wait, so the node switched off is the one switched on again
    // even if EventSystemObj is set to another meanwhile. It is checked again afterwards because
    // the node may be gone by then.
    engine::Weak<engine::Node> events = EventSystemObj;
    if (engine::Node* node = events.get()) node->set_active(false);
    co_await engine::WaitForSeconds{kPointerBlockSeconds};
    if (engine::Node* node = events.get()) node->set_active(true);
}
