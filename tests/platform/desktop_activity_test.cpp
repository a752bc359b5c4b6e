#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/platform_identity.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine::android;
using engine::platform::RuntimePlatform;
using engine::platform::ScopedRuntimePlatform;

class DesktopActivityTest : public ::testing::Test {
protected:
    // Declared first, so the platform already reads as Android when the engine is built and still
    // does when it is destroyed.
    ScopedRuntimePlatform android{RuntimePlatform::AndroidPlayer};
    testing_support::TestEngine engine{"activity"};
    AndroidJavaObject activity{AndroidRuntime::instance().current_activity()};
};

TEST_F(DesktopActivityTest, TheFilesFolderIsTheInternalFilesFolderAndExistsOnceHandedOut) {
    AndroidJavaObject files = activity.call<AndroidJavaObject>("getFilesDir");
    std::string path = files.call<std::string>("getCanonicalPath");
    // The expected path is made canonical too, so a temporary root behind a symbolic link still
    // compares equal.
    EXPECT_EQ(path, std::filesystem::weakly_canonical(engine.data_root() / "files").string());
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(DesktopActivityTest, PackageNameAndNoQQGroupToJoin) {
    EXPECT_EQ(activity.call<std::string>("getPackageName"), engine::platform::app_identity().identifier);
    engine::LogCapture log;
    EXPECT_FALSE(activity.call<bool>("joinQQGroup"));
    EXPECT_TRUE(log.contains("QQ is not installed"));
    // Arguments are part of the match: without any the method answers false, with one it raises
    // like the unknown "finish".
    EXPECT_THROW(activity.call("joinQQGroup", 1), AndroidJavaException);
    EXPECT_THROW(activity.call("finish"), AndroidJavaException);
}

}  // namespace
