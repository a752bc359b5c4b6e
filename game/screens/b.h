#pragma once
#include "game/screens/abcdefg.h"

// Wall "B": the wall base and the common tap dispatch, nothing more.
class B : public ABCDEFG {
public:
    static constexpr const char* TAG = "B";

    static void bind(engine::ClassBinder<B>& b);

    void OnShowScreen() override {}
    void action(const engine::PointerEvent* data) override;
};
