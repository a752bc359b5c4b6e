/*
 * Picks the first usable locale variable, cuts it down to its language code and looks up the
 * English name, with "Unknown" when either step finds nothing.
 */
#include "engine/platform/system_language.h"

#include <cstdlib>
#include <map>

namespace engine::platform {

std::string language_of_locale(const std::string& locale) {
    static const std::map<std::string, std::string> names{
        {"ar", "Arabic"},   {"cs", "Czech"},     {"da", "Danish"},  {"de", "German"},     {"el", "Greek"},
        {"en", "English"},  {"es", "Spanish"},   {"fi", "Finnish"}, {"fr", "French"},     {"he", "Hebrew"},
        {"hu", "Hungarian"}, {"id", "Indonesian"}, {"it", "Italian"}, {"ja", "Japanese"},  {"ko", "Korean"},
        {"nl", "Dutch"},    {"no", "Norwegian"}, {"nb", "Norwegian"}, {"pl", "Polish"},   {"pt", "Portuguese"},
        {"ro", "Romanian"}, {"ru", "Russian"},   {"sv", "Swedish"}, {"th", "Thai"},       {"tr", "Turkish"},
        {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
    };
    // "ja_JP.UTF-8" is cut at the underscore to "ja"; without a separator the whole name is the
    // code.
    std::string code = locale.substr(0, locale.find_first_of("_.@-"));
    if (code == "zh") {
        // Chinese needs more than the code: "zh_TW" gives ChineseTraditional, while "zh_CN" or a
        // bare "zh" gives ChineseSimplified.
        const bool traditional = locale.find("TW") != std::string::npos || locale.find("HK") != std::string::npos ||
                                 locale.find("Hant") != std::string::npos;
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    auto it = names.find(code);
    return it == names.end() ? "Unknown" : it->second;
}

std::string system_language() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // Unset, empty, "C" and "POSIX" values name no language, so the search moves on: LC_ALL=C
        // with LANG=de_DE gives German.
        if (value && *value && std::string(value) != "C" && std::string(value) != "POSIX")
            return language_of_locale(value);
    }
    return "Unknown";
}

}  // namespace engine::platform
