/*
 * Keeps the playback state and clock of one sound source and reports each change to the back-end
 * under the source's own voice. play starts the clip and registers with Audio, whose frame update
 * calls advance until the clip ends or the source is stopped. State changes happen here first and
 * the back-end is told afterwards, so the source's state does not depend on a back-end being
 * there.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/engine.h"

namespace engine {

namespace {

// Counts up for each new source and is not reused, so two sources do not share a voice.
VoiceId next_voice = 1;

// Unlike Audio::instance, this does not install the system; it gives null without an engine or its
// Audio.
Audio* audio_system() { return Engine::has_current() ? Engine::current().system<Audio>() : nullptr; }

AudioBackend* backend() {
    Audio* audio = audio_system();
    return audio ? &audio->backend() : nullptr;
}

}  // namespace

AudioSource::AudioSource() : voice_(next_voice++) {}

AudioSource::~AudioSource() {
    // A source removed without its destroy step (the tree torn down with the
    // engine) still releases its voice.
    if (state_ != State::Stopped)
        if (AudioBackend* b = backend()) b->stop(voice_);
}

void AudioSource::bind(ClassBinder<AudioSource>& b) {
    b.field("loop", &AudioSource::loop_)
        .field("volume", &AudioSource::volume_)
        .field("pitch", &AudioSource::pitch_)
        .field("mute", &AudioSource::mute_)
        .method("Play", &AudioSource::play)
        .method("Pause", &AudioSource::pause)
        .method("UnPause", &AudioSource::unpause)
        .method("Stop", &AudioSource::stop)
        .property("isPlaying", &AudioSource::is_playing)
        .property("clipName", &AudioSource::clip_name)
        .property("time", &AudioSource::time);
}

VoiceParams AudioSource::params() const {
    // volume_ is also bound as a raw field, so a value that bypassed set_volume may be out of
    // range.
    return VoiceParams{std::clamp(volume_, 0.f, 1.f), pitch_, loop_, mute_};
}

std::string AudioSource::clip_name() const { return clip_ ? clip_->name() : std::string(); }

void AudioSource::set_clip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    // Stopping before the swap ends the old clip on the voice; the new one waits for play.
    stop();
    clip_ = std::move(clip);
}

void AudioSource::set_loop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    changed();
}

void AudioSource::set_volume(float volume) {
    volume = std::clamp(volume, 0.f, 1.f);
    if (volume == volume_) return;
    volume_ = volume;
    changed();
}

void AudioSource::set_pitch(float pitch) {
    if (pitch == pitch_) return;
    pitch_ = pitch;
    changed();
}

void AudioSource::set_mute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    changed();
}

void AudioSource::changed() {
    // A stopped voice needs no update, since play passes the current parameters.
    if (state_ == State::Stopped) return;
    if (AudioBackend* b = backend()) b->change(voice_, params());
}

void AudioSource::play() {
    if (!clip_) {
        log_warning("AudioSource on " + node().name() + ": play without a clip");
        return;
    }
    if (!is_active_and_enabled()) {
        log_warning("AudioSource on " + node().name() + ": cannot play " + clip_->name() +
                    " while the source is inactive");
        return;
    }
    // Playing again while already playing or paused restarts the clip from zero.
    state_ = State::Playing;
    position_ = 0;
    started_frame_ = Engine::current().time().frame_count();
    if (Audio* audio = audio_system()) {
        audio->track(this);
        audio->backend().play(voice_, clip_, params());
    }
}

void AudioSource::pause() {
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    if (AudioBackend* b = backend()) b->pause(voice_);
}

void AudioSource::unpause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    if (AudioBackend* b = backend()) b->unpause(voice_);
}

void AudioSource::stop() {
    if (state_ == State::Stopped) return;
    state_ = State::Stopped;
    position_ = 0;
    if (AudioBackend* b = backend()) b->stop(voice_);
}

void AudioSource::advance(double dt) {
    // A zero or negative pitch holds the clock still, and the source stays Playing.
    if (state_ != State::Playing || !clip_ || pitch_ <= 0) return;
    // A start from a load completion comes before the clocks move in its frame.
    if (Engine::current().time().frame_count() == started_frame_) return;
    position_ += dt * pitch_;
    double length = clip_->length();
    if (position_ < length) return;
    if (loop_ && length > 0) {
        // Keeps the overshoot so that loops do not drift: a 2 second clip at 1.9 advanced by 0.25
        // goes to 2.15 and wraps to 0.15.
        position_ = std::fmod(position_, length);
        return;
    }
    state_ = State::Stopped;
    position_ = 0;
    // The clip ran out by itself, which the back-end hears as end, not stop.
    if (AudioBackend* b = backend()) b->end(voice_);
}

// Disabling also rewinds, so enabling again does not resume. A later on_destroy finds the source
// stopped and sends nothing more.
void AudioSource::on_disable() { stop(); }

void AudioSource::on_destroy() { stop(); }

}  // namespace engine
