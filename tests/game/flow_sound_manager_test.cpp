/*
 * Tests the sound manager against a recording audio back-end, which notes what was started and in
 * which frame. Effects pass through a request queue that starts at most one a frame on a free
 * source; music has one source of its own and may be asked for before its archive is loaded, in
 * which case the request waits. Pausing holds sources and queue until the frame after the resume.
 * Frames are stepped by hand, so starts and fades can be pinned to exact frames.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/scene/scene_tree.h"
#include "game/flow/sound_manager.h"
#include "tests/support/test_engine.h"

namespace {

using engine::AudioSource;
using Kind = engine::RecordingAudioBackend::Kind;

class SoundManagerTest : public ::testing::Test {
protected:
    // Audio is installed before the manager is fetched. Members are initialised in the order they
    // are declared, not as listed here, so te, audio and sound must keep their order below.
    SoundManagerTest() : audio(engine::install_audio(*te)), sound(*SoundManager::Instance()) {}

    engine::RecordingAudioBackend& rec() { return *audio.recording(); }

    // Start-up plus the two asynchronous archive opens.
    void loadArchives() {
        te.frames(3);
        // A failed ASSERT in a helper returns from the helper alone; the test that called it
        // carries on.
        ASSERT_TRUE(sound.isLoaded("bgm"));
        ASSERT_TRUE(sound.isLoaded("se"));
        rec().clear();
    }

    // Frame numbers at which `clip` was started.
    std::vector<int64_t> startFrames(const std::string& clip) {
        std::vector<int64_t> frames;
        for (auto& e : rec().events(Kind::Play))
            if (e.clip == clip) frames.push_back(e.frame);
        return frames;
    }

    int64_t frame() { return te->time().frame_count(); }

    testing_support::TestEngine te{"sound"};
    engine::Audio& audio;
    SoundManager& sound;
};

TEST_F(SoundManagerTest, IsKeptAndOwnsOneMusicAndFifteenEffectSources) {
    EXPECT_EQ(sound.node().name(), "__SoundManager");
    EXPECT_TRUE(te->tree().kept(&sound.node()));
    EXPECT_EQ(SoundManager::Instance(), &sound);
    EXPECT_EQ(sound.node().get_components<AudioSource>().size(), 16u);
    EXPECT_TRUE(sound.getBgmSource()->loop());
}

TEST_F(SoundManagerTest, ASecondManagerInASceneDestroysItself) {
    engine::Node* other = te->tree().create_node("SoundManager");
    other->add_component<SoundManager>();
    te.frames(1);
    EXPECT_EQ(te->tree().find("SoundManager"), nullptr);
    EXPECT_EQ(SoundManager::Instance(), &sound);
}

TEST_F(SoundManagerTest, TheSameEffectAskedThreeTimesInAFramePlaysOnce) {
    loadArchives();
    for (int i = 0; i < 3; ++i) sound.playSE("keyboard1");
    // A request for a name already waiting is merged, so the queue holds one entry.
    EXPECT_EQ(sound.getSeRequestQueue().size(), 1u);
    te.frames(3);
    EXPECT_EQ(startFrames("keyboard1").size(), 1u);
}

TEST_F(SoundManagerTest, EffectsStartOneAFrameInRequestOrder) {
    loadArchives();
    sound.playSE("keyboard1");
    sound.playSE("serif_tap");
    int64_t asked = frame();
    te.frames(3);
    EXPECT_EQ(startFrames("keyboard1"), std::vector<int64_t>{asked + 1});
    EXPECT_EQ(startFrames("serif_tap"), std::vector<int64_t>{asked + 2});
}

TEST_F(SoundManagerTest, AnEffectNoArchiveHoldsIsDroppedAtTheHeadOfTheQueue) {
    loadArchives();
    sound.playSE("no_such_effect");
    sound.playSE("keyboard1");
    int64_t asked = frame();
    te.frames(3);
    EXPECT_TRUE(sound.getSeRequestQueue().empty());
    // The unknown name still uses up its turn: the good effect starts at asked + 2, where an empty
    // queue would have given asked + 1.
    EXPECT_EQ(startFrames("keyboard1"), std::vector<int64_t>{asked + 2});
    EXPECT_EQ(rec().events(Kind::Play).size(), 1u);
}

TEST_F(SoundManagerTest, ASixteenthSimultaneousEffectIsDropped) {
    loadArchives();
    // "airplane" lasts three seconds: every request of these frames overlaps.
    for (int i = 0; i < 16; ++i) {
        sound.playSE("airplane");
        // A frame passes between requests, as equal names waiting together would be merged.
        // Sixteen frames are about 0.27 s, so no clip has ended and all fifteen channels are taken
        // at the last request.
        te.frames(1);
    }
    EXPECT_EQ(startFrames("airplane").size(), 15u);
    for (int i = 0; i < SoundManager::SE_CHANNEL_NUM; ++i) EXPECT_TRUE(sound.getSeSource(i)->is_playing()) << i;
}

TEST_F(SoundManagerTest, MusicAskedBeforeTheArchiveIsInStartsOnceItIsRegistered) {
    engine::LogCapture log;
    // True means the request was accepted, here to be tried again later; both calls lead to a
    // single start.
    EXPECT_TRUE(sound.playBGM("mainbgm"));
    EXPECT_TRUE(sound.playBGM("mainbgm"));  // a second deferred request
    te.frames(4);
    EXPECT_EQ(startFrames("mainbgm").size(), 1u);
    EXPECT_GE(log.count("_playBGM()"), 1u);
    EXPECT_EQ(sound.getBgmSource()->clip_name(), "mainbgm");
    EXPECT_TRUE(sound.getBgmSource()->is_playing());
    EXPECT_FALSE(sound.playBGM("mainbgm"));  // already on the music source
    te.frames(2);
    EXPECT_EQ(startFrames("mainbgm").size(), 1u);
}

TEST_F(SoundManagerTest, AnotherTrackReplacesTheMusicWithFullVolume) {
    loadArchives();
    ASSERT_TRUE(sound.playBGM("mainbgm"));
    // Lowers the volume of the current track, to show that the next one does not inherit it.
    sound.SetBGMClip(0.5f);
    te.frames(1);
    EXPECT_FLOAT_EQ(sound.getBgmSource()->volume(), 0.5f);
    ASSERT_TRUE(sound.playBGM("mainbgm2"));
    te.frames(1);
    EXPECT_EQ(sound.getBgmSource()->clip_name(), "mainbgm2");
    EXPECT_FLOAT_EQ(sound.getBgmSource()->volume(), 1.f);
    EXPECT_EQ(rec().played(), (std::vector<std::string>{"mainbgm", "mainbgm2"}));
}

TEST_F(SoundManagerTest, MusicNoArchiveHoldsIsRefusedWithOneLineOnceTheArchivesAreIn) {
    engine::LogCapture log;
    EXPECT_TRUE(sound.playBGM("no_such_tune"));  // deferred: the archives are not in yet
    te.frames(10);
    // The count once the deferred request has been given up; if it grew later, the manager would
    // still be retrying.
    size_t retries = log.count("_playBGM()");
    EXPECT_EQ(log.count("no music named \"no_such_tune\""), 1u);
    te.frames(10);
    EXPECT_EQ(log.count("_playBGM()"), retries);  // not retried every frame any more

    // With the archives in, the refusal is immediate: false, one log line and no deferred try.
    EXPECT_FALSE(sound.playBGM("no_such_tune"));
    EXPECT_EQ(log.count("no music named \"no_such_tune\""), 2u);
    te.frames(5);
    EXPECT_EQ(log.count("_playBGM()"), retries);
    EXPECT_FALSE(sound.getBgmSource()->clip());
}

TEST_F(SoundManagerTest, FadeOutLowersTheVolumeLinearlyThenClearsTheClip) {
    loadArchives();
    ASSERT_TRUE(sound.playBGM("mainbgm"));
    te.frames(1);
    sound.stopFadeBGM(1.0);
    // A one-second fade is 60 frames: 15 leave 0.75, 30 leave 0.5 and 59 leave 1/60 with the clip
    // still set. The sixtieth reaches the end and clears it.
    te.frames(15);
    EXPECT_NEAR(sound.getBgmSource()->volume(), 0.75f, 1e-3);
    te.frames(15);
    EXPECT_NEAR(sound.getBgmSource()->volume(), 0.5f, 1e-3);
    te.frames(29);
    EXPECT_NEAR(sound.getBgmSource()->volume(), 1.f / 60, 1e-3);
    EXPECT_TRUE(sound.getBgmSource()->clip());
    te.frames(1);
    EXPECT_FALSE(sound.getBgmSource()->clip());
    EXPECT_FALSE(sound.IsFadeStopping);
}

TEST_F(SoundManagerTest, AnotherTrackDuringAFadeOutEndsTheFadeAtOnce) {
    loadArchives();
    ASSERT_TRUE(sound.playBGM("mainbgm"));
    sound.stopFadeBGM(1.0);
    te.frames(30);
    ASSERT_TRUE(sound.playBGM("mainbgm2"));
    EXPECT_FALSE(sound.IsFadeStopping);
    // These frames run past the old fade's end, where a fade left running would have cleared the
    // new clip.
    te.frames(60);
    EXPECT_EQ(sound.getBgmSource()->clip_name(), "mainbgm2");
    EXPECT_TRUE(sound.getBgmSource()->is_playing());
    EXPECT_FLOAT_EQ(sound.getBgmSource()->volume(), 1.f);
}

TEST_F(SoundManagerTest, FadeInRaisesTheVolumeToTheMusicFactor) {
    loadArchives();
    sound.volumeBGM.vol = 0.2f;
    sound.playFadeBGM("mainbgm", 2.0);
    // 60 of 120 frames reach half of the factor, 0.1; 130 frames are past the end, where the
    // volume must stop at 0.2.
    te.frames(60);
    EXPECT_NEAR(sound.getBgmSource()->volume(), 0.1f, 1e-3);
    te.frames(70);
    EXPECT_FALSE(sound.IsFadePlaying);
    EXPECT_NEAR(sound.getBgmSource()->volume(), 0.2f, 1e-4);
}

TEST_F(SoundManagerTest, AnEffectAskedWhilePausedPlaysAfterTheResume) {
    loadArchives();
    sound.MuteOn();
    sound.playSE("decision28");
    // The request stays queued through the pause instead of being lost.
    te.frames(5);
    EXPECT_TRUE(startFrames("decision28").empty());
    sound.MuteOff();
    int64_t resumed = frame();
    te.frames(2);
    EXPECT_EQ(startFrames("decision28"), std::vector<int64_t>{resumed + 1});
}

TEST_F(SoundManagerTest, APausedEffectKeepsItsSourceWhenANewEffectStarts) {
    loadArchives();
    sound.playSE("airplane");
    te.frames(1);
    AudioSource* first = sound.getSeSource(0);
    ASSERT_EQ(first->clip_name(), "airplane");
    ASSERT_TRUE(first->is_playing());

    sound.MuteOn();
    EXPECT_EQ(first->state(), AudioSource::State::Paused);
    // A paused source is not playing, yet it is not free: taking it would cut off "airplane", so
    // the new effect must go to channel 1.
    sound.playSE("hako_open");
    sound.MuteOff();
    te.frames(1);  // the queue starts "hako_open", then the paused sources resume

    EXPECT_EQ(first->clip_name(), "airplane");
    EXPECT_TRUE(first->is_playing());
    EXPECT_EQ(sound.getSeSource(1)->clip_name(), "hako_open");
    EXPECT_TRUE(sound.getSeSource(1)->is_playing());
    EXPECT_TRUE(rec().events(Kind::Stop).empty());
}

TEST_F(SoundManagerTest, MuteOnPausesWhatPlaysAndMuteOffResumesItAFrameLater) {
    loadArchives();
    ASSERT_TRUE(sound.playBGM("mainbgm"));
    sound.playSE("airplane");
    te.frames(1);
    engine::LogCapture log;
    sound.MuteOn();
    sound.MuteOn();  // already paused: nothing more
    EXPECT_EQ(log.count("SoundManager.中断処理します"), 1u);
    EXPECT_TRUE(log.contains("停止したサウンド数2"));
    EXPECT_EQ(sound.getBgmSource()->state(), AudioSource::State::Paused);
    EXPECT_EQ(sound.getSeSource(0)->state(), AudioSource::State::Paused);

    sound.MuteOff();
    // MuteOff alone resumes nothing yet; the sources start again in the next frame.
    EXPECT_EQ(sound.getBgmSource()->state(), AudioSource::State::Paused);
    te.frames(1);
    EXPECT_TRUE(sound.getBgmSource()->is_playing());
    EXPECT_TRUE(sound.getSeSource(0)->is_playing());
    EXPECT_EQ(log.count("サウンドのネーム__SoundManager"), 2u);
}

TEST_F(SoundManagerTest, MusicStartedWhilePausedWaitsForTheResume) {
    loadArchives();
    sound.MuteOn();
    ASSERT_TRUE(sound.playBGM("mainbgm"));
    // The call succeeds, but the music goes straight to paused, so it resumes with the rest.
    EXPECT_EQ(sound.getBgmSource()->state(), AudioSource::State::Paused);
    sound.MuteOff();
    te.frames(1);
    EXPECT_TRUE(sound.getBgmSource()->is_playing());
}

TEST_F(SoundManagerTest, StopSEClearsItsSourcesAndLeavesTheRestOfTheQueueInOrder) {
    loadArchives();
    sound.playSE("airplane");
    te.frames(1);
    sound.playSE("serif_tap");
    sound.playSE("airplane");
    sound.playSE("keyboard1");
    // No frame has run since the three requests, so all are still queued. The call clears the
    // source playing "airplane" and removes its waiting request too, without disturbing the
    // others.
    sound.stopSE("airplane");
    EXPECT_FALSE(sound.getSeSource(0)->clip());
    EXPECT_EQ(sound.getSeRequestQueue(), (std::deque<std::string>{"serif_tap", "keyboard1"}));
}

}  // namespace
