#include "engine/io/preference_store.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/json_number.h"
#include "engine/core/log.h"
#include "engine/io/file_system.h"
#include "engine/io/float_text.h"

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
        if (auto v = json_integer<int>(value)) return Entry(*v);
        return std::nullopt;
    }
    // A number no float holds (1e39) is a bad entry, not an infinity.
    if (type == "float" && value.is_number()) {
        if (auto v = json_finite<float>(value)) return Entry(*v);
        return std::nullopt;
    }
    if (type == "float" && value.is_string())
        if (auto v = non_finite_from_text(value.get<std::string>())) return Entry(static_cast<float>(*v));
    if (type == "string" && value.is_string()) return Entry(value.get<std::string>());
    return std::nullopt;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) { reload(); }

std::filesystem::path PreferenceStore::copy_file() const {
    std::filesystem::path copy = file_;
    copy += ".bak";
    return copy;
}

std::optional<PreferenceStore::Values> PreferenceStore::parse(const std::filesystem::path& file) {
    auto text = files::read_text(file);
    if (!text) return std::nullopt;
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    Values values;
    for (auto& [key, item] : doc.items()) {
        if (auto entry = decode<Entry>(item))
            values.emplace(key, std::move(*entry));
        else
            log_error("preferences file " + file.string() + ": bad entry \"" + key + "\" dropped");
    }
    return values;
}

void PreferenceStore::reload() {
    values_.clear();
    changed_ = false;
    // No file is a first start; the copy only stands in for a damaged file.
    if (!files::exists(file_)) return;
    if (auto values = parse(file_)) {
        values_ = std::move(*values);
        return;
    }
    // Kept for whoever wants to look at it, and out of the way of the next
    // save, which writes the file afresh.
    changed_ = true;
    auto aside = files::move_aside(file_);
    log_error("preferences file is damaged: " + file_.string() +
              (aside ? " (kept as " + aside->string() + ")" : " (it could not be moved aside)"));
    std::filesystem::path copy = copy_file();
    if (!files::exists(copy)) {
        log_warning("no last good copy of the preferences, starting empty: " + copy.string());
        return;
    }
    if (auto values = parse(copy)) {
        values_ = std::move(*values);
        log_warning("preferences read from their last good copy: " + copy.string());
        return;
    }
    auto copyAside = files::move_aside(copy);
    log_error("the last good copy of the preferences is damaged too, starting empty: " + copy.string() +
              (copyAside ? " (kept as " + copyAside->string() + ")" : ""));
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

void PreferenceStore::set(const std::string& key, Entry value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = std::move(value);
    changed_ = true;
}

void PreferenceStore::set_int(const std::string& key, int value) { set(key, value); }
void PreferenceStore::set_float(const std::string& key, float value) { set(key, value); }
void PreferenceStore::set_string(const std::string& key, const std::string& value) { set(key, value); }

bool PreferenceStore::has_key(const std::string& key) const { return values_.count(key) > 0; }

void PreferenceStore::delete_key(const std::string& key) {
    if (values_.erase(key) > 0) changed_ = true;
}

void PreferenceStore::delete_all() {
    if (values_.empty()) return;
    values_.clear();
    changed_ = true;
}

bool PreferenceStore::save(files::Flush flush) {
    if (!changed_) return true;
    json doc = json::object();
    for (const auto& [key, entry] : values_) {
        json item;
        if (auto* i = std::get_if<int>(&entry)) {
            item = {{"type", "int"}, {"value", *i}};
        } else if (auto* f = std::get_if<float>(&entry)) {
            const char* text = non_finite_text(*f);
            item = {{"type", "float"}, {"value", text ? json(text) : json(*f)}};
        } else {
            item = {{"type", "string"}, {"value", std::get<std::string>(entry)}};
        }
        doc[key] = std::move(item);
    }
    // Text that is not valid UTF-8 is written with replacement characters
    // rather than failing the whole save.
    std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace);
    // Replaced whole, through a temporary and a rename, and as a rule not
    // flushed: after a power loss the store is this save or an earlier one,
    // never half of one. The room's progress does not hang on it (the
    // database flushes its own commits and records its seeding), and a
    // start does not wait for the disk twice.
    if (!files::replace_atomically(file_, text, flush)) {
        log_error("cannot save preferences: " + file_.string());
        return false;
    }
    if (!files::replace_atomically(copy_file(), text, flush)) {
        log_error("cannot save preferences: their copy " + copy_file().string());
        return false;
    }
    changed_ = false;
    return true;
}

}  // namespace engine
