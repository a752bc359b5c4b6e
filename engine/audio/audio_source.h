#pragma once
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

namespace engine {

class Audio;

// Plays one clip at a time. The source keeps its own playback clock on the
// engine's unscaled time (advanced by the Audio system), so whether it plays
// and where it is read the same on every back-end. Not playing while paused.
class AudioSource : public Component {
public:
    enum class State { Stopped, Playing, Paused };

    AudioSource();
    ~AudioSource() override;

    static void bind(ClassBinder<AudioSource>& b);

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Another clip stops what plays.
    void set_clip(std::shared_ptr<const AudioClip> clip);
    // The clip's name, empty without one.
    std::string clip_name() const;

    bool loop() const { return loop_; }
    void set_loop(bool loop);
    float volume() const { return volume_; }
    // Clamped to 0..1.
    void set_volume(float volume);
    float pitch() const { return pitch_; }
    // A pitch of 0 or less holds the clip where it is.
    void set_pitch(float pitch);
    bool mute() const { return mute_; }
    void set_mute(bool mute);
    VoiceParams params() const;

    // From the start of the clip, also when it plays or is paused.
    void play();
    void pause();
    void unpause();
    void stop();

    bool is_playing() const { return state_ == State::Playing; }
    State state() const { return state_; }
    // Seconds into the clip.
    double time() const { return position_; }

    VoiceId voice() const { return voice_; }

    // The Audio system's clock: advances a playing source by `dt` seconds at
    // its pitch, from the frame after the one it started in; a clip that
    // does not loop ends at its length.
    void advance(double dt);

    void on_disable() override;
    void on_destroy() override;

private:
    void changed();

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1;
    float pitch_ = 1;
    bool mute_ = false;
    State state_ = State::Stopped;
    double position_ = 0;
    int64_t started_frame_ = -1;
    VoiceId voice_;
};

}  // namespace engine
