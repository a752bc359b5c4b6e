#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class UpwinController;

// The opened restaurant door: a tap enters the restaurant. The first visit
// of an installation may show an interstitial on the way in, when the
// restaurant trigger is on.
class d_store_atari : public engine::Component {
public:
    static void bind(engine::ClassBinder<d_store_atari>& b);

    void start() override;

    void CheckInterAd();

protected:
    engine::Weak<UpwinController> upwinController;

private:
    void showFirstVisitAd();
    void push();

    int isRestranAd = 9;
    engine::Weak<engine::Node> WaitAdView;
    int ads_restrant = 9;
};
