/*
 * Exercises the bridge through which the program calls Java classes by name, with C++ fakes
 * registered in place of real ones. A scoped registration puts a fake under a class name, a handle
 * built from that name forwards calls to it, and failures come back to the caller as one exception
 * type. The runtime that holds the activity is a single shared instance, so the test that changes
 * the activity puts the old one back. The last test uses the file object directly, without the
 * Android platform that the fixture sets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/io/file_system.h"
#include "engine/io/preference_store.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/android_player.h"
#include "engine/platform/platform_identity.h"
#include "engine/scene/scene_tree.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine::android;
using engine::platform::RuntimePlatform;
using engine::platform::ScopedRuntimePlatform;

constexpr const char* kFake = "com.example.Fake";

// A class that answers one static method and fails another as Java code does.
class FakeClass : public JavaClass {
public:
    // Counts each static call before the method name is looked at, so calls that end in an
    // exception count too.
    int calls = 0;
    std::string class_name() const override { return "com.example.Fake"; }
    JavaValue call_static(const std::string& method, const JavaArgs& args) override {
        ++calls;
        if (method == "twice") return args.at(0).as_int() * 2;
        if (method == "fails") throw std::runtime_error("boom");
        // This has to throw: the function returns a value, and no return follows for an unknown
        // method.
        throw_no_such_method(class_name(), method);
    }
};

class AndroidBridgeTest : public ::testing::Test {
protected:
    // Held as a member so that the Android platform is in force for the whole test body, including
    // handles built there.
    ScopedRuntimePlatform android{RuntimePlatform::AndroidPlayer};
};

TEST_F(AndroidBridgeTest, UnknownClassesAndMembersRaiseToTheCaller) {
    EXPECT_THROW(AndroidJavaClass("com.example.Missing"), AndroidJavaException);
    ScopedJavaClass fake("com.example.Fake", std::make_shared<FakeClass>());
    AndroidJavaClass cls("com.example.Fake");
    EXPECT_EQ(cls.call_static<int>("twice", 21), 42);
    EXPECT_THROW(cls.call_static("missing"), AndroidJavaException);
    // The fake overrides static calls but no field access, so the read of a static field falls to
    // the base class and ends in the same exception type.
    EXPECT_THROW(cls.get_static<int>("FIELD"), AndroidJavaException);
    // A failure inside the Java side is a Java exception to the caller.
    try {
        // The fake throws a plain std::runtime_error. The bridge turns it into its own exception
        // and keeps the text, which is why the message is searched for "boom".
        cls.call_static("fails");
        FAIL();
    } catch (const AndroidJavaException& e) {
        EXPECT_NE(std::string(e.what()).find("boom"), std::string::npos);
    }
    // A result of another type fails as a wrong signature does.
    EXPECT_THROW(cls.call_static<std::string>("twice", 1), AndroidJavaException);
}

TEST_F(AndroidBridgeTest, OnlyTheAndroidPlayerHasAJavaRuntime) {
    ScopedJavaClass fake(kFake, std::make_shared<FakeClass>());
    for (RuntimePlatform other : {RuntimePlatform::Editor, RuntimePlatform::IPhonePlayer, RuntimePlatform::Other}) {
        // Nested inside the fixture's platform. When each round ends the Android platform is back,
        // which the check after the loop relies on. The fake stays registered throughout, so the
        // platform alone causes the exceptions.
        ScopedRuntimePlatform on(other);
        EXPECT_THROW(AndroidJavaClass{kFake}, AndroidJavaException);
        EXPECT_THROW(AndroidRuntime::instance().current_activity(), AndroidJavaException);
    }
    EXPECT_NO_THROW(AndroidJavaClass{kFake});
}

// Answers "twice" with its own factor, to tell two registrations apart.
class Multiplier : public JavaClass {
public:
    explicit Multiplier(int factor) : factor_(factor) {}
    std::string class_name() const override { return kFake; }
    JavaValue call_static(const std::string& method, const JavaArgs& args) override {
        if (method == "twice") return args.at(0).as_int() * factor_;
        throw_no_such_method(class_name(), method);
    }

private:
    int factor_;
};

TEST_F(AndroidBridgeTest, AFakeReplacesAStandInForAScopeEvenBehindAnExistingHandle) {
    ScopedJavaClass stand_in(kFake, std::make_shared<Multiplier>(2));
    AndroidJavaClass handle(kFake);
    auto fake = std::make_shared<FakeClass>();
    {
        ScopedJavaClass replaced(kFake, fake);
        // Both classes would answer 3 * 2 = 6 here, so the result cannot tell them apart. The
        // fake's call count on the next line does.
        EXPECT_EQ(handle.call_static<int>("twice", 3), 6);
        EXPECT_EQ(fake->calls, 1);
        EXPECT_THROW(handle.call_static("fails"), AndroidJavaException);
    }
    EXPECT_EQ(fake->calls, 2);
    EXPECT_THROW(handle.call_static("fails"), AndroidJavaException);  // the stand-in has no such method
    // Still 2, one for "twice" and one for "fails": the call made after the inner scope ended
    // never reached the fake.
    EXPECT_EQ(fake->calls, 2);
    EXPECT_TRUE(AndroidRuntime::instance().find_as<Multiplier>(kFake));
}

// The activity as the program sets it.
class FakeActivity : public JavaObject {
public:
    std::string class_name() const override { return "com.example.Activity"; }
    JavaValue call(const std::string& method, const JavaArgs& args) override {
        if (method == "name") return class_name();
        return JavaObject::call(method, args);
    }
};

TEST_F(AndroidBridgeTest, ThePlayerClassHandsOutTheActivityTheProgramSet) {
    auto& runtime = AndroidRuntime::instance();
    // Saved because the runtime outlives this test, and a later one would otherwise find the
    // activity left here.
    JavaObjectRef before = runtime.activity();
    auto activity = std::make_shared<FakeActivity>();
    runtime.set_activity(activity);
    EXPECT_EQ(runtime.current_activity(), activity);
    EXPECT_EQ(AndroidJavaObject(runtime.current_activity()).call<std::string>("name"), "com.example.Activity");
    EXPECT_THROW(AndroidJavaClass(kPlayerClass).get_static<JavaObjectRef>("otherField"), AndroidJavaException);
    // Null is an accepted activity. Reading it back gives null without an exception; the failure
    // comes when a method is called through the empty object.
    runtime.set_activity(nullptr);
    EXPECT_EQ(runtime.current_activity(), nullptr);
    EXPECT_THROW(AndroidJavaObject(runtime.current_activity()).call("name"), AndroidJavaException);
    runtime.set_activity(before);
}

TEST(JavaFileTest, APathAndItsSpellings) {
    testing_support::TempDir dir("java-file");
    JavaFile file(dir.path() / "sub" / ".." / "x");
    // The plain path keeps the ".." as it was given, while the canonical one resolves "sub/.."
    // away and leaves "x" directly in the folder.
    EXPECT_EQ(file.call("getPath", {}).as_string(), (dir.path() / "sub" / ".." / "x").string());
    EXPECT_EQ(file.call("getCanonicalPath", {}).as_string(), std::filesystem::weakly_canonical(dir.path() / "x").string());
    // An argument too many fails like an unknown method does, since a Java method is found by its
    // signature as well as its name.
    EXPECT_THROW(file.call("getPath", {"extra"}), AndroidJavaException);
    EXPECT_THROW(file.call("delete", {}), AndroidJavaException);
}

}  // namespace
