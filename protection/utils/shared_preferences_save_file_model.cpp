/*
 * Converts the four typed lists of the save store to JSON text and back. Both directions share one
 * list helper each, which handles the items, while small lambdas convert or check the value by
 * type. Reading is strict: one bad item throws and the whole text is rejected, so no half-filled
 * model is returned.
 */
#include "protection/utils/shared_preferences_save_file_model.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace com::tavrin::kvguard::utils {

namespace {
using json = nlohmann::ordered_json;

template <class List, class Fn>
json list_to_json(const List& list, Fn value) {
    json out = json::array();
    for (auto& item : list) {
        json o = json::object();
        // The ordered JSON type keeps insertion order, so "Key" is written before "Value".
        o["Key"] = item.Key;
        o["Value"] = value(item.Value);
        out.push_back(std::move(o));
    }
    return out;
}

template <class Item, class Fn>
std::vector<Item> list_from_json(const json& root, const char* name, Fn value) {
    std::vector<Item> out;
    // A missing or null list counts as empty; any other kind that is not an array throws.
    if (!root.contains(name) || root.at(name).is_null()) return out;
    const json& list = root.at(name);
    if (!list.is_array()) throw std::runtime_error(std::string("\"") + name + "\" is not a list");
    for (const json& o : list) {
        if (!o.is_object() || !o.contains("Key") || !o.at("Key").is_string())
            throw std::runtime_error(std::string("an item of \"") + name + "\" has no key");
        Item item;
        item.Key = o.at("Key").get<std::string>();
        // Without "Value" the item keeps its default: null text, 0 or false. An explicit null is
        // allowed for text only.
        if (o.contains("Value")) item.Value = value(o.at("Value"));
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
    // The float widens to a double without loss, so a finite value reads back the same: 0.1f is
    // written as 0.10000000149011612.
    root["FloatData"] = list_to_json(FloatData, [](float v) { return json(v); });
    root["BoolData"] = list_to_json(BoolData, [](bool v) { return json(v); });
    // Bytes that are not UTF-8 are replaced; by default dump would throw on them.
    return root.dump(-1, ' ', false, json::error_handler_t::replace);
}

SharedPreferencesSaveFileModel SharedPreferencesSaveFileModel::FromJson(const std::string& text) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        // Callers thus meet a single exception type for bad syntax and bad structure.
        throw std::runtime_error(e.what());
    }
    if (!root.is_object()) throw std::runtime_error("the save data is not an object");
    auto expect = [](bool ok, const char* what) {
        if (!ok) throw std::runtime_error(std::string("a value of \"") + what + "\" has the wrong type");
    };
    SharedPreferencesSaveFileModel model;
    model.StringData = list_from_json<StringItem>(root, "StringData", [&](const json& v) {
        if (v.is_null()) return std::optional<std::string>();
        expect(v.is_string(), "StringData");
        return std::optional<std::string>(v.get<std::string>());
    });
    model.IntData = list_from_json<IntItem>(root, "IntData", [&](const json& v) {
        // A number written with a fraction, such as 5.0, is refused here, while the float list
        // also takes whole numbers.
        expect(v.is_number_integer(), "IntData");
        return v.get<int32_t>();
    });
    model.FloatData = list_from_json<FloatItem>(root, "FloatData", [&](const json& v) {
        expect(v.is_number(), "FloatData");
        return v.get<float>();
    });
    model.BoolData = list_from_json<BoolItem>(root, "BoolData", [&](const json& v) {
        expect(v.is_boolean(), "BoolData");
        return v.get<bool>();
    });
    return model;
}

}  // namespace com::tavrin::kvguard::utils
