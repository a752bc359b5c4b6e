/*
 * Serves a Java utility class from a table of lambdas. The constructor fills the table with a
 * name, an argument count and a body for each method; call_static looks up the name, checks the
 * count and runs the body. Alerts and shares also go into lists on the object, which stay until
 * clear_records. Bad input leaves as an AndroidJavaException whose text names the Java exception.
 */
#include "platform/kv_core_utils_native.h"

#include <SDL.h>
#include <openssl/evp.h>
#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/io/packaged_assets.h"
#include "engine/platform/platform_identity.h"

namespace platform {

using namespace engine::android;
using engine::Engine;
using engine::log;

namespace {

std::string encode_base64(const std::string& bytes) {
    // Each group of up to 3 bytes becomes 4 characters: 1 byte needs 4, 4 bytes need 8.
    // EVP_EncodeBlock also writes a closing zero, which falls on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string decode_base64(const std::string& text) {
    std::string clean;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) clean.push_back(c);
    // EVP_DecodeBlock takes only whole groups of 4, so the length is checked once the whitespace
    // is gone.
    if (clean.size() % 4 != 0) throw AndroidJavaException("java.lang.IllegalArgumentException: bad base-64");
    std::string out(clean.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (n < 0) throw AndroidJavaException("java.lang.IllegalArgumentException: bad base-64");
    // EVP_DecodeBlock counts padding as decoded zero bytes, so they are cut off here: "QQ==" gives
    // n = 3, padding = 2 and the single byte "A".
    size_t padding = 0;
    if (!clean.empty() && clean.back() == '=') ++padding;
    if (clean.size() > 1 && clean[clean.size() - 2] == '=') ++padding;
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

// The utility class takes the activity first; a null one fails as in Java.
void expect_activity(const std::string& method, const JavaArgs& args) {
    // The empty test comes first, so args[0] is not read from an empty list.
    if (args.empty() || args[0].is_null() || !std::holds_alternative<JavaObjectRef>(args[0].storage()))
        throw AndroidJavaException("java.lang.NullPointerException: " + method + " needs the activity");
}

}  // namespace

// The bodies index args without checking its size, because call_static has matched the count given
// here before it runs them. A new body must keep its count in step with the highest index it
// reads.
KVCoreUtilsNative::KVCoreUtilsNative() {
    add("readTextFileFromAssets", 2, [](const JavaArgs& args) -> JavaValue {
        expect_activity("readTextFileFromAssets", args);
        const std::string& name = args[1].as_string();
        auto text = Engine::current().packaged_assets().read_text(name);
        if (!text) throw AndroidJavaException("java.io.FileNotFoundException: " + name);
        return *text;
    });
    add("getDeviceCRC", 1, [](const JavaArgs& args) -> JavaValue {
        expect_activity("getDeviceCRC", args);
        return device_crc();
    });
    add("getAppName", 1, [](const JavaArgs& args) -> JavaValue {
        expect_activity("getAppName", args);
        return engine::platform::app_identity().name;
    });
    add("getAppVersion", 1, [](const JavaArgs& args) -> JavaValue {
        expect_activity("getAppVersion", args);
        return engine::platform::app_identity().version;
    });
    add("isDebugVersion", 1, [](const JavaArgs& args) -> JavaValue {
        expect_activity("isDebugVersion", args);
        return Engine::current().options().dev;
    });
    add("encodeBase64", 1, [](const JavaArgs& args) -> JavaValue { return encode_base64(args[0].as_string()); });
    add("decodeBase64", 1, [](const JavaArgs& args) -> JavaValue { return decode_base64(args[0].as_string()); });
    add("showAlertDialog", 3, [this](const JavaArgs& args) -> JavaValue {
        expect_activity("showAlertDialog", args);
        Alert alert{args[1].as_string(), args[2].as_string()};
        log("[KVCoreUtils] alert: " + alert.title + " / " + alert.desc);
        alerts_.push_back(alert);
        // The message box blocks until someone closes it, which would hang a headless run. The
        // alert is recorded before this, so it is in the list either way.
        if (!Engine::current().options().headless)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, alert.title.c_str(), alert.desc.c_str(), nullptr);
        return {};
    });
    add("openShareDialog", 3, [this](const JavaArgs& args) -> JavaValue {
        expect_activity("openShareDialog", args);
        // A share without a picture passes null, stored as an empty path, and the log line then
        // leaves out the brackets.
        Share share{args[1].as_string(), args[2].is_null() ? std::string() : args[2].as_string()};
        log("[KVCoreUtils] share: " + share.text + (share.image_path.empty() ? "" : " [" + share.image_path + "]"));
        shares_.push_back(share);
        return {};
    });
    add("isAppOnDevice", 2, [](const JavaArgs& args) -> JavaValue {
        expect_activity("isAppOnDevice", args);
        args[1].as_string();
        return false;  // no Android packages on a desktop
    });
    add("execApplicationQuit", 0, [](const JavaArgs&) -> JavaValue {
        Engine::current().quit();
        return {};
    });
}

// Adding a name twice replaces the earlier entry, so a method has one argument count and no
// overloads.
void KVCoreUtilsNative::add(const std::string& name, size_t arity, Method method) {
    methods_[name] = {arity, std::move(method)};
}

JavaValue KVCoreUtilsNative::call_static(const std::string& method, const JavaArgs& args) {
    auto it = methods_.find(method);
    // This has to leave by exception, as the next line dereferences the iterator.
    if (it == methods_.end()) throw_no_such_method(kClassName, method);
    expect_arity(kClassName, method, args, it->second.first);
    return it->second.second(args);
}

void KVCoreUtilsNative::clear_records() {
    alerts_.clear();
    shares_.clear();
}

// The seed is the machine id, or the host name when that file is absent or empty, followed by the
// application identifier, so two applications on one machine have different seeds. Changing what
// goes into the seed changes the result on existing machines.
std::string KVCoreUtilsNative::device_crc() {
    std::string seed;
    std::ifstream id("/etc/machine-id");
    // The file goes in whole, with any final newline; trimming it would alter the checksum.
    if (id) seed.assign(std::istreambuf_iterator<char>(id), std::istreambuf_iterator<char>());
    if (seed.empty()) {
        char host[256] = {};
        // The buffer starts zeroed and its last byte is held back, so a cut-off name still ends in
        // a zero.
        if (::gethostname(host, sizeof host - 1) == 0) seed = host;
    }
    seed += engine::platform::app_identity().identifier;
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(seed.data()), static_cast<uInt>(seed.size()));
    char text[16];
    // Leading zeros are kept: 0x1A2B becomes "00001A2B". A 32-bit checksum fills at most 8 of the
    // 16 characters.
    std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(crc));
    return text;
}

}  // namespace platform
