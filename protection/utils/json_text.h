#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace com::tavrin::kvguard::utils {

// The kit's flat JSON layout: "{", the members joined by ",", "}", each
// member as the quoted name, a colon, one space and the value. Text values
// are quoted with JSON escaping (quotes, backslashes and control characters
// escaped, other characters as they are), so a value without those
// characters is written byte for byte.
class JsonText {
public:
    JsonText& text(std::string_view name, std::string_view value);
    JsonText& integer(std::string_view name, int64_t value);
    std::string str() const;

private:
    std::vector<std::string> members_;
};

std::string json_quote(std::string_view value);

}  // namespace com::tavrin::kvguard::utils
