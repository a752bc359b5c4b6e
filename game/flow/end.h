#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
}

// The ending scene: the black cover fades out, the picture slides up, the
// plane and its line fade in, and then the buttons back to the title and to
// the store page show.
class End : public engine::Component {
public:
    static constexpr float FadeSpeed = 0.01f;
    static constexpr float BgTargetY = -1017;
    static constexpr double BgMoveSeconds = 3;

    static void bind(engine::ClassBinder<End>& b);

    void start() override;

    engine::Weak<engine::Node> Bg;
    engine::Weak<engine::Node> BlackBg;
    engine::Weak<engine::Node> Air;
    engine::Weak<engine::Node> thk;
    engine::Weak<engine::Node> Airline;
    engine::Weak<engine::Node> TitleBtnObj;
    engine::Weak<engine::Node> ReviewBtnObj;
    engine::Weak<engine::Node> LineBtnObj;
    engine::Weak<engine::Button> TitleBtn;
    engine::Weak<engine::Button> ReviewBtn;
    engine::Weak<engine::Button> LineBtn;
    engine::Weak<engine::Node> ReviewWindow;
    engine::Weak<engine::Node> LineWindowObj;

private:
    engine::Routine sound();
    void blackFadedOut();
    void bgMoved();
    void showButtons();
};
