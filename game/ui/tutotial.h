#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
}

// The two-page tutorial strip of the template "Tutorial": next and previous
// slide the strip between its pages (the buttons are locked while it
// moves), close removes the panel.
class Tutotial : public engine::Component {
public:
    static constexpr float PageOneX = 332;
    static constexpr float PageTwoX = -397;
    static constexpr double MoveSeconds = 0.1;

    static void bind(engine::ClassBinder<Tutotial>& b);

    void start() override;

    void Nextbtnhide();
    void patarn2Show();

    engine::Weak<engine::Node> bgFrame;
    engine::Weak<engine::Button> nextbtn;
    engine::Weak<engine::Button> prevbtn;
    engine::Weak<engine::Button> closebtn;

private:
    void moveTo(float x, double seconds);
    void setButtonsInteractable(bool on);
};
