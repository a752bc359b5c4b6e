#pragma once
#include "game/screens/abcdefg.h"

// Wall "C": the wall base and the common tap dispatch, nothing more.
class C : public ABCDEFG {
public:
    static constexpr const char* TAG = "C";

    static void bind(engine::ClassBinder<C>& b);

    void OnShowScreen() override {}
    void action(const engine::PointerEvent* data) override;
};
