/*
 * Keeps typed key-value lists in memory and mirrors them to one scrambled file. Getters, setters
 * and deletions of keys start with Load, which returns the cached model or reads, unscrambles and
 * parses the file, after settling a save that was cut short. Changes are made in the cached model,
 * and WriteCached then saves the whole store. While Load gives nullptr, getters answer with their
 * defaults and changes are refused with a log line. The cache and the step observer are static and
 * have no lock, so calls from different threads must not overlap.
 */
#include "protection/utils/shared_preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "protection/utils/utf16.h"

namespace com::tavrin::kvguard::utils {

namespace fs = std::filesystem;

namespace {

// A build setting: 32 upper-case hexadecimal digits. Never logged.
constexpr std::string_view EncryptionCodeword = PGK_ENCRYPTION_CODEWORD;

// constexpr, so the assertion below can run it while compiling and a wrong setting stops the
// build. Lower-case digits are refused: "a" and "A" have different codes and would scramble
// differently.
constexpr bool valid_codeword(std::string_view w) {
    if (w.size() != 32) return false;
    for (char c : w)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}
static_assert(valid_codeword(EncryptionCodeword), "the save-store codeword must be 32 upper-case hex digits");

// Folds only the ASCII letters, independent of the locale. The bytes of other UTF-8 characters
// must match exactly, so an accented capital differs from its small letter.
bool equals_ignore_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = x - 'A' + 'a';
        if (y >= 'A' && y <= 'Z') y = y - 'A' + 'a';
        if (x != y) return false;
    }
    return true;
}

// The loop does not stop at the first match, so if a loaded list holds the same key twice, both
// entries get the new value. "Name" and "name" are separate entries here; a new key goes to the
// end.
template <class List, class V>
void update_or_add(List& list, const std::string& key, const V& value) {
    bool found = false;
    for (auto& item : list)
        if (item.Key == key) {
            item.Value = value;
            found = true;
        }
    if (!found) list.emplace_back(key, value);
}

// The first match in list order wins. With "Name" = 1 stored before "name" = 2, asking for "name"
// gives 1.
template <class List, class V>
V get_value(const List& list, const std::string& key, V fallback) {
    for (auto& item : list)
        if (equals_ignore_case(item.Key, key)) return item.Value;
    return fallback;
}

// Exact, unlike get_value: with only "Name" stored, this says no to "name" although a getter would
// find its value.
template <class List>
bool has_exact(const List& list, const std::string& key) {
    return std::any_of(list.begin(), list.end(), [&](auto& item) { return item.Key == key; });
}

template <class List>
void delete_exact(List& list, const std::string& key) {
    std::erase_if(list, [&](auto& item) { return item.Key == key; });
}

void fail(std::string_view what, const fs::path& path, std::string_view why) {
    engine::log_error(std::string(what) + " " + path.string() + ": " + std::string(why));
}

// Writes the bytes to a new owner-only file and forces them to disk;
// `made` is told once the file is there, before its bytes.
bool write_synced(const fs::path& path, std::string_view bytes, const std::function<void()>& made) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        fail("cannot write", path, std::strerror(errno));
        return false;
    }
    if (made) made();
    // The mode given to open counts only when the file is created, and the umask may narrow it;
    // this sets it exactly in either case.
    bool ok = ::fchmod(fd, 0600) == 0;
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (ok && left > 0) {
        ssize_t n = ::write(fd, data, left);
        // A signal arrived before any byte was written; nothing is lost by trying again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            break;
        }
        // write may take fewer bytes than offered: with 10000 left and 4096 taken, the next round
        // offers the other 5904.
        data += n;
        left -= static_cast<size_t>(n);
    }
    // The bytes must be on disk before Write renames the file; otherwise a crash could leave the
    // real name pointing at missing content.
    if (ok && ::fsync(fd) != 0) ok = false;
    // Logged before close, which could change errno. The file is closed on failure too, and a
    // close error is logged only when nothing failed earlier.
    if (!ok) fail("cannot write", path, std::strerror(errno));
    if (::close(fd) != 0 && ok) {
        fail("cannot close", path, std::strerror(errno));
        ok = false;
    }
    return ok;
}

// A rename changes the folder, not the file, so the folder needs its own flush for the new name to
// survive a power cut. This is best effort: errors are ignored, as the file has already been
// replaced.
void sync_folder(const fs::path& folder) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

// Asked anew from the current engine on each call, while the cached model is not tied to a path.
// Unload must therefore come between two engines with different folders, or the first one's values
// would be served for the second.
fs::path SharedPreferences::SaveFilePath() {
    return engine::Engine::current().paths().persistent_data() / SaveFileName;
}

// Appends to the file name, giving "pgk.dat~" in the same folder, so the rename stays within one
// file system.
fs::path SharedPreferences::TempFilePath() {
    fs::path temp = SaveFilePath();
    temp += "~";
    return temp;
}

// Unit 33 uses codeword unit 1, since 33 % 32 = 1; "A" (0x41) against a codeword "0" (0x30)
// becomes 0x71. Codeword units are below 0x80, so only the low seven bits change: surrogates stay
// surrogates, pairs stay paired, and the result can still be turned into UTF-8.
std::u16string SharedPreferences::Scramble(std::u16string_view text) {
    std::u16string out(text);
    if constexpr (ScrambleSaveData)
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = char16_t(out[i] ^ char16_t(EncryptionCodeword[i % EncryptionCodeword.size()]));
    return out;
}

void SharedPreferences::Unload() { _latestData.reset(); }

// True only once the new store is in place. After a failure the old file is untouched, though a
// temporary may remain for a later Load or Write to deal with.
bool SharedPreferences::Write(const SharedPreferencesSaveFileModel& model) {
    fs::path file = SaveFilePath();
    fs::path temp = TempFilePath();
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        fail("cannot create folder", file.parent_path(), ec.message());
        return false;
    }
    // XOR works on UTF-16 units, so the JSON goes from UTF-8 to UTF-16 and back. Loading runs the
    // same steps in the same order.
    std::string bytes = utf16_to_utf8(Scramble(utf8_to_utf16(model.ToJson())));
    auto step = [] {
        if (_saveStep) _saveStep();
    };
    step();
    // Clears what an earlier save left. The error is not checked, because write_synced empties an
    // existing file anyway and reports if it cannot.
    fs::remove(temp, ec);
    if (!write_synced(temp, bytes, step)) return false;
    step();
    // The rename replaces the old file in one step: a reader finds the old
    // store or the new one, and a crash before it leaves the temporary,
    // which the next load moves into place when it is whole.
    fs::rename(temp, file, ec);
    if (ec) {
        fail("cannot replace", file, ec.message());
        return false;
    }
    step();
    sync_folder(file.parent_path());
    return true;
}

void SharedPreferences::SetSaveStepObserver(std::function<void()> observer) { _saveStep = std::move(observer); }

// An empty file gives an empty string, while nullopt is kept for a failed open or read. Load needs
// the difference: the first goes on to the parser, the second leaves the file alone.
std::optional<std::string> SharedPreferences::ReadFile(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail("cannot read", file, std::strerror(errno));
        return std::nullopt;
    }
    std::string text;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            fail("cannot read", file, std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        // Only 0 marks the end of the file; a short read just means another round.
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

// The parsed model is thrown away; all that counts is whether FromJson throws.
bool SharedPreferences::ReadsWhole(const fs::path& file) {
    std::optional<std::string> raw = ReadFile(file);
    if (!raw) return false;
    try {
        SharedPreferencesSaveFileModel::FromJson(utf16_to_utf8(Scramble(utf8_to_utf16(*raw))));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

SharedPreferencesSaveFileModel* SharedPreferences::Load() {
    fs::path file = SaveFilePath();
    std::error_code ec;
    // Each pass changes one thing on disk and looks again. After a broken temporary is dropped,
    // the next pass finds neither file and writes a store, and the one after that leaves the loop.
    while (!fs::exists(file, ec)) {
        if (fs::exists(TempFilePath(), ec)) {
            // A save cut short: its temporary stands in for the file only
            // when it is whole.
            if (!ReadsWhole(TempFilePath())) {
                engine::log_warning("the kit's save " + TempFilePath().string() + " was cut short; it is dropped");
                fs::remove(TempFilePath(), ec);
                if (ec) {
                    fail("cannot remove", TempFilePath(), ec.message());
                    return nullptr;
                }
                continue;
            }
            fs::rename(TempFilePath(), file, ec);
            if (ec) {
                fail("cannot move " + TempFilePath().string() + " over", file, ec.message());
                return nullptr;
            }
            continue;
        }
        // If the file vanished while the program was running, the cached values are written back;
        // otherwise an empty store is made.
        if (!Write(_latestData ? *_latestData : SharedPreferencesSaveFileModel{})) return nullptr;
    }
    // Tested after the loop, so a missing file is restored even when the cache is filled. Changes
    // made to an existing file from outside are not seen until Unload.
    if (_latestData) return _latestData.get();

    std::optional<std::string> raw = ReadFile(file);
    // A file that cannot be read is not a damaged one: it stays as it is and
    // the store answers with defaults until it can be read.
    if (!raw) return nullptr;
    try {
        std::string plain = utf16_to_utf8(Scramble(utf8_to_utf16(*raw)));
        _latestData = std::make_unique<SharedPreferencesSaveFileModel>(SharedPreferencesSaveFileModel::FromJson(plain));
    } catch (const std::exception& e) {
        engine::log_exception(std::string("SAVE FILE IN WRONG FORMAT, CREATING NEW SAVE FILE : ") + e.what());
        // Replaces the damaged file with an empty store and fills the cache, so the return below
        // is not null. DeleteAll does not call Load, so there is no recursion.
        DeleteAll();
    }
    return _latestData.get();
}

// The result of Write is not passed on. A change that could not be saved stays in the cache and
// goes out with the next save, since the whole store is written each time.
void SharedPreferences::WriteCached() {
    if constexpr (AutoSaveData)
        if (_latestData) Write(*_latestData);
}

namespace {
void refused(const char* what) {
    engine::log_error(std::string("SAVE FILE CANNOT BE READ, ") + what + " NOT STORED");
}
}  // namespace

// A null text is still stored as an entry, so HasKeyForString then answers true.
void SharedPreferences::SetString(const std::string& key, const std::optional<std::string>& value) {
    auto* m = Load();
    // Leaving before any change keeps a store that could not be loaded from being overwritten.
    if (!m) return refused("TEXT");
    update_or_add(m->StringData, key, value);
    WriteCached();
}

// Each type has its own list, so an integer and a text may share a key without replacing each
// other.
void SharedPreferences::SetInt(const std::string& key, int32_t value) {
    auto* m = Load();
    if (!m) return refused("INT");
    update_or_add(m->IntData, key, value);
    WriteCached();
}

void SharedPreferences::SetFloat(const std::string& key, float value) {
    auto* m = Load();
    if (!m) return refused("FLOAT");
    update_or_add(m->FloatData, key, value);
    WriteCached();
}

void SharedPreferences::SetBool(const std::string& key, bool value) {
    auto* m = Load();
    if (!m) return refused("BOOL");
    update_or_add(m->BoolData, key, value);
    WriteCached();
}

// Even a read can write to disk, because Load creates a missing file. The default is returned but
// not stored.
std::optional<std::string> SharedPreferences::GetString(const std::string& key,
                                                        const std::optional<std::string>& defaultValue) {
    auto* m = Load();
    return m ? get_value(m->StringData, key, defaultValue) : defaultValue;
}

int32_t SharedPreferences::GetInt(const std::string& key, int32_t defaultValue) {
    auto* m = Load();
    return m ? get_value(m->IntData, key, defaultValue) : defaultValue;
}

float SharedPreferences::GetFloat(const std::string& key, float defaultValue) {
    auto* m = Load();
    return m ? get_value(m->FloatData, key, defaultValue) : defaultValue;
}

bool SharedPreferences::GetBool(const std::string& key, bool defaultValue) {
    auto* m = Load();
    return m ? get_value(m->BoolData, key, defaultValue) : defaultValue;
}

// False also when the store cannot be loaded, so a no does not prove that the key is absent from
// the file.
bool SharedPreferences::HasKeyForString(const std::string& key) {
    auto* m = Load();
    return m && has_exact(m->StringData, key);
}
bool SharedPreferences::HasKeyForInt(const std::string& key) {
    auto* m = Load();
    return m && has_exact(m->IntData, key);
}
bool SharedPreferences::HasKeyForFloat(const std::string& key) {
    auto* m = Load();
    return m && has_exact(m->FloatData, key);
}
bool SharedPreferences::HasKeyForBool(const std::string& key) {
    auto* m = Load();
    return m && has_exact(m->BoolData, key);
}
bool SharedPreferences::HasKey(const std::string& key) {
    auto* m = Load();
    return m && (has_exact(m->StringData, key) || has_exact(m->IntData, key) || has_exact(m->FloatData, key) ||
                 has_exact(m->BoolData, key));
}

// Clears the key from all four lists with a single save, which happens even if the key was in none
// of them.
void SharedPreferences::DeleteKey(const std::string& key) {
    auto* m = Load();
    if (!m) return refused("DELETION");
    delete_exact(m->StringData, key);
    delete_exact(m->IntData, key);
    delete_exact(m->FloatData, key);
    delete_exact(m->BoolData, key);
    WriteCached();
}

// Removes only the text; a number or flag under the same key stays.
void SharedPreferences::DeleteString(const std::string& key) {
    auto* m = Load();
    if (!m) return refused("DELETION");
    delete_exact(m->StringData, key);
    WriteCached();
}
void SharedPreferences::DeleteInt(const std::string& key) {
    auto* m = Load();
    if (!m) return refused("DELETION");
    delete_exact(m->IntData, key);
    WriteCached();
}
void SharedPreferences::DeleteFloat(const std::string& key) {
    auto* m = Load();
    if (!m) return refused("DELETION");
    delete_exact(m->FloatData, key);
    WriteCached();
}
void SharedPreferences::DeleteBool(const std::string& key) {
    auto* m = Load();
    if (!m) return refused("DELETION");
    delete_exact(m->BoolData, key);
    WriteCached();
}

// Grouped by type: texts, flags, floats, then integers. A key used in two lists appears twice. The
// names are copies, so a caller may delete keys while walking the result.
std::vector<std::string> SharedPreferences::Keys() {
    std::vector<std::string> keys;
    auto* m = Load();
    if (!m) return keys;
    for (auto& i : m->StringData) keys.push_back(i.Key);
    for (auto& i : m->BoolData) keys.push_back(i.Key);
    for (auto& i : m->FloatData) keys.push_back(i.Key);
    for (auto& i : m->IntData) keys.push_back(i.Key);
    return keys;
}

// Does not go through Load, so it also works when the file's content does not parse.
void SharedPreferences::DeleteAll() {
    Write(SharedPreferencesSaveFileModel{});
    _latestData = std::make_unique<SharedPreferencesSaveFileModel>();
}

void SharedPreferences::Save() {
    // A non-null result from Load means the cache is filled, which makes the dereference valid.
    if (Load()) Write(*_latestData);
}

// Looks only for the file itself: a leftover temporary does not count, and nothing is created,
// unlike with the getters.
bool SharedPreferences::DoesSaveFileExist() {
    std::error_code ec;
    return fs::exists(SaveFilePath(), ec);
}

}  // namespace com::tavrin::kvguard::utils
