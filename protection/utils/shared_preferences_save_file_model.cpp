/*
 * Turns the save store's four typed lists into one JSON object and back. Writing and reading both
 * go through a shared list helper, and a small lambda per list handles the value type. Failures
 * have two levels: text that is not a JSON object throws, while a single bad item costs only
 * itself. No state is kept between calls.
 */
#include "protection/utils/shared_preferences_save_file_model.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "engine/core/json_number.h"
#include "engine/core/log.h"
#include "engine/io/float_text.h"

namespace com::tavrin::kvguard::utils {

namespace {
using json = nlohmann::ordered_json;

template <class List, class Fn>
json list_to_json(const List& list, Fn value) {
    // Starts as an array so that an empty list is written as [] and not as null.
    json out = json::array();
    for (auto& item : list) {
        json o = json::object();
        o["Key"] = item.Key;
        o["Value"] = value(item.Value);
        out.push_back(std::move(o));
    }
    return out;
}

// One unreadable item (no key, a value of the wrong type) is dropped and
// logged; the rest of the store stays.
template <class Item, class Fn>
std::vector<Item> list_from_json(const json& root, const char* name, Fn value) {
    std::vector<Item> out;
    if (!root.contains(name) || root.at(name).is_null()) return out;
    const json& list = root.at(name);
    if (!list.is_array()) {
        engine::log_error(std::string("[PlayGuardKit]save data: \"") + name + "\" is not a list; dropped");
        return out;
    }
    for (const json& o : list) {
        // Empty means unreadable. For texts this is an optional inside an optional: the outer one
        // says whether the item can be read, the inner one whether the text is null.
        std::optional<decltype(Item::Value)> v;
        // An item with a key but no "Value" is kept with the type's default (0, false or a null
        // text). A "Value" of the wrong type leaves v empty.
        if (o.is_object() && o.contains("Key") && o.at("Key").is_string())
            v = o.contains("Value") ? value(o.at("Value")) : std::optional<decltype(Item::Value)>(Item{}.Value);
        if (!v) {
            engine::log_error(std::string("[PlayGuardKit]save data: an unreadable item of \"") + name +
                              "\" dropped");
            continue;
        }
        Item item;
        item.Key = o.at("Key").get<std::string>();
        item.Value = std::move(*v);
        out.push_back(std::move(item));
    }
    return out;
}
}  // namespace

std::string SharedPreferencesSaveFileModel::ToJson() const {
    json root = json::object();
    root["StringData"] = list_to_json(StringData, [](const std::optional<std::string>& v) {
        return v ? json(*v) : json(nullptr);
    });
    root["IntData"] = list_to_json(IntData, [](int32_t v) { return json(v); });
    // JSON has no NaN or infinity, and the library would write them as null, which FromJson drops.
    // They go out as text instead.
    root["FloatData"] = list_to_json(FloatData, [](float v) {
        const char* text = engine::non_finite_text(v);
        return text ? json(text) : json(v);
    });
    root["BoolData"] = list_to_json(BoolData, [](bool v) { return json(v); });
    // One line without indentation. Bytes that are not UTF-8 become U+FFFD; the default handler
    // would throw and lose the whole save.
    return root.dump(-1, ' ', false, json::error_handler_t::replace);
}

SharedPreferencesSaveFileModel SharedPreferencesSaveFileModel::FromJson(const std::string& text) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        throw std::runtime_error(e.what());
    }
    // A bare number or an array parses without error, so the shape needs its own check.
    if (!root.is_object()) throw std::runtime_error("the save data is not an object");
    SharedPreferencesSaveFileModel model;
    using Text = std::optional<std::string>;
    model.StringData = list_from_json<StringItem>(root, "StringData", [](const json& v) -> std::optional<Text> {
        // A null text is a readable value, so it returns a filled outer optional; nullopt here
        // would drop the item.
        if (v.is_null()) return Text();
        if (!v.is_string()) return std::nullopt;
        return Text(v.get<std::string>());
    });
    model.IntData = list_from_json<IntItem>(root, "IntData", [](const json& v) -> std::optional<int32_t> {
        // 3 passes, but 3.0 is a float to the parser and the item is dropped.
        if (!v.is_number_integer()) return std::nullopt;
        return engine::json_integer<int32_t>(v);
    });
    model.FloatData = list_from_json<FloatItem>(root, "FloatData", [](const json& v) -> std::optional<float> {
        if (v.is_number()) return engine::json_finite<float>(v);  // nothing for 1e39
        if (v.is_string())
            if (auto f = engine::non_finite_from_text(v.get<std::string>())) return static_cast<float>(*f);
        return std::nullopt;
    });
    model.BoolData = list_from_json<BoolItem>(root, "BoolData", [](const json& v) -> std::optional<bool> {
        if (!v.is_boolean()) return std::nullopt;
        return v.get<bool>();
    });
    return model;
}

}  // namespace com::tavrin::kvguard::utils
