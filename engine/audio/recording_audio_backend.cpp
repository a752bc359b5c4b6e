/*
 * Turns each playback order into an Event and keeps a table of the voices in play, so that a run
 * can be inspected without sound. The orders share record(), which copies clip name and parameters
 * from that table, so whether a method touches its entry before or after that call decides what
 * the event shows. The queries scan the events in arrival order and return copies.
 */
#include "engine/audio/recording_audio_backend.h"

#include "engine/engine.h"

namespace engine {

const char* to_string(RecordingAudioBackend::Kind kind) {
    switch (kind) {
        case RecordingAudioBackend::Kind::Play: return "play";
        case RecordingAudioBackend::Kind::Pause: return "pause";
        case RecordingAudioBackend::Kind::Unpause: return "unpause";
        case RecordingAudioBackend::Kind::Stop: return "stop";
        case RecordingAudioBackend::Kind::End: return "end";
        case RecordingAudioBackend::Kind::Change: return "change";
    }
    return "?";
}

void RecordingAudioBackend::record(Kind kind, VoiceId voice) {
    Event e{kind, voice, {}, {}, 0, 0};
    if (auto it = voices_.find(voice); it != voices_.end()) {
        e.clip = it->second.clip;
        e.params = it->second.params;
    }
    // Without a current engine the frame and the time stay 0.
    if (Engine::has_current()) {
        e.frame = Engine::current().time().frame_count();
        e.time = Engine::current().time().unscaled_time();
    }
    events_.push_back(std::move(e));
}

void RecordingAudioBackend::play(VoiceId voice, const std::shared_ptr<const AudioClip>& clip,
                                 const VoiceParams& params) {
    // Replaces what the voice held, so a paused voice that is played again no longer counts as
    // paused. Without a clip the name is empty.
    voices_[voice] = Voice{clip ? clip->name() : std::string(), params, false};
    record(Kind::Play, voice);
}

void RecordingAudioBackend::pause(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = true;
    record(Kind::Pause, voice);
}

void RecordingAudioBackend::unpause(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
    record(Kind::Unpause, voice);
}

void RecordingAudioBackend::stop(VoiceId voice) {
    // Recorded before the erase, or the event would lose its clip name and parameters.
    record(Kind::Stop, voice);
    voices_.erase(voice);
}

void RecordingAudioBackend::end(VoiceId voice) {
    record(Kind::End, voice);
    voices_.erase(voice);
}

void RecordingAudioBackend::change(VoiceId voice, const VoiceParams& params) {
    // Updated first, so the event shows the new parameters; an unknown voice still gets an event,
    // but no entry.
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
    record(Kind::Change, voice);
}

std::vector<RecordingAudioBackend::Event> RecordingAudioBackend::events(Kind kind) const {
    std::vector<Event> out;
    for (const Event& e : events_)
        if (e.kind == kind) out.push_back(e);
    return out;
}

std::vector<RecordingAudioBackend::Event> RecordingAudioBackend::events_of(const std::string& clip) const {
    std::vector<Event> out;
    for (const Event& e : events_)
        if (e.clip == clip) out.push_back(e);
    return out;
}

std::vector<std::string> RecordingAudioBackend::played() const {
    std::vector<std::string> out;
    // A clip started twice is listed twice.
    for (const Event& e : events_)
        if (e.kind == Kind::Play) out.push_back(e.clip);
    return out;
}

}  // namespace engine
