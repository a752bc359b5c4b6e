/*
 * Runs wall "E": a press on its exit button is logged and handed to switchScreenLogged, a cosine
 * of game time scales the arrow, and other input goes to the base class before its own hit test
 * and dispatch.
 */
#include "game/screens/e.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/ui/button.h"

void E::bind(engine::ClassBinder<E>& b) { b.inherit<ABCDEFG>().order(20); }

void E::start() {
    ABCDEFG::start();
    engine::Node* exit = node().find_child("exit");
    auto* button = exit ? exit->get_component<engine::Button>() : nullptr;
    if (!button) return;
    engine::Weak<E> self(this);
    button->add_listener([self] {
        E* wall = self.get();
        if (!wall) return;
        const DispatchStyle style{TAG, "exit"};
        engine::log(style.tag + "/" + style.op + ": （通常）スクリーンの切り替え");
        wall->switchScreenLogged(style);
    });
}

// The exit arrow pulses on game time, so it stands still while paused.
void E::update() {
    engine::Node* arrow = node().find("exit/arrow");
    if (!arrow) return;
    // The cosine runs from -1 to 1, so the scale stays between 0.85 and 1.15; one beat takes 2π/3,
    // about 2.1 seconds.
    const float s = 1.f + 0.15f * static_cast<float>(std::cos(3.0 * engine::Engine::current().time().time()));
    arrow->rect().scale = {s, s};
}

void E::action(const engine::PointerEvent* data) {
    ABCDEFG::action(data);
    const DispatchStyle style{TAG, "action", true};
    if (engine::Node* obj = hitObject(data, style)) dispatch(obj, style);
}
