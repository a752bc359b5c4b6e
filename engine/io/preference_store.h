#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

// The platform's key-value preference store: int, float and string values by
// key. A read of a missing key, or of a key holding another type, gives the
// default. Kept in one JSON file, written atomically by save(); a corrupt
// file is logged and read as empty.
class PreferenceStore {
public:
    explicit PreferenceStore(std::filesystem::path file);

    int get_int(const std::string& key, int fallback = 0) const;
    float get_float(const std::string& key, float fallback = 0) const;
    std::string get_string(const std::string& key, const std::string& fallback = "") const;
    void set_int(const std::string& key, int value);
    void set_float(const std::string& key, float value);
    void set_string(const std::string& key, const std::string& value);
    bool has_key(const std::string& key) const;
    void delete_key(const std::string& key);
    void delete_all();
    // Writes the file; false (and a log line) when it could not.
    bool save();
    // Reads the file again, dropping unsaved changes.
    void reload();
    const std::filesystem::path& file() const { return file_; }

private:
    using Entry = std::variant<int, float, std::string>;
    std::filesystem::path file_;
    std::map<std::string, Entry> values_;
};

}  // namespace engine
