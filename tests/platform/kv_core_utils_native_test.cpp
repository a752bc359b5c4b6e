/*
 * Calls the desktop implementation of KVCoreUtilsNative by its Java class name and checks packaged
 * files, application details, Base64, alerts, shares and quitting. Each test gets its own
 * application and data folders and a headless engine built on them. Calls go through the bridge,
 * while the records are read from the registered C++ object itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/io/file_system.h"
#include "engine/io/preference_store.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/platform_identity.h"
#include "engine/scene/scene_tree.h"
#include "platform/kv_core_utils_native.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine::android;
using engine::platform::RuntimePlatform;
using engine::platform::ScopedRuntimePlatform;
using platform::KVCoreUtilsNative;

constexpr const char* kUtils = KVCoreUtilsNative::kClassName;

class StandInTest : public ::testing::Test {
protected:
    // As a member it is set before SetUp builds the engine and lasts until after TearDown has
    // removed it.
    ScopedRuntimePlatform android{RuntimePlatform::AndroidPlayer};
    void SetUp() override {
        std::filesystem::create_directories(app_.path() / "packaged" / "sub");
        // The text begins with a UTF-8 byte order mark, and the read must return those three bytes
        // unchanged.
        engine::files::write_text(app_.path() / "packaged" / "GameConf.json", "\xEF\xBB\xBF{\"ShowFcm\":false}");
        engine::files::write_text(app_.path() / "packaged" / "sub" / "b.txt", "inner");
        // This file really exists just outside the packaged folder, so refusing "../secret.txt" is
        // due to the path and not to a missing file.
        engine::files::write_text(app_.path() / "secret.txt", "outside");
        engine::EngineOptions options;
        options.paths.app_dir = app_.path();
        options.paths.data_root = data_.path();
        options.headless = true;
        options.dev = true;
        engine_ = std::make_unique<engine::Engine>(options);
        // The object is found through the runtime and not created by the fixture, so records of an
        // earlier test could still be in it.
        native()->clear_records();
    }
    // The engine goes while its folders still exist and Android is still the platform.
    void TearDown() override { engine_.reset(); }

    static std::shared_ptr<KVCoreUtilsNative> native() {
        return AndroidRuntime::instance().find_as<KVCoreUtilsNative>(kUtils);
    }
    static JavaValue activity() { return AndroidRuntime::instance().current_activity(); }
    // Goes through the static Java call rather than the C++ object, so method lookup, argument
    // checks and exceptions are tested as well.
    static JavaValue call(const std::string& method, const JavaArgs& args) {
        return AndroidJavaClass(kUtils).call_static_value(method, args);
    }

    testing_support::TempDir app_{"android-app"};
    testing_support::TempDir data_{"android-data"};
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(StandInTest, PackagedFilesAreReadFromThePackagedFolderOnly) {
    EXPECT_EQ(call("readTextFileFromAssets", {activity(), "GameConf.json"}).as_string(),
              "\xEF\xBB\xBF{\"ShowFcm\":false}");
    EXPECT_EQ(call("readTextFileFromAssets", {activity(), "sub/b.txt"}).as_string(), "inner");
    // A path that climbs out, a missing file, an absolute path and an empty name must all raise;
    // none may come back as empty text that a caller could take for a file's content.
    for (const char* refused : {"../secret.txt", "missing.json", "/etc/passwd", ""}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(call("readTextFileFromAssets", {activity(), refused}), AndroidJavaException);
    }
    // A null activity and a missing file name are refused as well, even though the named file
    // exists.
    EXPECT_THROW(call("readTextFileFromAssets", {JavaValue(), "GameConf.json"}), AndroidJavaException);
    EXPECT_THROW(call("readTextFileFromAssets", {activity()}), AndroidJavaException);
}

TEST_F(StandInTest, TheApplicationAsTheBuildDescribesIt) {
    EXPECT_EQ(call("getAppName", {activity()}).as_string(), engine::platform::app_identity().name);
    EXPECT_EQ(call("getAppVersion", {activity()}).as_string(), engine::platform::app_identity().version);
    EXPECT_TRUE(call("isDebugVersion", {activity()}).as_bool());
    // Only the length is checked, as the value can differ between machines; eight characters is a
    // 32-bit checksum in hexadecimal.
    EXPECT_EQ(call("getDeviceCRC", {activity()}).as_string().size(), 8u);
    // "hi" is 2 bytes, or 16 bits, which take three Base64 digits and one "=" of padding. The "*"
    // below is outside the alphabet, so decoding raises instead of skipping it.
    EXPECT_EQ(call("encodeBase64", {"hi"}).as_string(), "aGk=");
    EXPECT_EQ(call("decodeBase64", {"aGk="}).as_string(), "hi");
    EXPECT_THROW(call("decodeBase64", {"a*b"}), AndroidJavaException);
    EXPECT_FALSE(call("isAppOnDevice", {activity(), "com.tencent.mobileqq"}).as_bool());
}

TEST_F(StandInTest, HeadlessAlertsAndSharesAreRecorded) {
    engine::LogCapture log;
    // With no window to draw in, the alert is kept as a record and its title is logged, which is
    // all a headless run can observe.
    call("showAlertDialog", {activity(), "网络错误", "暂时无法显示广告，请稍后重试"});
    call("openShareDialog", {activity(), "text", "/tmp/a.jpg"});
    ASSERT_EQ(native()->alerts().size(), 1u);
    EXPECT_EQ(native()->alerts()[0].title, "网络错误");
    ASSERT_EQ(native()->shares().size(), 1u);
    EXPECT_EQ(native()->shares()[0].text, "text");
    EXPECT_EQ(native()->shares()[0].image_path, "/tmp/a.jpg");
    EXPECT_TRUE(log.contains("网络错误"));
}

// Reports through a pointer to the test's own flag, so the result can be read without touching the
// component after the quit.
struct QuitProbe : engine::Component {
    bool* told = nullptr;
    void on_application_quit() override { *told = true; }
};

TEST_F(StandInTest, QuittingIsTheEnginesOrderlyQuit) {
    bool told = false;
    engine_->tree().create_node("probe")->add_component<QuitProbe>()->told = &told;
    engine_->prefs().set_int("unsaved", 3);
    call("execApplicationQuit", {});
    EXPECT_TRUE(engine_->quit_requested());
    EXPECT_TRUE(told);
    // A second store reads the same file from disk. The test never saves by itself, so finding 3
    // there proves that quitting wrote the preferences.
    EXPECT_EQ(engine::PreferenceStore(engine_->prefs().file()).get_int("unsaved"), 3);
}

}  // namespace
