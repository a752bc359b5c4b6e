/*
 * Tests sound from the clip's bytes up to the playing source. Most tests run a headless engine
 * whose backend writes down each order as an event, so they step frames and then compare the list
 * of events with what the source reports about itself. Other tests cover reading clips from
 * archives, taking the length of a hand-built Ogg stream, and loading clips through callbacks that
 * run on a later frame. The last one runs a windowed engine so that the real mixer does the work.
 * The audio system must be installed on the engine before a source can play.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/log.h"
#include "engine/io/archive_manager.h"
#include "engine/scene/scene_tree.h"
#include "tests/support/test_engine.h"

using engine::Audio;
using engine::AudioClip;
using engine::AudioSource;
using Kind = engine::RecordingAudioBackend::Kind;

namespace {

// Gives each test a headless engine with the "se" archive open and one source on its own node. The
// audio, node and source pointers are borrowed from the engine, which stays alive as a member for
// the whole test.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio = &engine::install_audio(*eng);
        ASSERT_NE(audio->recording(), nullptr) << "a headless engine records its sound";
        ASSERT_TRUE(eng->archives().open("se"));
        node = eng->tree().create_node("Sound");
        source = node->add_component<AudioSource>();
    }

    std::shared_ptr<const AudioClip> clip(const std::string& name) {
        auto c = AudioClip::load(eng->archives(), "se", name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    engine::RecordingAudioBackend& rec() { return *audio->recording(); }

    // Reduces the recorded events to their kinds in the order they were sent, so a test can
    // compare a whole sequence and catch an extra order as well as a missing one.
    std::vector<Kind> kinds() const {
        std::vector<Kind> out;
        for (auto& e : audio->recording()->events()) out.push_back(e.kind);
        return out;
    }

    testing_support::TestEngine eng{"audio"};
    Audio* audio = nullptr;
    engine::Node* node = nullptr;
    AudioSource* source = nullptr;
};

}  // namespace

TEST_F(AudioSourceTest, PlayPauseUnpauseStopAreRecordedAndPausedIsNotPlaying) {
    source->set_clip(clip("airplane"));  // long enough to outlast the test
    // Moves the frame counter to 1 before the first order, which is the frame the play event is
    // later checked against.
    eng.frames(1);

    source->play();
    EXPECT_TRUE(source->is_playing());
    eng.frames(3);
    double at_pause = source->time();
    EXPECT_GT(at_pause, 0);

    source->pause();
    EXPECT_FALSE(source->is_playing());
    EXPECT_EQ(source->state(), AudioSource::State::Paused);
    eng.frames(10);
    EXPECT_DOUBLE_EQ(source->time(), at_pause) << "the clock holds while paused";

    source->unpause();
    EXPECT_TRUE(source->is_playing());
    eng.frames(2);
    EXPECT_GT(source->time(), at_pause);

    source->stop();
    EXPECT_FALSE(source->is_playing());
    EXPECT_EQ(source->time(), 0);

    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Play, Kind::Pause, Kind::Unpause, Kind::Stop}));
    const auto& events = rec().events();
    EXPECT_EQ(events[0].clip, "airplane");
    // The frame numbers add up from the steps above: play at 1, pause after 3 more at 4, unpause
    // after 10 more at 14.
    EXPECT_EQ(events[0].frame, 1);
    EXPECT_EQ(events[1].frame, 4);
    EXPECT_EQ(events[2].frame, 14);
    // A stopped source leaves no voice behind in the backend, not even a silent one.
    EXPECT_TRUE(rec().voices().empty());
}

TEST_F(AudioSourceTest, OrdersThatChangeNothingAreNotSent) {
    source->set_clip(clip("airplane"));
    // None of these three orders fits the state the source is in, so none reaches the backend.
    source->pause();    // not playing
    source->unpause();  // not paused
    source->stop();     // already stopped
    source->play();
    source->play();  // restarts from the beginning
    source->unpause();
    // The second play is sent again without a stop between the two, and the unpause of a source
    // that is already playing adds nothing.
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Play, Kind::Play}));
}

TEST_F(AudioSourceTest, VolumePitchLoopAndMuteAreRecorded) {
    source->set_clip(clip("airplane"));
    // Set before play, these values are kept in the source and travel with the play event, so no
    // change event comes before it.
    source->set_volume(0.2f);
    source->set_pitch(1.5f);
    source->set_loop(true);
    EXPECT_TRUE(rec().events().empty()) << "settings of a silent source are sent with its play";

    source->play();
    auto play = rec().events().back();
    EXPECT_EQ(play.kind, Kind::Play);
    EXPECT_FLOAT_EQ(play.params.volume, 0.2f);
    EXPECT_FLOAT_EQ(play.params.pitch, 1.5f);
    EXPECT_TRUE(play.params.loop);
    EXPECT_FALSE(play.params.mute);

    // 3 is above the range and arrives as 1. Volume and mute are each sent at once because the
    // source is now playing, which makes the two change events counted below.
    source->set_volume(3.f);  // clamped
    source->set_mute(true);
    // The backend's table of voices is keyed by the number the source holds for its current voice.
    auto& voice = rec().voices().at(source->voice());
    EXPECT_FLOAT_EQ(voice.params.volume, 1.f);
    EXPECT_TRUE(voice.params.mute);
    EXPECT_EQ(rec().events(Kind::Change).size(), 2u);
    EXPECT_TRUE(source->is_playing()) << "a muted source goes on playing";
}

TEST_F(AudioSourceTest, ClipEndsAtItsLengthUnlessItLoops) {
    auto tap = clip("serif_tap");
    // These bounds keep the frame counts below meaningful: long enough to last several frames,
    // short enough to finish quickly.
    ASSERT_GT(tap->length(), 0.05);
    ASSERT_LT(tap->length(), 0.2);
    // The first frame count at which the clip is over, at 60 frames a second. A clip of 0.11 s
    // gives 6.6, cut to 6, plus 1 = 7: after 6 frames (0.1 s) it still plays, after 7 (about 0.117
    // s) it has ended.
    int frames_long = static_cast<int>(tap->length() * 60) + 1;

    source->set_clip(tap);
    source->play();
    eng.frames(frames_long - 1);
    EXPECT_TRUE(source->is_playing());
    eng.frames(1);
    EXPECT_FALSE(source->is_playing());
    // A clip that runs out is recorded as End, which keeps it apart from a Stop ordered by the
    // program.
    EXPECT_EQ(rec().events().back().kind, Kind::End);

    // Twice the pitch, half the time.
    source->set_pitch(2);
    source->play();
    // Half the frames, rounded up, and one to spare. With 7 frames this steps (7 + 1) / 2 + 1 = 5,
    // while a clip of 0.11 s at double pitch needs only 3.3.
    eng.frames((frames_long + 1) / 2 + 1);
    EXPECT_FALSE(source->is_playing());

    source->set_pitch(1);
    source->set_loop(true);
    source->play();
    // Three times the clip's length: the position wraps back below the length, and no End is
    // recorded, so the last event is still the play.
    eng.frames(frames_long * 3);
    EXPECT_TRUE(source->is_playing());
    EXPECT_LT(source->time(), tap->length());
    EXPECT_EQ(rec().events().back().kind, Kind::Play);
}

TEST_F(AudioSourceTest, SoundRunsOnUnscaledTime) {
    source->set_clip(clip("serif_tap"));
    // With game time standing still, 30 frames are still half a second of real time, well beyond
    // this clip's length, so the sound runs out.
    eng->time().set_time_scale(0);
    source->play();
    eng.frames(30);
    EXPECT_FALSE(source->is_playing());
}

TEST_F(AudioSourceTest, AnotherClipStopsWhatPlays) {
    // Kept in a variable so that the second set_clip gets the very same object and leaves the
    // playing sound alone.
    auto airplane = clip("airplane");
    source->set_clip(airplane);
    source->play();
    source->set_clip(airplane);  // the same clip: nothing happens
    EXPECT_TRUE(source->is_playing());
    source->set_clip(clip("kinko_open"));
    EXPECT_FALSE(source->is_playing());
    EXPECT_EQ(source->clip_name(), "kinko_open");
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Play, Kind::Stop}));
}

TEST_F(AudioSourceTest, InactiveOrClipLessSourceDoesNotPlay) {
    engine::LogCapture log;
    // No clip has been set yet. The call is refused with a warning and records no event.
    source->play();
    EXPECT_FALSE(source->is_playing());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "without a clip"));

    source->set_clip(clip("airplane"));
    source->play();
    node->set_active(false);
    EXPECT_FALSE(source->is_playing()) << "deactivating stops the sound";
    source->play();
    EXPECT_FALSE(source->is_playing());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "inactive"));
    // One play and the stop from deactivating the node. The refused plays before and after leave
    // no trace in the backend.
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Play, Kind::Stop}));
}

TEST_F(AudioSourceTest, DestroyedSourceStopsItsVoice) {
    source->set_clip(clip("airplane"));
    source->play();
    // The source goes with its node, so from here on the test asks the backend alone and no longer
    // touches the source pointer.
    node->destroy();
    eng.frames(1);
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Play, Kind::Stop}));
    EXPECT_TRUE(rec().voices().empty());
}

TEST(AudioClipTest, ArchivesHoldEveryClipTheGameAsksFor) {
    testing_support::TestEngine eng{"clips"};
    struct Case {
        const char* archive;
        std::vector<std::string> clips;
    };
    for (const auto& [archive, names] :
         {Case{"bgm", {"mainbgm", "mainbgm2"}},
          Case{"se", {"airplane", "decision28", "entrance_open", "hako_open", "hako_open2", "keyboard1", "kinko_open",
                      "pura_btn", "serif_tap", "woodlock"}}}) {
        ASSERT_TRUE(eng->archives().open(archive));
        std::vector<std::string> found;
        for (auto& c : AudioClip::load_all(eng->archives(), archive)) {
            found.push_back(c->name());
            EXPECT_EQ(c->format(), AudioClip::Format::Wav);
            EXPECT_EQ(c->frequency(), 22050);
            EXPECT_EQ(c->channels(), 1);
            EXPECT_GT(c->length(), 0.03) << c->name();
        }
        // Compares order as well as content: load_all has to return the clips in the order listed
        // above, with no extra ones.
        EXPECT_EQ(found, names) << archive;
    }
    auto music = AudioClip::load(eng->archives(), "bgm", "mainbgm");
    ASSERT_NE(music, nullptr);
    EXPECT_GT(music->length(), 3) << "a music loop lasts a few seconds";
}

TEST(AudioClipTest, BadBytesAreRefusedWithALogLine) {
    engine::LogCapture log;
    // A RIFF tag followed by three bytes is too short to be a sound. Bad or empty data gives a
    // null clip, not an exception, so callers must check the pointer.
    EXPECT_EQ(AudioClip::from_bytes("broken", {'R', 'I', 'F', 'F', 1, 2, 3}), nullptr);
    EXPECT_EQ(AudioClip::from_bytes("empty", {}), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "broken"));
    // The clip name drops the folder and the extension, whose case does not matter. A member that
    // is not a sound gives an empty name.
    EXPECT_EQ(engine::clip_name_of_member("music/Theme.OGG"), "Theme");
    EXPECT_EQ(engine::clip_name_of_member("sprites.txt"), "");
}

// An Ogg Vorbis stream's length comes from its headers: the rate from the
// identification packet, the frame count from the last page's granule.
TEST(AudioClipTest, OggLengthFromItsPages) {
    // Builds one Ogg page by hand, with the granule position stored lowest byte first. The body
    // goes in as a single segment whose size is written in one byte, so it has to stay below 255
    // bytes. The checksum is left at zero, and the clip is accepted all the same.
    auto page = [](uint64_t granule, const std::string& body) {
        std::vector<uint8_t> p = {'O', 'g', 'g', 'S', 0, 0};
        for (int i = 0; i < 8; ++i) p.push_back(static_cast<uint8_t>(granule >> (8 * i)));
        p.insert(p.end(), 12, 0);  // serial, sequence, checksum
        p.push_back(1);            // one segment
        p.push_back(static_cast<uint8_t>(body.size()));
        p.insert(p.end(), body.begin(), body.end());
        return p;
    };
    std::string id("\x01vorbis", 7);
    // The explicit lengths matter, since the zero bytes would otherwise cut the strings short.
    // After the version come two channels and then the rate, lowest byte first: 0x44 and 0xAC make
    // 0xAC44 = 44100.
    id += std::string("\0\0\0\0", 4) + std::string(1, '\x02') + std::string("\x44\xac\0\0", 4) + std::string(19, '\0');
    std::vector<uint8_t> bytes = page(0, id);
    auto middle = page(~uint64_t{0}, "audio");  // a page on which no packet ends
    // 44100 * 3 / 2 = 66150 frames, which at 44100 a second is the 1.5 s expected below.
    auto last = page(44100 * 3 / 2, "audio");
    bytes.insert(bytes.end(), last.begin(), last.end());
    // The page without a granule goes in at the very end, so the reader must pass over it and take
    // the frame count from the page before.
    bytes.insert(bytes.end(), middle.begin(), middle.end());

    auto clip = AudioClip::from_bytes("ogg", bytes);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->format(), AudioClip::Format::Ogg);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_DOUBLE_EQ(clip->length(), 1.5);
}

TEST(AudioLoadTest, ClipsLoadAsynchronouslyOnTheMainThread) {
    testing_support::TestEngine eng{"audio-load"};
    Audio& audio = engine::install_audio(*eng);
    engine::LogCapture log;

    std::shared_ptr<const AudioClip> keyboard, missing;
    bool keyboard_done = false, missing_done = false;
    // The callbacks write to locals by reference, so those variables must live until the frame
    // that runs them. The test opens no archive itself before asking.
    audio.load_clip_async("se", "keyboard1", [&](auto c) { keyboard = c, keyboard_done = true; });
    audio.load_clip_async("se", "no_such_clip", [&](auto c) { missing = c, missing_done = true; });
    bool archive_ok = false;
    std::vector<std::string> music;
    audio.load_archive_async("bgm", [&](bool ok, auto clips) {
        archive_ok = ok;
        for (auto& c : clips) music.push_back(c->name());
    });
    // Starts as true so that the false seen later can only have been written by the callback.
    bool broken_done = false, broken_ok = true;
    audio.load_archive_async("no_such_archive", [&](bool ok, auto) { broken_done = true, broken_ok = ok; });
    EXPECT_FALSE(keyboard_done || missing_done || archive_ok || broken_done) << "never inside the call";

    eng.frames(1);
    ASSERT_TRUE(keyboard_done && missing_done && broken_done);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->name(), "keyboard1");
    EXPECT_EQ(missing, nullptr);
    // A missing clip still gets its callback, with a null pointer, and leaves an error in the log.
    // A caller that waits for the callback is not left hanging.
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no_such_clip"));
    EXPECT_TRUE(archive_ok);
    EXPECT_EQ(music, (std::vector<std::string>{"mainbgm", "mainbgm2"}));
    EXPECT_FALSE(broken_ok);

    // One clip object per member, whichever way it was asked for.
    std::shared_ptr<const AudioClip> again;
    audio.load_clip_async("bgm", "mainbgm", [&](auto c) { again = c; });
    eng.frames(1);
    // Compares the pointers, not the contents: a clip that was already loaded is handed out again.
    EXPECT_EQ(again, audio.find_clip("bgm", "mainbgm"));
    EXPECT_NE(again, nullptr);
}

// A windowed engine plays through the mixer. SDL's dummy driver stands in
// for a sound card, so the clips are really decoded and mixed.
TEST(AudioMixerTest, WindowedEngineDecodesAndMixesTheClips) {
    // Must be set before the audio is installed, because the driver is chosen when the device
    // opens. It is reset right after that so later tests do not inherit it.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    testing_support::TempDir data{"mixer"};
    engine::EngineOptions options;
    options.paths.app_dir = testing_support::app_dir();
    options.paths.data_root = data.path();
    options.headless = false;
    // Declared after the temporary folder, so the engine is destroyed first and its data folder is
    // still there while it shuts down.
    engine::Engine eng(options);
    engine::LogCapture log;
    Audio& audio = engine::install_audio(eng);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
    ASSERT_EQ(audio.recording(), nullptr) << "the mixer opened";

    std::vector<AudioSource*> sources;
    auto* node = eng.tree().create_node("Sound");
    audio.load_archive_async("se", [&](bool ok, auto clips) {
        // A failed ASSERT leaves only this callback, not the test. The count of sources checked
        // after the frames catches a callback that gave up early or never ran.
        ASSERT_TRUE(ok);
        for (auto& clip : clips) {
            auto* s = node->add_component<AudioSource>();
            s->set_clip(clip);
            s->set_volume(0.5f);
            s->play();
            sources.push_back(s);
        }
    });
    eng.step_frames(2);
    ASSERT_EQ(sources.size(), 10u);
    // Pause, unpause, loop and stop go to voices that are really playing in the mixer, and none of
    // them may log a warning during the frames that follow.
    sources[0]->pause();
    sources[0]->unpause();
    sources[1]->set_loop(true);
    sources[2]->stop();
    eng.step_frames(240);
    EXPECT_EQ(log.count_at_least(engine::LogLevel::Warning), 0u);
    EXPECT_TRUE(sources[1]->is_playing());
}
