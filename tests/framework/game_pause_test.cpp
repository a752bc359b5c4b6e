/*
 * Checks that pausing the game stops time and silences the assigned audio sources, and that
 * resuming undoes both. The pause switch changes the engine's time scale and sends events on the
 * bus; the sound component listens there and sets the pitches. Because bus and pause state outlive
 * a single engine, the last test also makes sure that no handler stays behind when its component
 * goes.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/scene/scene_tree.h"
#include "framework/events/game_event_mgr.h"
#include "framework/events/t_global_events.h"
#include "framework/system/kelvos_system.h"
#include "framework/system/sound_pause_components.h"
#include "tests/framework/framework_fixture.h"

namespace framework_tests {

using namespace com::tavrin::kelvos;
using Layer = TEventLayer::LayerEnum;

class GamePauseTest : public FrameworkTest {};

// Records the time scale in force when each pause event arrives.
struct ScaleWatcher {
    explicit ScaleWatcher(engine::Engine* e) : engine(e) {}
    engine::Engine* engine;
    std::vector<std::pair<int, float>> seen;
    // Reads the scale at the moment of the call, which shows whether the event came before or
    // after the change.
    void On(int key, const EventParams&) { seen.emplace_back(key, engine->time().time_scale()); }
};

TEST_F(GamePauseTest, PauseAndResumeRestoreTheTimeScaleInForceBefore) {
    ScaleWatcher watcher{&eng()};
    auto& bus = GameEventMgr::Instance();
    bus.Subscribe(TGlobalEvents::PAUSE_GAME, OnEvent(&watcher, &ScaleWatcher::On), Layer::AUDIO_EVT);
    bus.Subscribe(TGlobalEvents::LIVE_GAME, OnEvent(&watcher, &ScaleWatcher::On), Layer::AUDIO_EVT);
    eng().time().set_time_scale(0.5f);

    KelvosSystem::SetGamePauseActive(true);
    EXPECT_TRUE(KelvosSystem::IsGamePause());
    EXPECT_EQ(eng().time().time_scale(), 0.f);
    KelvosSystem::SetGamePauseActive(false);
    EXPECT_FALSE(KelvosSystem::IsGamePause());
    EXPECT_EQ(eng().time().time_scale(), 0.5f);

    // Sent before the scale drops to 0, and after it is back.
    const int pause = 2 * 65536 + 1000, live = 2 * 65536 + 1001;
    // The keys are 132072 and 132073. A scale of 0 in either entry would mean that the pause was
    // announced too late or the resume too early.
    EXPECT_EQ(watcher.seen, (std::vector<std::pair<int, float>>{{pause, 0.5f}, {live, 0.5f}}));
}

// At the second call the scale is already 0. Were it saved again, the resume would bring back 0
// and the game would stay frozen.
TEST_F(GamePauseTest, ASecondPauseKeepsTheScaleSavedByTheFirst) {
    eng().time().set_time_scale(0.75f);
    KelvosSystem::SetGamePauseActive(true);
    KelvosSystem::SetGamePauseActive(true);
    KelvosSystem::SetGamePauseActive(false);
    EXPECT_EQ(eng().time().time_scale(), 0.75f);
}

// The effect starts at pitch 1.5 and still comes back at 1: resuming sets a fixed pitch and does
// not remember the old one.
TEST_F(GamePauseTest, AssignedSourcesAreSilencedAndComeBackAtPitchOne) {
    engine::Node* speakers = tree().create_node("Speakers");
    auto* music = speakers->add_component<engine::AudioSource>();
    auto* effect = tree().create_node("Effect")->add_component<engine::AudioSource>();
    auto* gone = tree().create_node("Gone")->add_component<engine::AudioSource>();
    effect->set_pitch(1.5f);
    auto* pause = tree().create_node("Pause")->add_component<SoundPauseComponents>();
    // The list holds an empty entry and a source about to be destroyed, and neither may keep the
    // others from being silenced.
    pause->CAudiosources = {music, nullptr, effect, gone};
    tree().destroy(&gone->node());
    test_engine().frames(1);

    KelvosSystem::SetGamePauseActive(true);
    EXPECT_EQ(music->pitch(), 0.f);
    EXPECT_EQ(effect->pitch(), 0.f);
    KelvosSystem::SetGamePauseActive(false);
    EXPECT_EQ(music->pitch(), 1.f);
    EXPECT_EQ(effect->pitch(), 1.f);
}

TEST_F(GamePauseTest, TheComponentLeavesTheBusWhenItGoes) {
    auto* music = tree().create_node("Music")->add_component<engine::AudioSource>();
    auto* pause = tree().create_node("Pause")->add_component<SoundPauseComponents>();
    pause->CAudiosources = {music};
    tree().destroy(&pause->node());
    // The frame lets the destruction take effect. After it, a pause must leave the pitch at 1, as
    // nobody is listening for it any more.
    test_engine().frames(1);
    KelvosSystem::SetGamePauseActive(true);
    EXPECT_EQ(music->pitch(), 1.f);
    KelvosSystem::SetGamePauseActive(false);

    // An engine torn down without destroy notices takes its components along;
    // the bus must not keep handlers of them.
    tree().create_node("Pause")->add_component<SoundPauseComponents>();
    // Here the engine goes with the component still alive in it. The new engine has to exist
    // before the next pause, which changes the time scale. The check is simply that both calls get
    // through without reaching the old component.
    engine_.reset();
    engine_ = std::make_unique<testing_support::TestEngine>("framework");
    KelvosSystem::SetGamePauseActive(true);
    KelvosSystem::SetGamePauseActive(false);
}

}  // namespace framework_tests
