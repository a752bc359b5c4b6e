/*
 * Picks the sound back-end, hands out shared clips and moves the clocks of playing sources. A load
 * request opens the archive first, then builds or looks up the clip in the completion callback. A
 * source registers through track when it starts, pre_update advances it each frame, and it leaves
 * the list once stopped or destroyed. The list holds weak references, so it does not keep sources
 * alive.
 */
#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/io/archive_manager.h"

namespace engine {

Audio::Audio(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {
    // backend() dereferences this pointer unchecked, so a null argument is replaced here.
    if (!backend_) backend_ = std::make_unique<RecordingAudioBackend>();
}

Audio::~Audio() { *alive_ = false; }

Audio& Audio::instance() { return install_audio(Engine::current()); }

RecordingAudioBackend* Audio::recording() { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }

std::shared_ptr<const AudioClip> Audio::find_clip(const std::string& archive, const std::string& name) const {
    auto it = clips_.find({archive, name});
    return it == clips_.end() ? nullptr : it->second;
}

// One clip object per archive member, shared by every request for it.
std::shared_ptr<const AudioClip> Audio::cached(const std::string& archive, const std::string& name) {
    if (auto clip = find_clip(archive, name)) return clip;
    auto clip = AudioClip::load(engine_.archives(), archive, name);
    // A failed load is not stored, so a later request tries again.
    if (clip) clips_[{archive, name}] = clip;
    return clip;
}

void Audio::load_clip_async(const std::string& archive, const std::string& name, ClipDone done) {
    std::weak_ptr<bool> alive = alive_;
    engine_.archives().open_async(archive, [this, alive, archive, name, done = std::move(done)](bool ok) {
        // The archive may finish opening after this object is gone, so the captured this must not
        // be touched before the check. In that case done is not called.
        if (alive.expired()) return;
        std::shared_ptr<const AudioClip> clip = ok ? cached(archive, name) : nullptr;
        if (done) done(std::move(clip));
    });
}

void Audio::load_archive_async(const std::string& archive, ArchiveDone done) {
    std::weak_ptr<bool> alive = alive_;
    engine_.archives().open_async(archive, [this, alive, archive, done = std::move(done)](bool ok) {
        if (alive.expired()) return;
        std::vector<std::shared_ptr<const AudioClip>> clips;
        if (ok) {
            for (auto& clip : AudioClip::load_all(engine_.archives(), archive)) {
                auto& slot = clips_[{archive, clip->name()}];
                // A clip loaded earlier wins over the fresh one, so its holders go on sharing one
                // object. Members with the same clip name, such as a.wav and a.ogg, also end up as
                // one object listed twice.
                if (!slot) slot = clip;
                clips.push_back(slot);
            }
        }
        if (done) done(ok, std::move(clips));
    });
}

void Audio::track(AudioSource* source) {
    // Playing again while tracked must not add a second entry, or the clock would advance twice
    // per frame.
    for (auto& s : sources_)
        if (s.get() == source) return;
    sources_.emplace_back(source);
}

// The clocks move on unscaled time: sound does not slow down with the game.
void Audio::pre_update() {
    double dt = engine_.time().unscaled_delta_time();
    // A copy, in a buffer kept from frame to frame: advancing may start or
    // stop sources.
    advancing_.assign(sources_.begin(), sources_.end());
    for (auto& weak : advancing_)
        if (AudioSource* source = weak.get())
            guarded_lazy([] { return std::string("AudioSource.advance"); }, [&] { source->advance(dt); });
    advancing_.clear();
    // Paused sources stay listed, since unpause does not call track; a stopped one comes back
    // through play.
    std::erase_if(sources_, [](const Weak<AudioSource>& s) {
        AudioSource* source = s.get();
        return !source || source->state() == AudioSource::State::Stopped;
    });
}

void Audio::scene_unloaded() {
    std::erase_if(sources_, [](const Weak<AudioSource>& s) { return !s.get(); });
}

Audio& install_audio(Engine& engine) {
    // A repeated call returns the installed system and leaves its back-end alone.
    if (Audio* existing = engine.system<Audio>()) return *existing;
    std::unique_ptr<AudioBackend> backend;
    if (!engine.options().headless) backend = MixerAudioBackend::open();
    if (!backend) backend = std::make_unique<RecordingAudioBackend>();
    return engine.add_system(std::make_unique<Audio>(engine, std::move(backend)));
}

}  // namespace engine
