#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace com::tavrin::kelvos {

// A list of records to a JSON array and back, through a one-member envelope.
class JsonHelper {
public:
    template <class T>
    struct Wrapper {
        std::vector<T> Items;

        friend void to_json(nlohmann::json& j, const Wrapper& w) { j = nlohmann::json{{"Items", w.Items}}; }
        friend void from_json(const nlohmann::json& j, Wrapper& w) {
            if (j.contains("Items")) j.at("Items").get_to(w.Items);
        }
    };

    template <class T>
    static std::string ToJsonFromList(const std::vector<T>& list) {
        // The envelope's opening brace, key and colon go, and its closing brace.
        std::string text = nlohmann::json(Wrapper<T>{list}).dump();
        constexpr std::string_view opening = R"({"Items":)";
        if (text.starts_with(opening)) text.erase(0, opening.size());
        if (text.ends_with('}')) text.pop_back();
        return text;
    }

    // Empty unless the text starts with "[".
    template <class T>
    static std::vector<T> ToListFromJson(const std::string& json) {
        if (!json.starts_with("[")) return {};
        return nlohmann::json::parse("{\"Items\":" + json + "}").get<Wrapper<T>>().Items;
    }
};

}  // namespace com::tavrin::kelvos
