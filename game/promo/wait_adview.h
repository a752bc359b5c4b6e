#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

// The wait view every interstitial trigger opens: once armed it shows for two
// seconds, then asks for an interstitial and hides itself.
class WaitAdview : public engine::Component {
public:
    static constexpr double WaitSeconds = 2.0;

    static void bind(engine::ClassBinder<WaitAdview>& b);

    void StartPauseAds();

    void start() override;
    void update() override;

    float addTime = 0;
    bool isadtime = false;
};
