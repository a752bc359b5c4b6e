#pragma once
#include <cstdint>

namespace com::tavrin::kvguard {

// Turns the count-down into texts, the banner, the label and the refusal.
class PlayGuardPlatform {
public:
    static constexpr int SHOW_COUNT_TIME_POP = 100105;
    static constexpr int DISMISS_COUNT_TIME_POP = 100106;
    static constexpr int CHANGE_COUNT_TIME_POP = 100107;
    static constexpr int DISMISS_COUNT_TIME_POP_SIMPLE = 100108;
    static constexpr int SHOW_DENY_POPUP = 100109;

    // Set by either button of the notice after a server login; the label
    // shows only while it is set.
    static inline bool inGameplay = false;

    static void showCountTimePop(int64_t seconds);
    static void showDenyPopup();
    static void updateCountDownTips(int64_t seconds);
    static void dismissCountTimePop();
    static void dismissCountTimePopSimple();
    static void SetLoginComplete(bool b) { inGameplay = b; }
};

}  // namespace com::tavrin::kvguard
