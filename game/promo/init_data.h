#pragma once
#include <optional>
#include <string>

// The start-up configuration as the developer's server sends it: a JSON
// object of texts, keyed by the field names.
struct InitData {
    std::string apply;
    std::string tenjin;
    std::string jisha_webview;
    std::string pause_limit_secound;
    std::string menu_limit_secound;
    std::string menu_limit_count;
    std::string iriguti_limit_secound;
    std::string ads_kidou;
    std::string ads_restrant;
    std::string ads_iriguti;

    // Nothing for text that is not a JSON object; missing keys stay empty.
    static std::optional<InitData> FromJson(const std::string& text);
};
