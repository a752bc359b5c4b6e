/*
 * Fills an InitData from the server's JSON text through a table that pairs each key with the
 * member it sets; keys outside the table are ignored.
 */
#include "game/promo/init_data.h"

#include <nlohmann/json.hpp>

std::optional<InitData> InitData::FromJson(const std::string& text) {
    // The false argument turns parse exceptions off: malformed or empty text gives a discarded
    // value, which is_object() then rejects along with arrays and plain values.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    InitData data;
    const std::pair<const char*, std::string*> fields[] = {
        {"apply", &data.apply},
        {"tenjin", &data.tenjin},
        {"jisha_webview", &data.jisha_webview},
        {"pause_limit_secound", &data.pause_limit_secound},
        {"menu_limit_secound", &data.menu_limit_secound},
        {"menu_limit_count", &data.menu_limit_count},
        {"iriguti_limit_secound", &data.iriguti_limit_secound},
        {"ads_kidou", &data.ads_kidou},
        {"ads_restrant", &data.ads_restrant},
        {"ads_iriguti", &data.ads_iriguti},
    };
    for (const auto& [key, field] : fields) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) continue;
        // One value of another type rejects the whole reply, so {"apply":"1","tenjin":1} gives
        // nothing rather than a half-filled result.
        if (!it->is_string()) return std::nullopt;
        *field = it->get<std::string>();
    }
    return data;
}
