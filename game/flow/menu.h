#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
}
class GameController;
class QueryManager;

// The play scene's menu window: the sound switch, the hint window and the
// tutorial, the way back to the title, the restart from scratch, the links,
// and the count of menu openings towards an interstitial ad.
class Menu : public engine::Component {
public:
    using Clock = std::chrono::system_clock;
    static constexpr float FadeSeconds = 1;

    static void bind(engine::ClassBinder<Menu>& b);

    void start() override;

    void MenuShow();
    void MenuClose();
    void SoundInit();
    void SoundKirikae();
    void SoundMuteToggle();
    void TutotialShow();
    void Showwaitadview();
    // The restart: everything the player has done goes, the room is seeded
    // again by the boot scene.
    void Restart();

    engine::Weak<engine::Button> TitleBtn;
    engine::Weak<engine::Button> RetryBtn;
    engine::Weak<engine::Button> HintBtn;
    engine::Weak<engine::Button> CloseBtn;
    engine::Weak<engine::Button> GameBtn;
    engine::Weak<engine::Button> LineBtn;
    engine::Weak<engine::Button> ThutorialBtn;
    engine::Weak<engine::Node> LineWindow;
    engine::Weak<engine::Node> HajimekaraWindow;
    engine::Weak<engine::Button> RetryOK;
    engine::Weak<engine::Button> RetryNG;
    engine::Weak<engine::Node> querymanagerObject;
    engine::Weak<QueryManager> querymanager;
    engine::Weak<engine::Node> WaitAdView;
    std::optional<Clock::time_point> pause_time;
    std::optional<Clock::time_point> focus_time;
    int total_sec = 0;
    Clock::duration span{};
    int showcnt = 0;
    bool ismenushowflg = false;
    engine::Weak<engine::Node> SoundOnBtn;
    engine::Weak<engine::Node> SoundOffBtn;
    // Declared for the scene; the sound switch does not use them.
    engine::Weak<engine::Node> Soundoffobj;
    engine::Weak<engine::Node> Soundonobj;
    std::string SoundOnSprite;
    std::string SoundOffSprite;
    std::string sp;

private:
    void findObjects();
    void wireButtons();
    void dropTable(const char* table);
    void blockInput();

    engine::Weak<GameController> gamecontroller_;
};
