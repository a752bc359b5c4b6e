/*
 * Passes calls on to a Java utility class and to the current activity, and adds text helpers that
 * need no Java: Base64 over a chosen encoding, an MD5 in hexadecimal and the wording of a shared
 * message. The two class handles are created on first use and then kept, while the activity is
 * fetched anew for each call that needs it. Wrappers built on with_fallback turn an exception into
 * a log line and a fixed value, so a caller cannot tell a failure from a real answer equal to that
 * value. GetGameConf reads its text through such a wrapper and falls back to the defaults of
 * GameConf.
 */
#include "framework/native/kv_core_utils.h"

#include <openssl/evp.h>

#include <cstdio>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/platform/platform_identity.h"
#include "framework/utils/base64.h"
#include "framework/utils/framework_utils.h"

namespace com::tavrin::kelvos {

using engine::android::AndroidJavaClass;
using engine::android::AndroidJavaObject;

namespace {

// Text (UTF-8) to the bytes of an encoding, and back; nothing when the
// encoding is unknown or the input does not fit it.
std::optional<std::string> utf8_to(const std::string& encoding, const std::string& text);
std::optional<std::string> utf8_from(const std::string& encoding, const std::string& bytes);

// On false, out still holds the code points read before the bad sequence, so a caller has to drop
// it, as utf8_to does.
bool decode_utf8(const std::string& text, std::u32string& out) {
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t length = engine::utf8_sequence(text, i, cp);
        // A zero length would also leave i where it is, so the loop has to end here.
        if (length == 0) return false;
        out.push_back(cp);
        i += length;
    }
    return true;
}

// The lead byte carries the highest bits and each further byte six more: 0x20AC gives E2 82 AC.
// The value is taken as valid, since utf8_from has joined or refused surrogates before it calls
// this.
void encode_utf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        // Four bytes, for code points beyond the 16-bit range: 0x1F600 gives F0 9F 98 80.
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Folds ASCII letters alone, whatever the locale, so that "UTF-8" and "utf-8" name the same
// encoding.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::optional<std::string> utf8_to(const std::string& encoding, const std::string& text) {
    std::string e = lower(encoding);
    // UTF-8 goes through as it is, without a check; malformed text is refused just for the
    // encodings below, which need its code points.
    if (e == "utf-8" || e == "utf8") return text;
    std::u32string points;
    if (!decode_utf8(text, points)) return std::nullopt;
    std::string out;
    if (e == "us-ascii" || e == "ascii") {
        // One '?' for each character outside ASCII, however many bytes it had in UTF-8.
        for (char32_t cp : points) out.push_back(cp < 0x80 ? static_cast<char>(cp) : '?');
        return out;
    }
    if (e == "utf-16" || e == "unicode" || e == "utf-16le") {
        // Low byte first and no byte order mark: 0x20AC is written as AC 20.
        auto unit = [&](char32_t u) {
            out.push_back(static_cast<char>(u & 0xFF));
            out.push_back(static_cast<char>((u >> 8) & 0xFF));
        };
        for (char32_t cp : points) {
            if (cp >= 0x10000) {
                // The 20 bits left after the subtraction are split in two halves of ten: 0x1F600
                // becomes 0xF600, whose halves 0x3D and 0x200 give the units D83D and DE00.
                cp -= 0x10000;
                unit(0xD800 + (cp >> 10));
                unit(0xDC00 + (cp & 0x3FF));
            } else {
                unit(cp);
            }
        }
        return out;
    }
    return std::nullopt;
}

std::optional<std::string> utf8_from(const std::string& encoding, const std::string& bytes) {
    std::string e = lower(encoding);
    if (e == "utf-8" || e == "utf8") return bytes;
    std::string out;
    if (e == "us-ascii" || e == "ascii") {
        // Counts bytes, not characters: a two-byte UTF-8 letter read as ASCII turns into two '?',
        // where utf8_to writes one.
        for (char c : bytes) out.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
        return out;
    }
    if (e == "utf-16" || e == "unicode" || e == "utf-16le") {
        // An odd count cannot be whole 16-bit units; refusing it also keeps bytes[i + 1] inside
        // the string.
        if (bytes.size() % 2 != 0) return std::nullopt;
        for (size_t i = 0; i < bytes.size(); i += 2) {
            char32_t u = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
            if (u >= 0xDC00 && u < 0xE000) return std::nullopt;  // a low surrogate first
            if (u >= 0xD800 && u < 0xDC00) {
                // A high surrogate is only text with its low one.
                if (i + 3 >= bytes.size()) return std::nullopt;
                char32_t low = static_cast<unsigned char>(bytes[i + 2]) | (static_cast<unsigned char>(bytes[i + 3]) << 8);
                if (low < 0xDC00 || low >= 0xE000) return std::nullopt;
                // Undoes the split in utf8_to: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                // Steps over the low surrogate; the loop's own step covers the high one.
                i += 2;
            }
            encode_utf8(u, out);
        }
        return out;
    }
    return std::nullopt;
}

}  // namespace

void from_json(const nlohmann::json& j, KVCoreUtils::GameConf& conf) {
    if (!j.is_object()) throw std::invalid_argument("GameConf is not an object");
    auto read = [&](const char* name, bool& field) {
        // An absent or null key leaves the field alone. Another kind of value is not converted:
        // get<bool> throws for 1 or "true".
        if (auto it = j.find(name); it != j.end() && !it->is_null()) field = it->get<bool>();
    };
    read("ShowTamselAd", conf.ShowTamselAd);
    read("ShowExternalLinks", conf.ShowExternalLinks);
    read("ShowContact", conf.ShowContact);
    read("ShowFcm", conf.ShowFcm);
}

void to_json(nlohmann::json& j, const KVCoreUtils::GameConf& conf) {
    j = nlohmann::json{{"ShowTamselAd", conf.ShowTamselAd},
                       {"ShowExternalLinks", conf.ShowExternalLinks},
                       {"ShowContact", conf.ShowContact},
                       {"ShowFcm", conf.ShowFcm}};
}

std::string KVCoreUtils::Encrypter::Base64Encode(const std::string& source) { return Base64Encode("utf-8", source); }

std::string KVCoreUtils::Encrypter::Base64Encode(const std::string& encodeType, const std::string& source) {
    // The encoding decides which bytes are encoded: "A" is the byte 41 in utf-8 but 41 00 in
    // utf-16, so the decoding side has to name the same one.
    auto bytes = utf8_to(encodeType, source);
    // The namespace is needed: inside this class the bare name finds the member functions, and the
    // call would come back here without end.
    return bytes ? kelvos::Base64Encode(*bytes) : source;
}

std::string KVCoreUtils::Encrypter::Base64Decode(const std::string& result) { return Base64Decode("utf-8", result); }

std::string KVCoreUtils::Encrypter::Base64Decode(const std::string& encodeType, const std::string& result) {
    auto bytes = kelvos::Base64Decode(result);
    if (!bytes) throw std::invalid_argument("not a Base64 text");
    auto text = utf8_from(encodeType, *bytes);
    return text ? *text : result;
}

const AndroidJavaClass& KVCoreUtils::getUtilClass() {
    // If the construction throws, the optional stays empty and the next call tries again.
    if (!proxy) proxy.emplace(JAVA_CLASS);
    return *proxy;
}

const AndroidJavaClass& KVCoreUtils::getHostClass() {
    if (!host) host.emplace(engine::android::kPlayerClass);
    return *host;
}

AndroidJavaObject KVCoreUtils::getHostActivity() {
    // Not cached, so each call gets the activity that is current at that moment.
    return getHostClass().get_static<AndroidJavaObject>(engine::android::kCurrentActivityField);
}

// The callers fetch the class and the activity inside fn, so a failure there is caught as well as
// one in the Java method. They name R themselves, because a literal such as "unknown" would
// otherwise be deduced as a pointer.
template <class R, class Fn>
R KVCoreUtils::with_fallback(const char* method, R fallback, Fn&& fn) {
    try {
        return fn();
    } catch (const std::exception& e) {
        engine::log(std::string("[KVCoreUtils]") + method + ": " + e.what());
        return fallback;
    }
}

std::string KVCoreUtils::ReadTextFileFromAssets(const std::string& fileName) {
    return with_fallback<std::string>("readTextFileFromAssets", "", [&] {
        return getUtilClass().call_static<std::string>("readTextFileFromAssets", getHostActivity(), fileName);
    });
}

std::string KVCoreUtils::GetDeviceCRC() {
    return with_fallback<std::string>("getDeviceCRC", "unknown",
                                      [&] { return getUtilClass().call_static<std::string>("getDeviceCRC", getHostActivity()); });
}

std::string KVCoreUtils::GetAppName() {
    return with_fallback<std::string>("getAppName", "unknown",
                                      [&] { return getUtilClass().call_static<std::string>("getAppName", getHostActivity()); });
}

std::string KVCoreUtils::GetAppVersion() {
    return with_fallback<std::string>("getAppVersion", "unknown", [&] {
        return getUtilClass().call_static<std::string>("getAppVersion", getHostActivity());
    });
}

// A failed call reads as "not a debug version".
bool KVCoreUtils::IsDebugVersion() {
    return with_fallback<bool>("isDebugVersion", false,
                               [&] { return getUtilClass().call_static<bool>("isDebugVersion", getHostActivity()); });
}

// Encoded by the Java side, unlike Encrypter, which works here in native code. An empty result can
// mean an empty answer or a failed call.
std::string KVCoreUtils::EncodeBase64(const std::string& value) {
    return with_fallback<std::string>("encodeBase64", "",
                                      [&] { return getUtilClass().call_static<std::string>("encodeBase64", value); });
}

std::string KVCoreUtils::DecodeBase64(const std::string& value) {
    return with_fallback<std::string>("decodeBase64", "",
                                      [&] { return getUtilClass().call_static<std::string>("decodeBase64", value); });
}

void KVCoreUtils::ShowAlertDialog(const std::string& title, const std::string& desc) {
    if (engine::platform::is_editor()) {
        engine::log_warning("[" + title + "]" + desc);
        return;
    }
    with_fallback<bool>("showAlertDialog", false, [&] {
        getUtilClass().call_static("showAlertDialog", getHostActivity(), title, desc);
        // with_fallback needs a value to return; this one is dropped.
        return true;
    });
}

// Title "A", description "B" and link "C" give "【A】", a line break and "B C"; without a title just
// "B C". The space is there even when the description or the link is empty.
std::string KVCoreUtils::ShareText(const std::string& title, const std::string& desc, const std::string& url) {
    if (title.empty()) return desc + " " + url;
    return "【" + title + "】\n" + desc + " " + url;
}

void KVCoreUtils::SocialShare(const std::string& title, const std::string& desc, const std::string& url,
                              const std::string& imagePath) {
    getUtilClass().call_static("openShareDialog", getHostActivity(), ShareText(title, desc, url), imagePath);
}

bool KVCoreUtils::IsAppOnDevice(const std::string& packageName) {
    return getUtilClass().call_static<bool>("isAppOnDevice", getHostActivity(), packageName);
}

void KVCoreUtils::ExecApplicationQuit() { getUtilClass().call_static("execApplicationQuit"); }

// Called on the activity itself, not on the utility class.
bool KVCoreUtils::JoinQQGroup() {
    return with_fallback<bool>("joinQQGroup", false, [&] { return getHostActivity().call<bool>("joinQQGroup"); });
}

KVCoreUtils::GameConf KVCoreUtils::GetGameConf() {
    // A failed read arrives here as an empty text, not as an exception. Whether the parser then
    // yields nothing or throws, the caller gets the defaults.
    std::string text = ReadTextFileFromAssets("GameConf.json");
    GameConf defaults;
    try {
        auto conf = FrameworkUtils::JsonDeserialize<GameConf>(text);
        return conf ? *conf : defaults;
    } catch (const std::exception& e) {
        engine::log_warning(std::string("[KVCoreUtils]GameConf.json unreadable, using the defaults: ") + e.what());
        return defaults;
    }
}

std::string KVCoreUtils::GetMD5Hash(const std::string& msg) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Hashes exactly size() bytes, zero bytes included, and sets length to the 16 bytes of an MD5.
    if (EVP_Digest(msg.data(), msg.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 unavailable");
    std::string hex;
    char digits[3];
    for (unsigned int i = 0; i < length; ++i) {
        // Two digits for each byte keep its leading zero: 0x0a is written "0a". The buffer's third
        // place holds the terminator.
        std::snprintf(digits, sizeof digits, "%02x", digest[i]);
        hex += digits;
    }
    if (hex.size() < 32) hex.insert(0, 32 - hex.size(), '0');
    return hex;
}

}  // namespace com::tavrin::kelvos
