#pragma once
#include "engine/core/signal.h"
#include "engine/reflect/class_binder.h"
#include "game/flow/singleton.h"

// The banner switch the screens call. Showing asks the ad facade for the
// banner unless the developer's ad switch is on; hiding only logs, so a
// shown banner stays.
class AdBanner : public Singleton<AdBanner> {
public:
    enum class BANNER_RESULT { SUCESS = 0, STOP = 1, FAILED = 2 };
    enum class RECT_BANNER_RESULT { SUCESS = 0, STOP = 1, FAILED = 2 };

    static void bind(engine::ClassBinder<AdBanner>& b);

    void BannerShow();
    void BannerHide();
    void RectBannerShow();
    void RectBannerHide();
    void BannerDisp() {}
    void DestroyBanner() {}
    void DestroyRectBanner() {}

    BANNER_RESULT isBannerComplete = BANNER_RESULT::STOP;
    RECT_BANNER_RESULT isRectBannerComplete = RECT_BANNER_RESULT::STOP;
    // Nothing raises these.
    engine::Signal<AdBanner&, BANNER_RESULT> onBannerHandler;
    engine::Signal<AdBanner&, RECT_BANNER_RESULT> onRectBannerHandler;
};
