/*
 * Turns voice orders into SDL_mixer calls through two maps, one caching decoded chunks by clip
 * address and one holding the channel of each voice. Starting a voice releases its old channel,
 * decodes or looks up the clip, picks a channel, sets its volume and records the pairing once the
 * sound has started. The other orders look the voice up there and do nothing when it has no
 * channel.
 */
#include "engine/audio/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <set>

#include "engine/audio/alsa_messages.h"
#include "engine/core/log.h"

namespace engine {

namespace {

int mixer_volume(const VoiceParams& params) {
    if (params.mute) return 0;
    // Clamped before scaling, so 1.5 gives MIX_MAX_VOLUME (128) and 0.5 gives 64.
    float v = params.volume < 0 ? 0 : params.volume > 1 ? 1 : params.volume;
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

}  // namespace

// Each failure undoes the steps that had succeeded before it, since without a backend object no
// destructor will run to do so.
std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open() {
    silence_alsa_messages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_warning(std::string("no audio device, playing silently: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_warning(std::string("cannot open the audio device, playing silently: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    backend->channel_count_ = Mix_AllocateChannels(32);
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Channels must fall silent before their chunks are freed, and chunks must be freed while the
    // mixer is still open.
    Mix_HaltChannel(-1);
    for (auto& [key, decoded] : chunks_) Mix_FreeChunk(decoded.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::chunk_for(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
    const auto& bytes = clip->bytes();
    // The memory stream does not copy the clip's bytes, but decoding finishes within this call;
    // the final 1 makes the mixer close the stream.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) log_error("cannot decode audio clip " + clip->name() + ": " + Mix_GetError());
    // A clip that cannot be decoded is remembered too, so it is reported once.
    chunks_[clip.get()] = Decoded{clip, chunk};
    return chunk;
}

// A channel belongs to its voice until the voice stops or ends, even when
// the mixer finished the sound a little earlier than the source's clock:
// otherwise a late stop could silence another voice's new sound.
int MixerAudioBackend::free_channel() {
    std::set<int> taken;
    for (auto& [voice, channel] : channels_) taken.insert(channel);
    for (int c = 0; c < channel_count_; ++c)
        if (!taken.count(c) && !Mix_Playing(c)) return c;
    // With all 32 channels in use this asks for 64, and channel 32, the first new one, is
    // returned.
    int grown = Mix_AllocateChannels(channel_count_ * 2);
    if (grown <= channel_count_) return -1;
    int first = channel_count_;
    channel_count_ = grown;
    return first;
}

int MixerAudioBackend::channel_of(VoiceId voice) const {
    auto it = channels_.find(voice);
    return it == channels_.end() ? -1 : it->second;
}

void MixerAudioBackend::release(VoiceId voice) {
    int channel = channel_of(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channels_.erase(voice);
}

void MixerAudioBackend::play(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) {
    // Comes before every early return, so a voice given a null or undecodable clip ends up silent
    // instead of keeping its old sound.
    release(voice);
    if (!clip) return;
    Mix_Chunk* chunk = chunk_for(clip);
    if (!chunk) return;
    int channel = free_channel();
    if (channel < 0) {
        log_warning("no free mixer channel for " + clip->name());
        return;
    }
    // A channel keeps the volume of its previous user, so it is set before the sound starts.
    Mix_Volume(channel, mixer_volume(params));
    if (Mix_PlayChannel(channel, chunk, params.loop ? -1 : 0) < 0) {
        log_error("cannot play " + clip->name() + ": " + Mix_GetError());
        return;
    }
    // Reached only after a successful start, so a failed one leaves no channel reserved.
    channels_[voice] = channel;
}

void MixerAudioBackend::pause(VoiceId voice) {
    if (int channel = channel_of(voice); channel >= 0) Mix_Pause(channel);
}

void MixerAudioBackend::unpause(VoiceId voice) {
    if (int channel = channel_of(voice); channel >= 0) Mix_Resume(channel);
}

void MixerAudioBackend::stop(VoiceId voice) { release(voice); }

void MixerAudioBackend::end(VoiceId voice) { release(voice); }

void MixerAudioBackend::change(VoiceId voice, const VoiceParams& params) {
    if (int channel = channel_of(voice); channel >= 0) Mix_Volume(channel, mixer_volume(params));
}

}  // namespace engine
