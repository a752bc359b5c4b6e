/*
 * Mutes a list of audio sources during a game pause by setting their pitch to 0, and sets it to 1
 * when the game goes live. Waking subscribes two handlers on the bus's audio layer, which end in
 * the same pitch loop. A registered flag ties subscribing to unsubscribing.
 */
#include "framework/system/sound_pause_components.h"

#include "engine/core/log.h"
#include "framework/events/t_global_events.h"

namespace com::tavrin::kelvos {

using Layer = TEventLayer::LayerEnum;

void SoundPauseComponents::bind(engine::ClassBinder<SoundPauseComponents>& b) {
    b.field("CAudiosources", &SoundPauseComponents::CAudiosources)
        .method("PauseSound", &SoundPauseComponents::PauseSound)
        .method("RevertSound", &SoundPauseComponents::RevertSound);
}

// The bus holds plain handlers: this object must leave it however it goes,
// also when the whole engine ends without destroy notices.
SoundPauseComponents::~SoundPauseComponents() { UnRegisterEvents(); }

void SoundPauseComponents::awake() { RegisterEvents(); }

void SoundPauseComponents::on_destroy() { UnRegisterEvents(); }

void SoundPauseComponents::RegisterEvents() {
    auto& bus = GameEventMgr::Instance();
    bus.Subscribe(TGlobalEvents::PAUSE_GAME, OnEvent(this, &SoundPauseComponents::SEND_GAME_PAUSE), Layer::AUDIO_EVT);
    bus.Subscribe(TGlobalEvents::LIVE_GAME, OnEvent(this, &SoundPauseComponents::SEND_GAME_LIVE), Layer::AUDIO_EVT);
    registered_ = true;
}

void SoundPauseComponents::UnRegisterEvents() {
    // Both on_destroy and the destructor come here, so the second call, or one on an object that
    // never woke, returns before touching the bus.
    if (!registered_) return;
    registered_ = false;
    auto& bus = GameEventMgr::Instance();
    // The handler is built afresh, so event, object, method and layer must stay the same as in
    // RegisterEvents.
    bus.Unsubscribe(TGlobalEvents::PAUSE_GAME, OnEvent(this, &SoundPauseComponents::SEND_GAME_PAUSE), Layer::AUDIO_EVT);
    bus.Unsubscribe(TGlobalEvents::LIVE_GAME, OnEvent(this, &SoundPauseComponents::SEND_GAME_LIVE), Layer::AUDIO_EVT);
}

void SoundPauseComponents::SEND_GAME_PAUSE(int, const EventParams&) {
    engine::log_routine_warning("SoundPauseEvents::SEND_GAME_PAUSE");
    PauseSound();
}

void SoundPauseComponents::SEND_GAME_LIVE(int, const EventParams&) {
    engine::log_routine_warning("SoundPauseEvents::SEND_GAME_LIVE");
    RevertSound();
}

// The pitch is set outright, not counted: after two pauses a single LIVE_GAME is enough.
void SoundPauseComponents::PauseSound() { set_pitch(0); }

// Back to 1, not to the pitch each source had before the pause.
void SoundPauseComponents::RevertSound() { set_pitch(1); }

void SoundPauseComponents::set_pitch(float pitch) {
    // Entries without a live source are skipped.
    for (auto& source : CAudiosources)
        if (engine::AudioSource* live = source.get()) live->set_pitch(pitch);
}

}  // namespace com::tavrin::kelvos
