#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "engine/core/log.h"
#include "engine/io/file_system.h"
#include "engine/io/preference_store.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/platform_identity.h"
#include "engine/render/image_codec.h"
#include "framework/native/kelvos_native_share.h"
#include "framework/native/kv_core_utils.h"
#include "framework/utils/base64.h"
#include "platform/kv_core_utils_native.h"
#include "tests/framework/framework_fixture.h"

namespace framework_tests {

using namespace com::tavrin::kelvos;
using namespace engine::android;
using engine::platform::RuntimePlatform;
using engine::platform::ScopedRuntimePlatform;
using platform::KVCoreUtilsNative;

// The native utility class as a test wants it: answers by method name and
// records every call.
class FakeUtils : public JavaClass {
public:
    // A method with no entry here raises the no-such-method error instead of returning a default,
    // so a test must script each call it expects to succeed.
    std::map<std::string, std::function<JavaValue(const JavaArgs&)>> answers;
    std::vector<std::pair<std::string, JavaArgs>> calls;

    std::string class_name() const override { return KVCoreUtils::JAVA_CLASS; }
    // The call is recorded before the lookup, so a method without an answer still shows up in the
    // records.
    JavaValue call_static(const std::string& method, const JavaArgs& args) override {
        calls.emplace_back(method, args);
        auto it = answers.find(method);
        if (it == answers.end()) throw_no_such_method(class_name(), method);
        return it->second(args);
    }
};

class KVCoreUtilsTest : public FrameworkTest {
protected:
    std::shared_ptr<FakeUtils> fake = std::make_shared<FakeUtils>();
    std::shared_ptr<KVCoreUtilsNative> standIn() {
        return AndroidRuntime::instance().find_as<KVCoreUtilsNative>(KVCoreUtils::JAVA_CLASS);
    }
    void SetUp() override {
        FrameworkTest::SetUp();
        if (auto native = standIn()) native->clear_records();
    }
};

// Runs each file content through GetGameConf and compares all four switches, so a bad file is seen
// to leave its neighbours at their defaults too.
TEST_F(KVCoreUtilsTest, GameConfKeepsTheDefaultsOfWhatTheFileDoesNotSay) {
    struct Case {
        const char* what;
        std::optional<std::string> file;  // nothing: the file is missing
        bool tamselAd, externalLinks, contact, fcm;
    };
    // The defaults are true, false, true, true. A value of the wrong kind discards the whole file,
    // not just that switch: with ShowFcm given as "no", ShowContact stays true although the same
    // file sets it to false. A leading byte-order mark, in contrast, is skipped and the switch
    // after it counts.
    const Case cases[] = {
        {"missing file", std::nullopt, true, false, true, true},
        {"empty file", "", true, false, true, true},
        {"one switch off", R"({"ShowFcm": false})", true, false, true, false},
        {"every switch flipped", R"({"ShowTamselAd":false,"ShowExternalLinks":true,"ShowContact":false,"ShowFcm":false})",
         false, true, false, false},
        {"byte-order mark", "\xEF\xBB\xBF{\"ShowTamselAd\": false}", false, false, true, true},
        {"bad JSON", R"({"ShowFcm": fal)", true, false, true, true},
        {"a switch of the wrong kind", R"({"ShowFcm": "no", "ShowContact": false})", true, false, true, true},
        {"JSON null", "null", true, false, true, true},
        {"not an object", "[false]", true, false, true, true},
    };
    ScopedJavaClass utils(KVCoreUtils::JAVA_CLASS, fake);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again on each pass because the lambda refers to the loop's current case and must not
        // be called after that case is gone.
        fake->answers["readTextFileFromAssets"] = [&](const JavaArgs& args) -> JavaValue {
            EXPECT_EQ(args.at(1).as_string(), "GameConf.json");
            // A missing asset arrives as a Java exception, which GetGameConf has to turn into the
            // defaults rather than pass on.
            if (!c.file) throw AndroidJavaException("java.io.FileNotFoundException: GameConf.json");
            return *c.file;
        };
        KVCoreUtils::GameConf conf = KVCoreUtils::GetGameConf();
        EXPECT_EQ(conf.ShowTamselAd, c.tamselAd);
        EXPECT_EQ(conf.ShowExternalLinks, c.externalLinks);
        EXPECT_EQ(conf.ShowContact, c.contact);
        EXPECT_EQ(conf.ShowFcm, c.fcm);
    }
}

TEST_F(KVCoreUtilsTest, TheShippedGameConfHasEverySwitchAtItsDefault) {
    auto conf = KVCoreUtils::GetGameConf();
    EXPECT_TRUE(conf.ShowTamselAd);
    EXPECT_FALSE(conf.ShowExternalLinks);
    EXPECT_TRUE(conf.ShowContact);
    EXPECT_TRUE(conf.ShowFcm);
    // The defaults alone would prove little, since a missing file gives them as well. Finding the
    // switch in the text shows that the file was really read.
    EXPECT_NE(KVCoreUtils::ReadTextFileFromAssets("GameConf.json").find("\"ShowFcm\""), std::string::npos);
}

// An empty title drops the bracketed heading together with its line break, while the description
// and the link are joined by one space in both forms.
TEST_F(KVCoreUtilsTest, ShareTexts) {
    EXPECT_EQ(KVCoreUtils::ShareText("", "A room to escape", "https://example.com/x"),
              "A room to escape https://example.com/x");
    EXPECT_EQ(KVCoreUtils::ShareText("索雷尔", "A room to escape", "https://example.com/x"),
              "【索雷尔】\nA room to escape https://example.com/x");

    KVCoreUtils::SocialShare("T", "d", "u", "/tmp/i.jpg");
    ASSERT_EQ(standIn()->shares().size(), 1u);
    EXPECT_EQ(standIn()->shares()[0].text, "【T】\nd u");
    EXPECT_EQ(standIn()->shares()[0].image_path, "/tmp/i.jpg");
}

TEST_F(KVCoreUtilsTest, Md5OfTextAsLowerCaseHex) {
    EXPECT_EQ(KVCoreUtils::GetMD5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(KVCoreUtils::GetMD5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

// Two groups behave differently here: the wrappers give a fallback value, while SocialShare,
// IsAppOnDevice and ExecApplicationQuit let the exception through, so their callers must check the
// platform or catch it.
TEST_F(KVCoreUtilsTest, OffAndroidTheWrappersFallBackAndTheOthersRaise) {
    for (RuntimePlatform platform : {RuntimePlatform::Editor, RuntimePlatform::Other, RuntimePlatform::IPhonePlayer}) {
        SCOPED_TRACE(engine::platform::to_string(platform));
        ScopedRuntimePlatform on(platform);
        EXPECT_EQ(KVCoreUtils::GetDeviceCRC(), "unknown");
        EXPECT_EQ(KVCoreUtils::GetAppName(), "unknown");
        EXPECT_EQ(KVCoreUtils::GetAppVersion(), "unknown");
        EXPECT_FALSE(KVCoreUtils::IsDebugVersion());
        EXPECT_EQ(KVCoreUtils::ReadTextFileFromAssets("GameConf.json"), "");
        EXPECT_EQ(KVCoreUtils::EncodeBase64("x"), "");
        EXPECT_EQ(KVCoreUtils::DecodeBase64("eA=="), "");
        EXPECT_FALSE(KVCoreUtils::JoinQQGroup());
        EXPECT_NO_THROW(KVCoreUtils::ShowAlertDialog("t", "d"));
        EXPECT_THROW(KVCoreUtils::SocialShare("t", "d", "u", "p"), AndroidJavaException);
        EXPECT_THROW(KVCoreUtils::IsAppOnDevice("com.tencent.mobileqq"), AndroidJavaException);
        EXPECT_THROW(KVCoreUtils::ExecApplicationQuit(), AndroidJavaException);
        // The asset text is empty on these platforms, so the configuration falls back to its
        // defaults, where ShowFcm is true.
        EXPECT_TRUE(KVCoreUtils::GetGameConf().ShowFcm);
    }
    // The three quit attempts above threw, and none of them may have reached the engine.
    EXPECT_FALSE(eng().quit_requested());
}

TEST_F(KVCoreUtilsTest, OnTheAndroidPlayerTheStandInAnswers) {
    EXPECT_EQ(KVCoreUtils::GetAppName(), engine::platform::app_identity().name);
    EXPECT_EQ(KVCoreUtils::GetAppVersion(), engine::platform::app_identity().version);
    EXPECT_FALSE(KVCoreUtils::IsDebugVersion());
    std::string crc = KVCoreUtils::GetDeviceCRC();
    // Eight digits are required whatever the value, so a checksum with leading zeros has to be
    // padded.
    EXPECT_EQ(crc.size(), 8u);
    EXPECT_EQ(crc.find_first_not_of("0123456789ABCDEF"), std::string::npos) << crc;
    EXPECT_EQ(KVCoreUtils::GetDeviceCRC(), KVCoreUtils::GetDeviceCRC());
    EXPECT_EQ(KVCoreUtils::EncodeBase64("索雷尔"), "57Si6Zu35bCU");
    EXPECT_EQ(KVCoreUtils::DecodeBase64("57Si6Zu35bCU"), "索雷尔");
    // Malformed input gives empty text here, unlike Encrypter::Base64Decode, which throws for it.
    EXPECT_EQ(KVCoreUtils::DecodeBase64("not base64"), "");
    EXPECT_FALSE(KVCoreUtils::JoinQQGroup());
    EXPECT_FALSE(KVCoreUtils::IsAppOnDevice("com.tencent.mobileqq"));
    EXPECT_EQ(KVCoreUtils::ReadTextFileFromAssets("../scenes/build.json"), "");
}

TEST_F(KVCoreUtilsTest, AlertsGoToTheNativeDialogExceptInTheEditor) {
    KVCoreUtils::ShowAlertDialog("网络错误", "暂时无法显示广告，请稍后重试");
    ASSERT_EQ(standIn()->alerts().size(), 1u);
    EXPECT_EQ(standIn()->alerts()[0].title, "网络错误");
    EXPECT_EQ(standIn()->alerts()[0].desc, "暂时无法显示广告，请稍后重试");

    ScopedRuntimePlatform editor(RuntimePlatform::Editor);
    engine::LogCapture log;
    KVCoreUtils::ShowAlertDialog("t", "d");
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "[t]d"));
    // The count is still the one from the first alert, so the editor's message went to the log and
    // not to the native dialog as well.
    EXPECT_EQ(standIn()->alerts().size(), 1u);
}

TEST_F(KVCoreUtilsTest, NativeQuitIsTheEnginesOrderlyQuit) {
    eng().prefs().set_string("unsaved", "yes");
    KVCoreUtils::ExecApplicationQuit();
    EXPECT_TRUE(eng().quit_requested());
    // A second store reads the file from disk, so the value is found only if quitting wrote it;
    // the test itself never saves.
    engine::PreferenceStore reread(eng().prefs().file());
    EXPECT_EQ(reread.get_string("unsaved"), "yes");
}

TEST_F(KVCoreUtilsTest, EncrypterBase64InAnEncoding) {
    using E = KVCoreUtils::Encrypter;
    EXPECT_EQ(E::Base64Encode("hello"), "aGVsbG8=");
    EXPECT_EQ(E::Base64Decode("aGVsbG8="), "hello");
    // The UTF-16 form is little-endian without a byte-order mark: "hi" becomes the bytes 68 00 69
    // 00, which are aABpAA== in Base64.
    EXPECT_EQ(E::Base64Encode("utf-16", "hi"), "aABpAA==");
    EXPECT_EQ(E::Base64Decode("utf-16", "aABpAA=="), "hi");
    // An unknown encoding name is not an error: the input comes back unchanged in both directions.
    EXPECT_EQ(E::Base64Encode("no-such-encoding", "hi"), "hi");
    EXPECT_EQ(E::Base64Decode("no-such-encoding", "aGk="), "aGk=");
    EXPECT_THROW(E::Base64Decode("a*b="), std::invalid_argument);
}

TEST_F(KVCoreUtilsTest, EncrypterGivesBackWhatIsNotText) {
    using E = KVCoreUtils::Encrypter;
    // UTF-16 bytes (little-endian) that are no text come back as the input.
    struct Case {
        const char* what;
        // Built with an explicit length in the table, since the bytes contain zeros at which a
        // plain literal would end.
        std::string bytes;
        std::string text;  // empty: the input comes back
    };
    // In the first case 3D D8 00 DE reads as the units D83D and DE00, which combine to 10000 +
    // F400 + 200 = 1F600 in hexadecimal, or F0 9F 98 80 in UTF-8. The others leave a surrogate
    // unpaired or a unit half filled.
    const std::vector<Case> cases = {
        {"a surrogate pair", std::string("\x3D\xD8\x00\xDE", 4), "\xF0\x9F\x98\x80"},
        {"a lone high surrogate", std::string("\x3D\xD8", 2), ""},
        {"a high surrogate before a letter", std::string("\x3D\xD8" "a\0", 4), ""},
        {"a lone low surrogate", std::string("a\0\x00\xDE", 4), ""},
        {"two high surrogates", std::string("\x3D\xD8\x3D\xD8", 4), ""},
        {"an odd number of bytes", std::string("a\0b", 3), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string base64 = Base64Encode(c.bytes);
        EXPECT_EQ(E::Base64Decode("utf-16", base64), c.text.empty() ? base64 : c.text);
    }
    // Text that is not UTF-8 cannot be encoded either: it comes back as it is.
    EXPECT_EQ(E::Base64Encode("utf-16", "a\xC0\xAC"), "a\xC0\xAC");
    // ED A0 80 would spell the surrogate D800, and C0 AC above is a two-byte spelling of the
    // one-byte code 2C; UTF-8 forbids both.
    EXPECT_EQ(E::Base64Encode("utf-16", "\xED\xA0\x80"), "\xED\xA0\x80");
}

TEST(Base64Test, OnlyTheAlphabetAndEndPaddingDecode) {
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    };
    // The optional keeps a refusal apart from an empty result: "" decodes to no bytes, while "aGk"
    // is refused because its padding is missing. Spaces and line breaks are skipped, but other
    // control characters, the URL-safe signs - and _, and padding before the end are refused.
    const Case cases[] = {
        {"Sdr9", std::string("\x49\xDA\xFD", 3)},
        {"aGk=", "hi"},
        {"aA==", "h"},
        {" aG\nk= ", "hi"},
        {"", ""},
        {"Sdr9----", std::nullopt},
        {"Sdr9-", std::nullopt},
        {"Sdr-", std::nullopt},
        {"aGk_", std::nullopt},
        {"aG=k", std::nullopt},
        {"a===", std::nullopt},
        {"aGk", std::nullopt},
        {"aGk=\x01", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Base64Decode(c.text), c.bytes);
    }
}

class NativeShareTest : public KVCoreUtilsTest {};

TEST_F(NativeShareTest, TheImageIsWrittenThenShared) {
    engine::LogCapture log;
    // Two by two pixels of four bytes each need exactly 16 bytes.
    engine::Texture red{2, 2, std::vector<uint8_t>(16, 0xFF)};
    KelvosNativeShare::Instance().ShareTexture("", "d", "u", &red);
    EXPECT_TRUE(log.contains("create temp screenshot directory"));
    test_engine().frames(3);
    EXPECT_TRUE(standIn()->shares().empty());  // 0.2 s of real time first
    // Together with the frames above this passes the delay, so the share must have happened by
    // now.
    test_engine().seconds(0.3);

    auto image = eng().paths().persistent_data() / "datas" / "screencapture.jpg";
    // Stops the test when there is no image, because the next line dereferences the bytes it reads
    // without a check.
    ASSERT_TRUE(std::filesystem::exists(image));
    auto decoded = engine::decode_image(*engine::files::read_bytes(image));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 2);
    ASSERT_EQ(standIn()->shares().size(), 1u);
    EXPECT_EQ(standIn()->shares()[0].text, "d u");
    EXPECT_EQ(standIn()->shares()[0].image_path, image.string());
}

// A null texture selects the screen capture. The editor still writes the picture and leaves out
// just the native call; half a second is past the delay, so the empty list means no share rather
// than a pending one.
TEST_F(NativeShareTest, WithoutATextureTheScreenIsCapturedAndTheEditorSharesNothing) {
    ScopedRuntimePlatform editor(RuntimePlatform::Editor);
    KelvosNativeShare::Instance().ShareTexture("t", "d", "u", nullptr);
    test_engine().seconds(0.5);
    EXPECT_TRUE(std::filesystem::exists(eng().paths().persistent_data() / "datas" / "screencapture.jpg"));
    EXPECT_TRUE(standIn()->shares().empty());
}

}  // namespace framework_tests
