/*
 * Drives the scene manager of a real engine over a small application folder written to disk for
 * each test. SceneApp writes the scene, build and template files and then creates the engine; the
 * fixture registers Marker before a test loads a scene. Markers write their start, destroy and
 * Ping calls to one shared journal, so a test can compare the order of events across scenes. A
 * load goes through load_scene, which waits for the next step_frames, or through
 * load_scene_immediately, whose result is visible on return.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/reflect/type_registry.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;
using testing_support::TempDir;
using Events = std::vector<std::string>;

// SetUp clears this list, since it outlives a single test; tests also clear it midway so that a
// comparison covers only what follows.
Events journal;

class Marker : public Component {
public:
    std::string tag;
    void start() override { journal.push_back(tag + ".start"); }
    void on_destroy() override { journal.push_back(tag + ".destroy"); }
    void Ping() { journal.push_back(tag + ".Ping"); }
    // These strings are the way in from outside: scene files fill the field as "tag", and
    // invoke("Ping", ...) finds the method by name.
    static void bind(ClassBinder<Marker>& b) { b.field("tag", &Marker::tag).method("Ping", &Marker::Ping); }
};

// Adds one when the routine starts and one in each frame that resumes it. The loop has no exit, so
// the routine ends only when it is dropped from outside.
Routine count_frames(int* steps) {
    while (true) {
        ++*steps;
        co_await WaitNextFrame{};
    }
}

std::string scene_with(const std::string& object, const std::string& tag) {
    return R"({ "objects": [ { "name": ")" + object +
           R"(", "components": [ { "type": "CoreTestMarker", "fields": { "tag": ")" + tag + R"(" } } ] } ] })";
}

// An application folder of its own: scenes/<name>.json listed in
// scenes/build.json, and an engine over it.
class SceneApp {
public:
    SceneApp(const std::map<std::string, std::string>& scenes, const std::string& build,
             const std::map<std::string, std::string>& templates = {}) {
        std::filesystem::path app = dir_.path() / "app";
        std::filesystem::create_directories(app / "scenes");
        std::filesystem::create_directories(app / "templates");
        std::ofstream(app / "scenes" / "build.json") << build;
        for (auto& [name, text] : scenes) std::ofstream(app / "scenes" / (name + ".json")) << text;
        for (auto& [name, text] : templates) std::ofstream(app / "templates" / (name + ".json")) << text;
        // The engine comes last, once the files are there; each ofstream above is a temporary that
        // closes, and so flushes, at the end of its statement.
        EngineOptions options;
        options.paths.app_dir = app;
        options.paths.data_root = dir_.path() / "data";
        engine_ = std::make_unique<Engine>(options);
    }
    Engine& operator*() { return *engine_; }
    Engine* operator->() { return engine_.get(); }

private:
    TempDir dir_{"scenes"};
    // Declared after dir_, so the engine is destroyed before the folder object it works in.
    std::unique_ptr<Engine> engine_;
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine already exists here, as fixture members are built before SetUp; the type has
        // to be known by the time a scene naming it is loaded.
        TypeRegistry::instance().add<Marker>("CoreTestMarker");
        journal.clear();
    }
    // Broken has a file that is not valid JSON, Absent is in the build list without a file, and
    // Menu takes its component from the Window template while giving the object its own name.
    SceneApp app{{{"BootScene", scene_with("Boot", "boot")},
                  {"Title", scene_with("Logo", "title")},
                  {"Broken", "{ oops"},
                  {"Menu", R"({ "objects": [ { "template": "Window", "name": "MenuWindow" } ] })"}},
                 R"({ "scenes": ["BootScene", "Title", "Broken", "Absent", "Menu"] })",
                 {{"Window", R"({ "name": "Window", "components": [ { "type": "CoreTestMarker",
                                                                    "fields": { "tag": "window" } } ] })"}}};
    SceneManager& scenes() { return app->scenes(); }
    SceneTree& tree() { return app->tree(); }
};

TEST_F(SceneManagerTest, BuildListComesFromTheApplicationFolder) {
    EXPECT_EQ(scenes().build_list(), (std::vector<std::string>{"BootScene", "Title", "Broken", "Absent", "Menu"}));
    EXPECT_TRUE(scenes().in_build("Title"));
    EXPECT_FALSE(scenes().in_build("Nope"));
}

TEST_F(SceneManagerTest, ScenesUseTheTemplatesOfTheApplicationFolder) {
    ASSERT_TRUE(scenes().load_scene_immediately("Menu"));
    Node* window = tree().find("MenuWindow");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->get_component<Marker>(), nullptr);
    EXPECT_EQ(window->get_component<Marker>()->tag, "window");
}

TEST_F(SceneManagerTest, LoadIsQueuedToTheNextFrame) {
    ASSERT_TRUE(scenes().load_scene_immediately("BootScene"));
    EXPECT_EQ(scenes().active_scene_name(), "BootScene");
    // Lets Boot start first, so that clearing the journal removes boot.start and the later
    // comparison holds only the scene switch.
    app->step_frames(1);
    Weak<Node> boot(tree().find("Boot"));
    ASSERT_TRUE(boot);
    journal.clear();

    EXPECT_TRUE(scenes().load_scene("Title"));
    EXPECT_TRUE(scenes().load_pending());
    EXPECT_EQ(scenes().active_scene_name(), "BootScene");
    EXPECT_TRUE(boot);
    app->step_frames(1);
    // The new scene is built at the start of the frame and starts in it.
    EXPECT_EQ(scenes().active_scene_name(), "Title");
    EXPECT_FALSE(boot);
    EXPECT_EQ(tree().find("Boot"), nullptr);
    EXPECT_NE(tree().find("Logo"), nullptr);
    EXPECT_EQ(journal, (Events{"boot.destroy", "title.start"}));
    EXPECT_FALSE(scenes().load_pending());
}

TEST_F(SceneManagerTest, UnknownSceneFailsAtOnce) {
    ASSERT_TRUE(scenes().load_scene_immediately("BootScene"));
    LogCapture log;
    // A name outside the build list is refused by the call itself: nothing is queued, and the
    // current scene stays through the next frame.
    EXPECT_FALSE(scenes().load_scene("Nope"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Nope"));
    EXPECT_FALSE(scenes().load_pending());
    app->step_frames(1);
    EXPECT_EQ(scenes().active_scene_name(), "BootScene");
    EXPECT_NE(tree().find("Boot"), nullptr);
}

TEST_F(SceneManagerTest, UnreadableSceneIsLoggedAndLeavesAnEmptyScene) {
    LogCapture log;
    for (const char* name : {"Broken", "Absent"}) {
        SCOPED_TRACE(name);
        // Loading BootScene again in each round gives the failed load objects to remove; without
        // them, empty roots would prove little.
        ASSERT_TRUE(scenes().load_scene_immediately("BootScene"));
        EXPECT_FALSE(scenes().load_scene_immediately(name));
        EXPECT_EQ(scenes().active_scene_name(), name);
        EXPECT_TRUE(tree().active_scene().roots().empty());
    }
    EXPECT_TRUE(log.contains(LogLevel::Error, "Broken"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Absent"));
    app->step_frames(2);
}

TEST_F(SceneManagerTest, LoadedNoticeMayDropItsOwnHandler) {
    Events heard;
    Signal<const std::string&>::Token once = 0;
    // The token is captured by reference because connect returns it only after the handler is
    // made; the handler reads it later, when the notice comes.
    once = scenes().loaded.connect([&](const std::string& name) {
        heard.push_back("once " + name);
        scenes().loaded.disconnect(once);
    });
    scenes().loaded.connect([&](const std::string& name) {
        // The new scene's objects exist when the notice comes.
        heard.push_back("always " + name + (tree().find(name == "Title" ? "Logo" : "Boot") ? " built" : ""));
    });
    scenes().load_scene("BootScene");
    app->step_frames(1);
    scenes().load_scene("Title");
    app->step_frames(1);
    EXPECT_EQ(heard, (Events{"once BootScene", "always BootScene built", "always Title built"}));
}

TEST_F(SceneManagerTest, KeptObjectsSurviveWithTheirRoutinesAndCalls) {
    ASSERT_TRUE(scenes().load_scene_immediately("BootScene"));
    Node* keeper = tree().create_node("Keeper");
    Node* kept_child = tree().create_node("Child", keeper);
    auto* kept = kept_child->add_component<Marker>();
    kept->tag = "kept";
    tree().keep(kept_child);  // keeps its root
    EXPECT_TRUE(tree().kept(keeper));
    auto* local = tree().find("Boot")->get_component<Marker>();
    int kept_steps = 0, local_steps = 0;
    kept->start_routine(count_frames(&kept_steps));
    local->start_routine(count_frames(&local_steps));
    kept->invoke("Ping", 0.1);
    local->invoke("Ping", 0.1);
    Node* doomed_kept = tree().create_node("DoomedKept");
    tree().keep(doomed_kept);
    Weak<Node> doomed_handle(doomed_kept);
    app->step_frames(1);
    journal.clear();

    doomed_kept->destroy();
    scenes().load_scene_immediately("Title");
    app->step_frames(10);
    // One step at the start, one in the first frame and ten in the frames after the load make 12.
    // The local routine gets 1 + 1 and then goes with its scene.
    EXPECT_EQ(kept_steps, 12);
    EXPECT_EQ(local_steps, 2);
    EXPECT_EQ(app->scheduler().routine_count(), 1u);
    // boot.Ping is missing because the pending call went with Boot, whereas the kept one came due
    // after the load.
    EXPECT_EQ(journal, (Events{"boot.destroy", "title.start", "kept.Ping"}));
    EXPECT_EQ(tree().find("Keeper/Child"), kept_child);
    // The active scene is searched before the kept objects, so Logo's marker is found first
    // although the kept one is older.
    EXPECT_EQ(tree().find_object_of_type<Marker>(), tree().find("Logo")->get_component<Marker>());
    EXPECT_EQ(tree().find_objects_of_type<Marker>().size(), 2u);
    // Destroyed among the kept objects in the frame of the load: still goes.
    EXPECT_FALSE(doomed_handle);
}

}  // namespace
