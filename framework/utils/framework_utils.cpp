/*
 * Supplies the text helpers behind the JSON templates in the header, and the player id. The id is
 * made once from random bytes, stored in the preferences and read back from there on later calls.
 */
#include "framework/utils/framework_utils.h"

#include <openssl/rand.h>

#include <cstdio>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/io/preference_store.h"
#include "engine/platform/platform_identity.h"

namespace com::tavrin::kelvos {

namespace {

// U+FEFF as its three UTF-8 bytes.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string new_hex_id() {
    unsigned char bytes[16];
    // Failing here leaves the preferences untouched, so a later call can try again.
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for a player id");
    // A version-4 identifier, as the platform's random ids are.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    // Keeps the low six bits and sets the top two to binary 10, so 0xFF becomes 0xBF.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    std::string hex;
    // Two digits and the terminating zero.
    char digits[3];
    for (unsigned char b : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        hex += digits;
    }
    return hex;
}

}  // namespace

std::string FrameworkUtils::TrimByteOrderMarks(std::string_view text) {
    while (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    while (text.ends_with(kByteOrderMark)) text.remove_suffix(kByteOrderMark.size());
    return std::string(text);
}

std::string FrameworkUtils::dump(const nlohmann::json& json, bool indent) {
    // An indent of -1 means a single line. The replace handler puts U+FFFD in place of invalid
    // UTF-8, where the default handler would throw.
    return json.dump(indent ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool FrameworkUtils::is_blank(std::string_view text) {
    // True for empty text as well, which lets read return nothing before the parser would throw on
    // it.
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string FrameworkUtils::GetRandomUserId() {
    auto& prefs = engine::Engine::current().prefs();
    std::string id = prefs.get_string("player-uuid", "");
    // A stored id is returned as found, whatever its prefix or length.
    if (!id.empty()) {
        engine::log(id);
        return id;
    }
    const char* prefix = engine::platform::is_iphone_player()   ? "ios"
                         : engine::platform::is_android_player() ? "android"
                                                                 : "player";
    // On an iPhone this gives "ios" and 32 digits, 35 characters in all.
    id = prefix + new_hex_id();
    prefs.set_string("player-uuid", id);
    prefs.save();
    return id;
}

}  // namespace com::tavrin::kelvos
