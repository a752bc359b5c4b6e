#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/platform/android_bridge.h"

namespace com::tavrin::kelvos {

// The framework's gateway to the maker's native utility class and to the
// game's activity. Most wrappers catch every error and return a fixed
// fallback; SocialShare, IsAppOnDevice and ExecApplicationQuit hand errors
// to their callers.
class KVCoreUtils {
public:
    static constexpr const char* JAVA_CLASS = "com.tavrin.kvjniutils.kvcoreutils.KVCoreUtils";

    // The packaged feature switches of "GameConf.json"; keys missing from
    // the file keep these defaults.
    struct GameConf {
        bool ShowTamselAd = true;
        bool ShowExternalLinks = false;
        bool ShowContact = true;
        bool ShowFcm = true;

        friend void from_json(const nlohmann::json& j, GameConf& conf);
        friend void to_json(nlohmann::json& j, const GameConf& conf);
    };

    // Base64 of a text's bytes in an encoding ("utf-8" when none is given;
    // also "us-ascii" and "utf-16"), and back.
    class Encrypter {
    public:
        // The input unchanged when it cannot be encoded.
        static std::string Base64Encode(const std::string& source);
        static std::string Base64Encode(const std::string& encodeType, const std::string& source);
        // Raises std::invalid_argument for a text that is not Base64; the
        // input unchanged when the bytes cannot be made into text.
        static std::string Base64Decode(const std::string& result);
        static std::string Base64Decode(const std::string& encodeType, const std::string& result);
    };

    static std::string ReadTextFileFromAssets(const std::string& fileName);
    static std::string GetDeviceCRC();
    static std::string GetAppName();
    static std::string GetAppVersion();
    static bool IsDebugVersion();
    static std::string EncodeBase64(const std::string& value);
    static std::string DecodeBase64(const std::string& value);
    static void ShowAlertDialog(const std::string& title, const std::string& desc);
    static void SocialShare(const std::string& title, const std::string& desc, const std::string& url,
                            const std::string& imagePath);
    static bool IsAppOnDevice(const std::string& packageName);
    static void ExecApplicationQuit();
    static bool JoinQQGroup();

    // Read anew from the packaged "GameConf.json" at every call.
    static GameConf GetGameConf();
    // 32 lower-case hexadecimal digits of the MD5 of the text's bytes.
    static std::string GetMD5Hash(const std::string& msg);
    // What SocialShare hands to the share dialog.
    static std::string ShareText(const std::string& title, const std::string& desc, const std::string& url);

    static const engine::android::AndroidJavaClass& getUtilClass();
    static const engine::android::AndroidJavaClass& getHostClass();
    static engine::android::AndroidJavaObject getHostActivity();

private:
    template <class R, class Fn>
    static R with_fallback(const char* method, R fallback, Fn&& fn);

    static inline std::optional<engine::android::AndroidJavaClass> proxy;
    static inline std::optional<engine::android::AndroidJavaClass> host;
};

}  // namespace com::tavrin::kelvos
