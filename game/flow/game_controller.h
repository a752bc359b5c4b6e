#pragma once
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class FadeManager;
class Bloker;
class ItemController;
class UpwinController;
class UpitemController;
class ScreenController;
class QueryManager;
class HintController;

// The play scene's controller for the menu and hint windows, the tutorial
// overlays and wall moves on request. Other behaviours find it as the
// component on "Controller/GameController" or through "gameController".
class GameController : public engine::Component {
public:
    static void bind(engine::ClassBinder<GameController>& b);

    void start() override;

    void MenuWindowShow();
    void MenuWindowClose();
    void HintWindowShow();
    void HintWindowClose();
    void TutotialShow();
    void TutotialShow2();
    void LocationMove(const std::string& move);
    void MoveBtnHide();
    // Blocks all pointer input for 0.2 s (bound to scene buttons).
    static void OnPointterEvent(engine::Node* obj);
    // The same, for a button bound in the scene.
    void OnPointterEventHere();

    engine::Weak<GameController> gameController;
    engine::Weak<ItemController> itemController;
    engine::Weak<HintController> hintController;
    engine::Weak<UpwinController> upwinController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<ScreenController> screenController;
    engine::Weak<engine::Node> Screen;
    engine::Weak<engine::Node> UpWindow;
    engine::Weak<engine::Node> UpItem;
    engine::Weak<QueryManager> queryManager;

    std::vector<std::string> stagetitlelist;
    int StageNo = 0;
    std::string StageName;
    engine::Weak<engine::Node> WindowActiveObj;
    engine::Weak<FadeManager> fademanager;
    engine::Weak<Bloker> bloker;
    engine::Weak<engine::Node> ChapterWindow;
    engine::Weak<engine::Node> WaitAdView;
    int ads_iriguti = 9;
    bool isChapterAnimationStart = false;
    engine::Weak<engine::Node> ResultWindow;
    std::vector<engine::Weak<engine::Node>> ResultWindowParts;
    float fadeAlpha = 0;
    bool isFading = false;
    float fadeinterval = 1;
    bool isBannercomplete = false;
    std::vector<engine::Weak<engine::Node>> MenuHiddenObjects;
    engine::Weak<engine::Node> MenuWindow;
    bool isSerifWindowOpen = false;
    engine::Weak<engine::Node> HintWindow;
    engine::Weak<engine::Node> HintErrWindow;
    engine::Signal<> CompleteCoroutineHandler;
    engine::Weak<engine::Node> EventSystemObj;

private:
    void showTutorial(const std::string& method);
    void setMenuHiddenObjectsActive(bool active);
    void moveTo(int page);
    engine::Routine blockInput();
};
