#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/io/file_system.h"
#include "engine/io/preference_store.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/kv_core_utils_native.h"
#include "engine/platform/platform_identity.h"
#include "engine/scene/scene_tree.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine::android;
using engine::platform::RuntimePlatform;
using engine::platform::ScopedRuntimePlatform;

constexpr const char* kUtils = KVCoreUtilsNative::kClassName;

// A class that answers one static method and fails another as Java code does.
class FakeClass : public JavaClass {
public:
    int calls = 0;
    std::string class_name() const override { return "com.example.Fake"; }
    JavaValue call_static(const std::string& method, const JavaArgs& args) override {
        ++calls;
        if (method == "twice") return args.at(0).as_int() * 2;
        if (method == "fails") throw std::runtime_error("boom");
        throw_no_such_method(class_name(), method);
    }
};

class AndroidBridgeTest : public ::testing::Test {
protected:
    ScopedRuntimePlatform android{RuntimePlatform::AndroidPlayer};
};

TEST_F(AndroidBridgeTest, UnknownClassesAndMembersRaiseToTheCaller) {
    EXPECT_THROW(AndroidJavaClass("com.example.Missing"), AndroidJavaException);
    ScopedJavaClass fake("com.example.Fake", std::make_shared<FakeClass>());
    AndroidJavaClass cls("com.example.Fake");
    EXPECT_EQ(cls.call_static<int>("twice", 21), 42);
    EXPECT_THROW(cls.call_static("missing"), AndroidJavaException);
    EXPECT_THROW(cls.get_static<int>("FIELD"), AndroidJavaException);
    // A failure inside the Java side is a Java exception to the caller.
    try {
        cls.call_static("fails");
        FAIL();
    } catch (const AndroidJavaException& e) {
        EXPECT_NE(std::string(e.what()).find("boom"), std::string::npos);
    }
    // A result of another type fails as a wrong signature does.
    EXPECT_THROW(cls.call_static<std::string>("twice", 1), AndroidJavaException);
}

TEST_F(AndroidBridgeTest, OnlyTheAndroidPlayerHasAJavaRuntime) {
    for (RuntimePlatform other : {RuntimePlatform::Editor, RuntimePlatform::IPhonePlayer, RuntimePlatform::Other}) {
        ScopedRuntimePlatform on(other);
        EXPECT_THROW(AndroidJavaClass{kUtils}, AndroidJavaException);
        EXPECT_THROW(AndroidRuntime::instance().current_activity(), AndroidJavaException);
    }
    EXPECT_NO_THROW(AndroidJavaClass{kUtils});
}

TEST_F(AndroidBridgeTest, AFakeReplacesAStandInForAScopeEvenBehindAnExistingHandle) {
    AndroidJavaClass handle(kUtils);
    auto fake = std::make_shared<FakeClass>();
    {
        ScopedJavaClass replaced(kUtils, fake);
        EXPECT_EQ(handle.call_static<int>("twice", 2), 4);
        EXPECT_EQ(fake->calls, 1);
    }
    EXPECT_THROW(handle.call_static("twice", 2), AndroidJavaException);  // the stand-in has no such method
    EXPECT_TRUE(AndroidRuntime::instance().find_as<KVCoreUtilsNative>(kUtils));
}

class StandInTest : public AndroidBridgeTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(app_.path() / "packaged" / "sub");
        engine::files::write_text(app_.path() / "packaged" / "GameConf.json", "\xEF\xBB\xBF{\"ShowFcm\":false}");
        engine::files::write_text(app_.path() / "packaged" / "sub" / "b.txt", "inner");
        engine::files::write_text(app_.path() / "secret.txt", "outside");
        engine::EngineOptions options;
        options.paths.app_dir = app_.path();
        options.paths.data_root = data_.path();
        options.headless = true;
        options.dev = true;
        engine_ = std::make_unique<engine::Engine>(options);
        native()->clear_records();
    }
    void TearDown() override { engine_.reset(); }

    static std::shared_ptr<KVCoreUtilsNative> native() {
        return AndroidRuntime::instance().find_as<KVCoreUtilsNative>(kUtils);
    }
    static JavaValue activity() { return AndroidRuntime::instance().current_activity(); }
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
    for (const char* refused : {"../secret.txt", "missing.json", "/etc/passwd", ""}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(call("readTextFileFromAssets", {activity(), refused}), AndroidJavaException);
    }
    EXPECT_THROW(call("readTextFileFromAssets", {JavaValue(), "GameConf.json"}), AndroidJavaException);
    EXPECT_THROW(call("readTextFileFromAssets", {activity()}), AndroidJavaException);
}

TEST_F(StandInTest, TheApplicationAsTheBuildDescribesIt) {
    EXPECT_EQ(call("getAppName", {activity()}).as_string(), engine::platform::app_identity().name);
    EXPECT_EQ(call("getAppVersion", {activity()}).as_string(), engine::platform::app_identity().version);
    EXPECT_TRUE(call("isDebugVersion", {activity()}).as_bool());
    EXPECT_EQ(call("getDeviceCRC", {activity()}).as_string().size(), 8u);
    EXPECT_EQ(call("encodeBase64", {"hi"}).as_string(), "aGk=");
    EXPECT_EQ(call("decodeBase64", {"aGk="}).as_string(), "hi");
    EXPECT_THROW(call("decodeBase64", {"a*b"}), AndroidJavaException);
    EXPECT_FALSE(call("isAppOnDevice", {activity(), "com.tencent.mobileqq"}).as_bool());
    EXPECT_FALSE(AndroidJavaObject(activity().as_object()).call<bool>("joinQQGroup"));
}

TEST_F(StandInTest, TheActivitysFilesFolderIsTheInternalFilesFolder) {
    AndroidJavaObject files = AndroidJavaObject(activity().as_object()).call<AndroidJavaObject>("getFilesDir");
    std::string path = files.call<std::string>("getCanonicalPath");
    EXPECT_EQ(path, std::filesystem::weakly_canonical(data_.path() / "files").string());
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(StandInTest, HeadlessAlertsAndSharesAreRecorded) {
    engine::LogCapture log;
    call("showAlertDialog", {activity(), "网络错误", "暂时无法显示广告，请稍后重试"});
    call("openShareDialog", {activity(), "text", "/tmp/a.jpg"});
    ASSERT_EQ(native()->alerts().size(), 1u);
    EXPECT_EQ(native()->alerts()[0].title, "网络错误");
    ASSERT_EQ(native()->shares().size(), 1u);
    EXPECT_EQ(native()->shares()[0].text, "text");
    EXPECT_EQ(native()->shares()[0].image_path, "/tmp/a.jpg");
    EXPECT_TRUE(log.contains("网络错误"));
}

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
    EXPECT_EQ(engine::PreferenceStore(engine_->prefs().file()).get_int("unsaved"), 3);
}

}  // namespace
