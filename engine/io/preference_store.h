#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "engine/io/file_system.h"

namespace engine {

// The platform's key-value preference store: int, float and string values by
// key. A read of a missing key, or of a key holding another type, gives the
// default. Kept in one JSON file, written atomically by save(), with a copy
// of the last good state beside it ("<file>.bak"). A file that does not
// parse is moved aside ("<file>.damaged"), logged, and the copy is read in
// its place.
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
    // Writes the file and its copy when something changed since the last
    // save or load; false (and a log line) when it could not, and the next
    // save tries again. Not flushed unless asked: a caller whose next write
    // counts on this one being on the disk asks for Flush::Data.
    bool save(files::Flush flush = files::Flush::None);
    // Reads the file again, dropping unsaved changes.
    void reload();
    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path copy_file() const;
    bool changed() const { return changed_; }

private:
    using Entry = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Entry>;
    static std::optional<Values> parse(const std::filesystem::path& file);
    void set(const std::string& key, Entry value);

    std::filesystem::path file_;
    Values values_;
    bool changed_ = false;
};

}  // namespace engine
