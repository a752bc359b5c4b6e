#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/engine.h"

namespace engine {

class AudioSource;
class RecordingAudioBackend;

// The engine's sound: owns the back-end, runs the audio sources' clocks and
// loads clips from the asset archives. Loads complete on the main thread,
// from the frame loop, never inside the call that asked for them.
class Audio : public System {
public:
    using ClipDone = std::function<void(std::shared_ptr<const AudioClip>)>;
    using ArchiveDone = std::function<void(bool ok, std::vector<std::shared_ptr<const AudioClip>>)>;

    Audio(Engine& engine, std::unique_ptr<AudioBackend> backend);
    ~Audio() override;

    // The current engine's audio, installed on first use (see install_audio).
    static Audio& instance();

    AudioBackend& backend() { return *backend_; }
    // The recording back-end, when that is the one in use.
    RecordingAudioBackend* recording();

    // The clip `name` of `archive` (opened when it is not); nullptr after a
    // logged error when there is no such clip.
    void load_clip_async(const std::string& archive, const std::string& name, ClipDone done);
    // Every clip of `archive`, in member order; ok is false when the archive
    // cannot be opened.
    void load_archive_async(const std::string& archive, ArchiveDone done);
    // A clip loaded before, or nullptr.
    std::shared_ptr<const AudioClip> find_clip(const std::string& archive, const std::string& name) const;

    // Called by a source that starts playing: its clock runs from now on.
    void track(AudioSource* source);

    void pre_update() override;
    void scene_unloaded() override;

private:
    std::shared_ptr<const AudioClip> cached(const std::string& archive, const std::string& name);

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Weak<AudioSource>> sources_;
    std::vector<Weak<AudioSource>> advancing_;  // this frame's copy of sources_
    std::map<std::pair<std::string, std::string>, std::shared_ptr<const AudioClip>> clips_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Adds the Audio system: the recording back-end for a headless engine, the
// SDL2_mixer one otherwise (the recording one when no device opens).
Audio& install_audio(Engine& engine);

}  // namespace engine
