#include "engine/io/preference_store.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/log.h"
#include "engine/io/file_system.h"

namespace engine {

using nlohmann::json;

namespace {

// The file holds one object: {"key": {"type": "int"|"float"|"string", "value": ...}}.
template <class Entry>
std::optional<Entry> decode(const json& item) {
    if (!item.is_object() || !item.contains("type") || !item.contains("value")) return std::nullopt;
    const json& type = item["type"];
    const json& value = item["value"];
    if (!type.is_string()) return std::nullopt;
    if (type == "int" && value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            auto v = value.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
            return Entry(static_cast<int>(v));
        }
        auto v = value.get<int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return Entry(static_cast<int>(v));
    }
    if (type == "float" && value.is_number()) return Entry(value.get<float>());
    if (type == "string" && value.is_string()) return Entry(value.get<std::string>());
    return std::nullopt;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) { reload(); }

void PreferenceStore::reload() {
    values_.clear();
    if (!files::exists(file_)) return;
    auto text = files::read_text(file_);
    if (!text) {
        log_error("preferences unreadable, starting empty: " + file_.string());
        return;
    }
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        // The damaged file stays as it is until the next save replaces it.
        log_error("preferences file is corrupt, starting empty: " + file_.string());
        return;
    }
    for (auto& [key, item] : doc.items()) {
        if (auto entry = decode<Entry>(item))
            values_.emplace(key, std::move(*entry));
        else
            log_error("preferences file " + file_.string() + ": bad entry \"" + key + "\" dropped");
    }
}

int PreferenceStore::get_int(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    auto* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float PreferenceStore::get_float(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string PreferenceStore::get_string(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

void PreferenceStore::set_int(const std::string& key, int value) { values_[key] = value; }
void PreferenceStore::set_float(const std::string& key, float value) { values_[key] = value; }
void PreferenceStore::set_string(const std::string& key, const std::string& value) { values_[key] = value; }

bool PreferenceStore::has_key(const std::string& key) const { return values_.count(key) > 0; }
void PreferenceStore::delete_key(const std::string& key) { values_.erase(key); }
void PreferenceStore::delete_all() { values_.clear(); }

bool PreferenceStore::save() {
    json doc = json::object();
    for (const auto& [key, entry] : values_) {
        json item;
        if (auto* i = std::get_if<int>(&entry)) {
            item = {{"type", "int"}, {"value", *i}};
        } else if (auto* f = std::get_if<float>(&entry)) {
            item = {{"type", "float"}, {"value", *f}};
        } else {
            item = {{"type", "string"}, {"value", std::get<std::string>(entry)}};
        }
        doc[key] = std::move(item);
    }
    // Text that is not valid UTF-8 is written with replacement characters
    // rather than failing the whole save.
    std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace);
    if (!files::replace_atomically(file_, text)) {
        log_error("cannot save preferences: " + file_.string());
        return false;
    }
    return true;
}

}  // namespace engine
