/*
 * Builds a flat JSON object piece by piece: each call appends one finished member and returns the
 * object for chaining, and str joins them in call order. Repeated names are not merged.
 */
#include "protection/utils/json_text.h"

#include <nlohmann/json.hpp>

namespace com::tavrin::kvguard::utils {

std::string json_quote(std::string_view value) {
    // Bytes that are not UTF-8 are replaced rather than refused.
    return nlohmann::json(std::string(value)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

JsonText& JsonText::text(std::string_view name, std::string_view value) {
    members_.push_back(json_quote(name) + ": " + json_quote(value));
    return *this;
}

JsonText& JsonText::integer(std::string_view name, int64_t value) {
    members_.push_back(json_quote(name) + ": " + std::to_string(value));
    return *this;
}

std::string JsonText::str() const {
    // Two members give {"a": 1,"b": "x"}; none give {}.
    std::string out = "{";
    for (size_t i = 0; i < members_.size(); ++i) {
        if (i) out += ",";
        out += members_[i];
    }
    return out + "}";
}

}  // namespace com::tavrin::kvguard::utils
