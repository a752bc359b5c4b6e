#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class MainController;
class AdManager;
class QueryManager;

// The title scene: plays the title music and leads into the play scene.
// The scene's buttons call its public operations.
class Title : public engine::Component {
public:
    static constexpr float StartFadeSeconds = 3;
    static constexpr float LoadFadeSeconds = 1;

    static void bind(engine::ClassBinder<Title>& b);

    void awake() override;
    void start() override;

    void GameStart();
    void LoadGame();
    void PrivacyShow();
    void LineWindowOpen();

    engine::Weak<MainController> maincontroller;
    engine::Weak<engine::Image> appinitbg;
    engine::Weak<AdManager> admanager;
    engine::Weak<engine::Node> StartBtn;
    engine::Weak<engine::Node> PrivacyBtn;
    engine::Weak<engine::Node> LineBtn;
    engine::Weak<engine::Node> TwitterBtn;
    engine::Weak<engine::Node> LineWindow;
    bool isClear = false;
    engine::Weak<engine::Text> playstart;
    engine::Weak<QueryManager> querymanager;

private:
    // Starts the one transition into the play scene; later calls are
    // ignored.
    bool enterGame(float seconds);
    engine::Routine titleMusic();

    bool isStarting_ = false;
};
