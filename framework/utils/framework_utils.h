#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "framework/utils/base64.h"

namespace com::tavrin::kelvos {

// JSON text to and from records (through their nlohmann to_json/from_json),
// optionally wrapped in Base64, and the player's random id.
class FrameworkUtils {
public:
    // Indented with two blanks when isIntend, compact otherwise. Errors of
    // the JSON library propagate.
    template <class T>
    static std::string JsonSerialize(const T& inputClass, bool isIntend) {
        return dump(nlohmann::json(inputClass), isIntend);
    }

    // The text read into a new T; nothing when the text is the JSON null (or
    // blank). Byte-order marks at either end are ignored. Errors of the JSON
    // library propagate.
    template <class T>
    static std::optional<T> JsonDeserialize(std::string_view json) {
        return read<T>(TrimByteOrderMarks(json));
    }

    // Compact JSON in UTF-8, then standard Base64; empty on any error.
    template <class T>
    static std::string JsonSerializeWithBase64(const T& inputClass) {
        try {
            return Base64Encode(JsonSerialize(inputClass, false));
        } catch (const std::exception&) {
            return {};
        }
    }

    // The reverse; nothing on any error.
    template <class T>
    static std::optional<T> JsonDeserializeWithBase64(std::string_view b) {
        try {
            auto bytes = Base64Decode(TrimByteOrderMarks(b));
            if (!bytes) return std::nullopt;
            return read<T>(*bytes);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // A per-installation player id kept under "player-uuid" in the platform's
    // preference store: a platform prefix and 32 hexadecimal digits.
    static std::string GetRandomUserId();

    // Drops every U+FEFF at the start and at the end.
    static std::string TrimByteOrderMarks(std::string_view text);

private:
    static std::string dump(const nlohmann::json& json, bool indent);
    static bool is_blank(std::string_view text);

    template <class T>
    static std::optional<T> read(const std::string& text) {
        if (is_blank(text)) return std::nullopt;
        nlohmann::json json = nlohmann::json::parse(text);
        if (json.is_null()) return std::nullopt;
        return json.get<T>();
    }
};

}  // namespace com::tavrin::kelvos
