#pragma once
#include "game/screens/abcdefg.h"

// Wall "E": the villa's entrance hall. Its "exit" button exchanges the wall
// sets, and the arrow on it pulses.
class E : public ABCDEFG {
public:
    static constexpr const char* TAG = "E";

    static void bind(engine::ClassBinder<E>& b);

    void start() override;
    void update() override;

    void OnShowScreen() override {}
    void action(const engine::PointerEvent* data) override;
};
