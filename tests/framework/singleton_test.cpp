/*
 * Exercises two ways of getting a single instance: plain classes that Instance() builds on first
 * use and Dispose() lets go, and a component that is taken from the scene or else made on a node
 * of its own. The plain probes differ in which constructor they offer and in when they call
 * Instance() again, which decides between success and std::logic_error. Counters and switches are
 * static and outlive any instance, so a test resets those it reads before it asks for one.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/scene_tree.h"
#include "framework/singleton/singleton.h"
#include "framework/singleton/singleton_mono.h"
#include "tests/framework/framework_fixture.h"

namespace framework_tests {

using com::tavrin::kelvos::Singleton;
using com::tavrin::kelvos::SingletonCreator;
using com::tavrin::kelvos::SingletonMono;

// The creator is a friend because the constructor is private. The counters are static so that they
// go on counting over the instance made after Dispose().
class Counted : public Singleton<Counted> {
public:
    static inline int constructed = 0;
    static inline int initialised = 0;
    void OnSingletonInit() override { ++initialised; }

private:
    friend class com::tavrin::kelvos::SingletonCreator;
    Counted() { ++constructed; }
};

class PublicCtor : public Singleton<PublicCtor> {
public:
    PublicCtor() = default;
};

class OnlyWithArgument : public Singleton<OnlyWithArgument> {
    friend class com::tavrin::kelvos::SingletonCreator;
    // Friendship is granted here too, so the refusal comes from the missing parameterless
    // constructor and not from access.
    explicit OnlyWithArgument(int) {}
};

// Asks for its own instance while it is being made.
class SelfCalling : public Singleton<SelfCalling> {
public:
    // The constructor reads this before a caller could hold an object to set it on, so it has to
    // be static.
    static inline bool callFromCtor = true;
    static inline bool callFromInit = false;
    static inline int constructed = 0;
    void OnSingletonInit() override {
        if (callFromInit) Instance();
    }

private:
    friend class com::tavrin::kelvos::SingletonCreator;
    SelfCalling() {
        ++constructed;
        if (callFromCtor) Instance();
    }
};

TEST(PlainSingleton, MadeOnceThroughTheNonPublicConstructorAndMadeAgainAfterDispose) {
    // Dispose first: an instance left from elsewhere would be returned as it is, and constructed
    // would stay 0.
    Counted::Dispose();
    Counted::constructed = Counted::initialised = 0;
    Counted& first = Counted::Instance();
    EXPECT_EQ(&first, &Counted::Instance());
    EXPECT_EQ(Counted::constructed, 1);
    EXPECT_EQ(Counted::initialised, 1);

    Counted::Dispose();
    Counted::Instance();
    EXPECT_EQ(Counted::constructed, 2);
    EXPECT_EQ(Counted::initialised, 2);
    Counted::Dispose();
}

TEST(PlainSingleton, WithoutANonPublicParameterlessConstructorNothingIsMade) {
    for (int attempt = 0; attempt < 2; ++attempt) {  // nothing is cached by a failure
        try {
            PublicCtor::Instance();
            // FAIL() returns from the test without throwing, so the catch below cannot swallow it.
            FAIL() << "a public constructor was accepted";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "Non-public ctor() not found! in framework_tests.PublicCtor");
        }
    }
    try {
        OnlyWithArgument::Instance();
        FAIL() << "a constructor with a parameter was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Non-public ctor() not found! in framework_tests.OnlyWithArgument");
    }
}

TEST(PlainSingleton, InstanceFromItsOwnConstructionIsAClearErrorNotASecondInstance) {
    SelfCalling::Dispose();
    SelfCalling::constructed = 0;
    SelfCalling::callFromCtor = true;
    SelfCalling::callFromInit = false;
    // The outer call raises constructed to 1, then the constructor's own call throws. The count
    // staying at 1 shows that the inner call built nothing.
    EXPECT_THROW(SelfCalling::Instance(), std::logic_error);
    EXPECT_EQ(SelfCalling::constructed, 1);

    SelfCalling::callFromCtor = false;
    // Now the constructor finishes and the nested call comes from OnSingletonInit(), so that step
    // must still count as part of the construction.
    SelfCalling::callFromInit = true;
    EXPECT_THROW(SelfCalling::Instance(), std::logic_error);

    // Once the construction is sound, the type works as any other.
    SelfCalling::callFromInit = false;
    // No Dispose() precedes this call, so it works only if both failed attempts left nothing
    // half-made behind.
    SelfCalling& made = SelfCalling::Instance();
    EXPECT_EQ(&made, &SelfCalling::Instance());
    SelfCalling::Dispose();
}

class MonoProbe : public SingletonMono<MonoProbe> {
public:
    static inline int initialised = 0;
    void OnSingletonInit() override { ++initialised; }
};

class ComponentSingletonTest : public FrameworkTest {};

TEST_F(ComponentSingletonTest, OneInTheSceneIsUsedAsItIsAndEndsWithItsScene) {
    MonoProbe::initialised = 0;
    engine::Node* placed = tree().create_node("Placed");
    MonoProbe* inScene = placed->add_component<MonoProbe>();

    // A component placed by hand is adopted untouched: its node keeps its name, is not kept across
    // scene loads, and OnSingletonInit() is not called.
    EXPECT_EQ(&MonoProbe::Instance(), inScene);
    EXPECT_EQ(placed->name(), "Placed");
    EXPECT_FALSE(tree().kept(placed));
    EXPECT_EQ(MonoProbe::initialised, 0);

    // This takes the placed component away with its scene, so the next Instance() must not hand
    // out the old pointer but make a new one.
    tree().replace_active_scene("Next");
    MonoProbe& made = MonoProbe::Instance();
    EXPECT_EQ(made.node().name(), "[Singleton]MonoProbe");
    EXPECT_TRUE(tree().kept(&made.node()));
    EXPECT_EQ(MonoProbe::initialised, 1);
}

TEST_F(ComponentSingletonTest, OneItMakesSurvivesSceneLoadsAndIsNotSearchedForAgain) {
    MonoProbe::initialised = 0;
    MonoProbe& made = MonoProbe::Instance();
    tree().replace_active_scene("Next");
    test_engine().frames(1);

    // A copy placed later does not displace the cached one.
    tree().create_node("Late")->add_component<MonoProbe>();
    EXPECT_EQ(&MonoProbe::Instance(), &made);
    EXPECT_EQ(MonoProbe::initialised, 1);
}

}  // namespace framework_tests
