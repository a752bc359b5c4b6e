/*
 * Declares a component that follows the game's pause events and sets the pitch of its listed audio
 * sources to match. It registers itself on waking, so an owner only has to fill the list.
 */
#pragma once
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "framework/events/game_event_mgr.h"
#include "framework/events/i_game_event_receiver.h"

namespace com::tavrin::kelvos {

// Silences the audio sources assigned to it while the game is paused.
class SoundPauseComponents : public engine::Component, public IGameEventReceiver {
public:
    static void bind(engine::ClassBinder<SoundPauseComponents>& b);
    ~SoundPauseComponents() override;

    void RegisterEvents() override;
    void UnRegisterEvents() override;

    void SEND_GAME_PAUSE(int key, const EventParams& paramList);
    void SEND_GAME_LIVE(int key, const EventParams& paramList);
    // Needs no event: it can be called directly, and bind also exposes it by name.
    void PauseSound();
    void RevertSound();

    void awake() override;
    void on_destroy() override;

    // Weak references, so the list does not keep a source alive.
    std::vector<engine::Weak<engine::AudioSource>> CAudiosources;

private:
    void set_pitch(float pitch);
    // True while the bus holds this object's two handlers.
    bool registered_ = false;
};

}  // namespace com::tavrin::kelvos
