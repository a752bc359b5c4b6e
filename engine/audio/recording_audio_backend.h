#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

// The back-end of the headless front-end and the tests: no sound, a record
// of every order with the frame and the time it came in.
class RecordingAudioBackend : public AudioBackend {
public:
    enum class Kind { Play, Pause, Unpause, Stop, End, Change };

    struct Event {
        Kind kind;
        VoiceId voice;
        std::string clip;  // the clip on the voice
        VoiceParams params;
        int64_t frame;
        double time;  // unscaled time since start
    };

    struct Voice {
        std::string clip;
        VoiceParams params;
        bool paused = false;
    };

    void play(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) override;
    void pause(VoiceId voice) override;
    void unpause(VoiceId voice) override;
    void stop(VoiceId voice) override;
    void end(VoiceId voice) override;
    void change(VoiceId voice, const VoiceParams& params) override;

    const std::vector<Event>& events() const { return events_; }
    void clear() { events_.clear(); }
    // Events of one kind, or of one clip.
    std::vector<Event> events(Kind kind) const;
    std::vector<Event> events_of(const std::string& clip) const;
    // Clip names in the order they were started.
    std::vector<std::string> played() const;
    // The voices that currently play or are paused.
    const std::map<VoiceId, Voice>& voices() const { return voices_; }

private:
    void record(Kind kind, VoiceId voice);
    std::vector<Event> events_;
    std::map<VoiceId, Voice> voices_;
};

const char* to_string(RecordingAudioBackend::Kind kind);

}  // namespace engine
