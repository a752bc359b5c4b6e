// The game's component singleton, MainController's one-per-run rule and the
// preference-key table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/archive_manager.h"
#include "engine/io/preference_store.h"
#include "engine/platform/platform_identity.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "game/flow/game_consts.h"
#include "game/flow/main_controller.h"
#include "game/flow/preference_keys.h"
#include "game/register_game_types.h"
#include "tests/support/test_engine.h"

namespace {

// Each test that uses this type registers it as "tests.Probe" first, because the node name it
// checks comes from that registration.
struct Probe : Singleton<Probe> {};
// No test here registers this type, so it covers the name Instance() has to find when no full name
// was given.
struct Unregistered : Singleton<Unregistered> {};

}  // namespace

TEST(GameSingletonTest, CreatesOneKeptObjectNamedAfterTheFullTypeName) {
    // Registration comes before the first Instance() call, since the node name is built from the
    // second argument: "tests.Probe" gives "__tests.Probe", not "__Probe".
    engine::register_type<Probe>("Probe", "tests.Probe");
    testing_support::TestEngine e("singleton");
    Probe* probe = Probe::Instance();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->node().name(), "__tests.Probe");
    EXPECT_TRUE(e->tree().kept(&probe->node()));
    EXPECT_EQ(Probe::Instance(), probe);

    // A scene load is what would remove an ordinary object. The same pointer after the load and
    // one more frame shows that the kept mark really protects the node.
    ASSERT_TRUE(e->scenes().load_scene_immediately("TitleScene"));
    e.frames(1);
    EXPECT_EQ(Probe::Instance(), probe) << "lasts for the whole run";
    // An unchanged pointer does not rule out a second copy elsewhere in the tree, so the
    // components are counted as well.
    EXPECT_EQ(e->tree().find_objects_of_type<Probe>(true).size(), 1u);

    // rfind with start position 0 can match at the very beginning or not at all, so a result of 0
    // means "starts with __". The rest of the name is left open.
    EXPECT_EQ(Unregistered::Instance()->node().name().rfind("__", 0), 0u);
}

TEST(GameSingletonTest, ReturnsAComponentAlreadyInTheSceneAsItIs) {
    engine::register_type<Probe>("Probe", "tests.Probe");
    testing_support::TestEngine e("singleton");
    // The component is placed before the first Instance() call, so Instance() has to find it in
    // the tree instead of creating a node. Creation is what adds the "__" name and the kept mark,
    // and a found component gets neither.
    auto* node = e->tree().create_node("Placed");
    Probe* placed = node->add_component<Probe>();
    EXPECT_EQ(Probe::Instance(), placed);
    EXPECT_EQ(node->name(), "Placed");
    EXPECT_FALSE(e->tree().kept(node)) << "keeping itself is the subclass's business";
}

TEST(MainControllerTest, OneInstanceKeepsItselfAndOpensTheArchiveAtItsFirstFrame) {
    register_game_types();
    testing_support::TestEngine e("main");
    // Creation and first frame are two separate steps. The object is kept as soon as Instance()
    // returns, while the archive flag stays false until a frame has run.
    MainController* first = MainController::Instance();
    EXPECT_TRUE(e->tree().kept(&first->node()));
    EXPECT_FALSE(MainController::isLoadResource);

    // The duplicate is marked for destruction while it is being added but still exists, which is
    // why its node can be read on the next line. The count of one is checked after the frame, when
    // the pending destruction has been carried out.
    auto* second = e->tree().create_node("Second")->add_component<MainController>();
    EXPECT_TRUE(second->node().destroy_pending()) << "a second copy destroys its own object";
    e.frames(1);
    EXPECT_TRUE(MainController::isLoadResource);
    EXPECT_EQ(MainController::myresources, "myresources");
    // Reading an entry through the stored name proves that the archive can be used, which the flag
    // alone would not show.
    EXPECT_TRUE(e->archives().read_text(MainController::myresources, "HINT"));
    EXPECT_EQ(e->tree().find_objects_of_type<MainController>(true).size(), 1u);
}

// The flags are static, the archive belongs to one engine: what a run left
// (the hint window opens the archive without a controller) must not make the
// next engine's boot read an archive it never opened.
TEST(MainControllerTest, AnArchiveOpenedInAnEarlierEngineIsOpenedAgain) {
    register_game_types();
    {
        // The inner scope ends this engine before the next one is built, while the static flag
        // stays true.
        testing_support::TestEngine earlier("main-earlier");
        MainController::loadResource();
        ASSERT_TRUE(MainController::isLoadResource);
    }
    {
        testing_support::TestEngine later("main-later");
        // The new engine has no open archive although the static flag was set by the earlier one.
        // loadResource() therefore has to go by the engine's own state; trusting the flag would
        // skip the open and fail the check below.
        ASSERT_FALSE(later->archives().is_open("myresources"));
        MainController::loadResource();
        EXPECT_TRUE(later->archives().is_open("myresources")) << "opened again by a load in the later engine";
    }
    testing_support::TestEngine next("main-next");
    // Creating the controller must clear both leftovers, the flag and the archive name, before any
    // frame runs. Without that, code waiting for the flag would go on at once and read from an
    // archive this engine has not opened.
    MainController::Instance();
    EXPECT_FALSE(MainController::isLoadResource) << "the boot waits for this engine's own open";
    EXPECT_TRUE(MainController::myresources.empty());
    next.frames(1);
    EXPECT_TRUE(MainController::isLoadResource);
    EXPECT_TRUE(next->archives().read_text(MainController::myresources, "HINT"));
}

TEST(GameConstsTest, StoreLinksFollowTheRunningPlatform) {
    EXPECT_EQ(GameConsts::BUNDLE_ID, engine::platform::app_identity().identifier);
    using engine::platform::RuntimePlatform;
    struct Case {
        RuntimePlatform platform;
        std::string store;
        std::string review;
    };
    // Android uses one link for both purposes, iPhone adds the review action to its store link,
    // and any other platform falls back to the developer page for both.
    for (const Case& c : {Case{RuntimePlatform::AndroidPlayer, "market://details?id=" + GameConsts::BUNDLE_ID,
                               "market://details?id=" + GameConsts::BUNDLE_ID},
                          Case{RuntimePlatform::IPhonePlayer, "https://apps.apple.com/app/id" + GameConsts::IOS_APP_ID,
                               "https://apps.apple.com/app/id" + GameConsts::IOS_APP_ID + "?action=write-review"},
                          Case{RuntimePlatform::Other, MainController::DEVELOPPER_ANDROID_URL,
                               MainController::DEVELOPPER_ANDROID_URL}}) {
        // The override lasts for one pass of the loop, so both links have to be asked for while it
        // is alive.
        engine::platform::ScopedRuntimePlatform as(c.platform);
        SCOPED_TRACE(engine::platform::to_string(c.platform));
        EXPECT_EQ(GameConsts::StoreUrl(), c.store);
        EXPECT_EQ(GameConsts::ReviewUrl(), c.review);
    }
}

TEST(PreferenceKeysTest, EachKeyReadsItsDefaultUntilWritten) {
    testing_support::TestEngine e("prefs");
    using namespace PreferenceKeys;
    EXPECT_EQ(CREATETABLE.read(), "NO");
    EXPECT_EQ(MUTESETTING.read(), "OFF");
    EXPECT_EQ(ENDING.read(), "CLEAR");
    struct IntCase {
        // A reference is held, so the table reads the real key objects and can print their names
        // when a check fails.
        const IntKey& key;
        int fallback;
    };
    for (auto [key, fallback] : {IntCase{INSTALL, 1}, IntCase{MENU_LIMIT_COUNT, 3}, IntCase{ADS_KIDOU, 9},
                                 IntCase{ADS_IRIGUTI, 9}, IntCase{ADS_RESTRANT, 9}, IntCase{THUTORIAL_SYOKAI, 9},
                                 IntCase{THUTORIAL_BOTTLE, 9}, IntCase{RESTRANADS, 9}})
        EXPECT_EQ(key.read(), fallback) << key.key;
    struct FloatCase {
        const FloatKey& key;
        float fallback;
    };
    for (auto [key, fallback] : {FloatCase{PAUSE_LIMIT_SECOUND, 10}, FloatCase{MENU_LIMIT_SECOUND, 10},
                                 FloatCase{IRIGUTI_LIMIT_SECOUND, 30}})
        EXPECT_EQ(key.read(), fallback) << key.key;

    // The default is taken at the read.
    float saved = MainController::PAUSELIMITSECOUND;
    // This static is shared with the other tests in the program, so the old value is put back
    // below. EXPECT lets the test run on after a failure, so the restore is still reached.
    MainController::PAUSELIMITSECOUND = 25;
    EXPECT_EQ(PAUSE_LIMIT_SECOUND.read(), 25);
    MainController::PAUSELIMITSECOUND = saved;

    ADS_KIDOU.write(1);
    // The raw store is read here to pin the stored name, which other code may use directly.
    EXPECT_EQ(e->prefs().get_int("ADS_KIDOU"), 1);
    e->prefs().set_string("RESTRANADS", "1");
    EXPECT_EQ(RESTRANADS.read(), 9) << "a value of another type reads as the default";
    CREATETABLE.write("YES");
    EXPECT_TRUE(CREATETABLE.exists());
    // Removing the key brings back "NO", not an empty string or the "YES" written before.
    CREATETABLE.remove();
    EXPECT_EQ(CREATETABLE.read(), "NO");
}
