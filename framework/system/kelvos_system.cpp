/*
 * Switches the game between paused and running through static state, so one pause holds for the
 * whole process. On a first pause, listeners hear PAUSE_GAME before time is frozen; on resume they
 * hear LIVE_GAME after it runs again.
 */
#include "framework/system/kelvos_system.h"

#include "engine/engine.h"
#include "framework/events/game_event_mgr.h"
#include "framework/events/t_global_events.h"

namespace com::tavrin::kelvos {

void KelvosSystem::SetGamePauseActive(bool pause) {
    auto& time = engine::Engine::current().time();
    if (pause) {
        bool alreadyPaused = isGamePause;
        isGamePause = true;
        GameEventMgr::Instance().Send(TGlobalEvents::PAUSE_GAME, TEventLayer::LayerEnum::AUDIO_EVT, EventParams{});
        // A second pause must not save the frozen scale of the first, or the
        // resume would leave the game frozen.
        if (!alreadyPaused) timeScale = time.time_scale();
        // With a scale of 0.5, two pauses and one resume save 0.5 once and restore 0.5.
        time.set_time_scale(0);
    } else {
        isGamePause = false;
        time.set_time_scale(timeScale);
        GameEventMgr::Instance().Send(TGlobalEvents::LIVE_GAME, TEventLayer::LayerEnum::AUDIO_EVT, EventParams{});
    }
}

void KelvosSystem::InitAllSystem() {
    if (allSystemInitializer) allSystemInitializer();
}

void KelvosSystem::SetAllSystemInitializer(std::function<void()> initializer) {
    allSystemInitializer = std::move(initializer);
}

// Touches the two pause fields only; the engine's own time scale and the installed initializer
// stay as they are.
void KelvosSystem::Reset() {
    isGamePause = false;
    timeScale = 1;
}

}  // namespace com::tavrin::kelvos
