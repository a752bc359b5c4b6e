#pragma once
#include <functional>

namespace com::tavrin::kelvos {

// The game pause: pausing announces PAUSE_GAME on the audio layer and
// freezes game time; resuming restores game time and announces LIVE_GAME.
class KelvosSystem {
public:
    static void SetGamePauseActive(bool pause);
    static bool IsGamePause() { return isGamePause; }
    // The time scale saved by the pause in force (1 before any pause).
    static float SavedTimeScale() { return timeScale; }

    // Starts the framework's services that live above it (the trackers).
    // Those services install their start-up here; until then it does nothing.
    static void InitAllSystem();
    static void SetAllSystemInitializer(std::function<void()> initializer);

    // Back to the state of a fresh run (tests).
    static void Reset();

private:
    static inline bool isGamePause = false;
    static inline float timeScale = 1;
    static inline std::function<void()> allSystemInitializer;
};

}  // namespace com::tavrin::kelvos
