#pragma once
#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace engine {

// One audio source's playback as a back-end sees it. Every source has its
// own voice; playing again on a voice replaces what it played.
using VoiceId = uint64_t;

struct VoiceParams {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    friend bool operator==(const VoiceParams&, const VoiceParams&) = default;
};

// Where the audio sources' playback goes. The sources keep the playback
// state and clock themselves (on the engine's unscaled time), so a back-end
// only follows orders: it makes sound, or it records what it was told.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts `clip` from its beginning on `voice`.
    virtual void play(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) = 0;
    virtual void pause(VoiceId voice) = 0;
    virtual void unpause(VoiceId voice) = 0;
    // Stopped by its source.
    virtual void stop(VoiceId voice) = 0;
    // Came to the end of a clip that does not loop.
    virtual void end(VoiceId voice) = 0;
    // Volume, pitch, loop or mute changed while the voice plays or is paused.
    virtual void change(VoiceId voice, const VoiceParams& params) = 0;
};

}  // namespace engine
