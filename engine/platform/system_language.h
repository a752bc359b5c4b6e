#pragma once
#include <string>

namespace engine::platform {

// The name of the system's language as the platform reports it
// ("Japanese", "ChineseSimplified", "English", ... "Unknown"), taken from
// the locale settings of the environment (LC_ALL, LC_MESSAGES, LANG).
std::string system_language();

// The same for a locale name such as "ja_JP.UTF-8".
std::string language_of_locale(const std::string& locale);

}  // namespace engine::platform
