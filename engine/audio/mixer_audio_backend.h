#pragma once
#include <map>
#include <memory>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace engine {

// Plays the voices through SDL2_mixer, one mixer channel per playing voice.
// Pitch is not applied (the mixer has no resampling per channel); the
// sources' clocks still honour it.
class MixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; nullptr (and a log line) when there is none.
    static std::unique_ptr<MixerAudioBackend> open();
    ~MixerAudioBackend() override;

    void play(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) override;
    void pause(VoiceId voice) override;
    void unpause(VoiceId voice) override;
    void stop(VoiceId voice) override;
    void end(VoiceId voice) override;
    void change(VoiceId voice, const VoiceParams& params) override;

private:
    MixerAudioBackend() = default;
    Mix_Chunk* chunk_for(const std::shared_ptr<const AudioClip>& clip);
    int free_channel();
    int channel_of(VoiceId voice) const;
    void release(VoiceId voice);

    struct Decoded {
        std::shared_ptr<const AudioClip> clip;  // keeps the key's address unique
        Mix_Chunk* chunk = nullptr;
    };
    std::map<const AudioClip*, Decoded> chunks_;
    std::map<VoiceId, int> channels_;
    int channel_count_ = 0;
};

}  // namespace engine
