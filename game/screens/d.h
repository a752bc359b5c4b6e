#pragma once
#include "game/screens/abcdefg.h"

// Wall "D": the wall base and the common tap dispatch, nothing more.
class D : public ABCDEFG {
public:
    static constexpr const char* TAG = "D";

    static void bind(engine::ClassBinder<D>& b);

    void OnShowScreen() override {}
    void action(const engine::PointerEvent* data) override;
};
