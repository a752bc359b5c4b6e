#pragma once
#include "game/screens/abcdefg.h"

// Wall "F": shows only one arrow when it comes into view.
class F : public ABCDEFG {
public:
    static constexpr const char* TAG = "F";

    static void bind(engine::ClassBinder<F>& b);

    void OnShowScreen() override;
    void action(const engine::PointerEvent* data) override;
};
