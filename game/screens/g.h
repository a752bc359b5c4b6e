#pragma once
#include "game/screens/abcdefg.h"

// Wall "G": shows only one arrow when it comes into view.
class G : public ABCDEFG {
public:
    static constexpr const char* TAG = "G";

    static void bind(engine::ClassBinder<G>& b);

    void OnShowScreen() override;
    void action(const engine::PointerEvent* data) override;
};
