#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protection/utils/shared_preferences_save_file_model.h"

namespace com::tavrin::kvguard::utils {

// The kit's own key-value store, kept scrambled in "pgk.dat" in the
// persistent data folder. The whole store is loaded once and written back
// after every change, through the temporary "pgk.dat~", flushed and renamed
// over the file (owner-only permissions). Reads compare keys ignoring case,
// updates and deletes compare them exactly.
class SharedPreferences {
public:
    static constexpr const char* SaveFileName = "pgk.dat";
    static constexpr bool ScrambleSaveData = true;
    static constexpr bool AutoSaveData = true;

    static void SetString(const std::string& key, const std::optional<std::string>& value);
    static void SetInt(const std::string& key, int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetBool(const std::string& key, bool value);

    static std::optional<std::string> GetString(const std::string& key,
                                                const std::optional<std::string>& defaultValue);
    static int32_t GetInt(const std::string& key, int32_t defaultValue);
    static float GetFloat(const std::string& key, float defaultValue);
    static bool GetBool(const std::string& key, bool defaultValue);

    static bool HasKey(const std::string& key);
    static bool HasKeyForString(const std::string& key);
    static bool HasKeyForInt(const std::string& key);
    static bool HasKeyForFloat(const std::string& key);
    static bool HasKeyForBool(const std::string& key);

    static void DeleteKey(const std::string& key);
    static void DeleteString(const std::string& key);
    static void DeleteInt(const std::string& key);
    static void DeleteFloat(const std::string& key);
    static void DeleteBool(const std::string& key);

    static std::vector<std::string> Keys();
    static void DeleteAll();
    static void Save();
    static bool DoesSaveFileExist();

    // XOR of each UTF-16 unit with the codeword's unit at the same position
    // modulo 32; its own inverse.
    static std::u16string Scramble(std::u16string_view text);
    static std::filesystem::path SaveFilePath();
    static std::filesystem::path TempFilePath();
    // Forgets the cached store without writing, as the end of a run does.
    static void Unload();
    // Told at each moment of a save after which a crash leaves something
    // else on the disk: before the old temporary goes, with the new one
    // made and still empty, with it written whole, with it in place. For
    // fault injection; empty: no one.
    static void SetSaveStepObserver(std::function<void()> observer);

private:
    // The cached store, loaded first when needed; nullptr while the file
    // cannot be read (nothing is then written over it).
    static SharedPreferencesSaveFileModel* Load();
    static bool Write(const SharedPreferencesSaveFileModel& model);
    static void WriteCached();
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);
    // Whether the file holds a whole store that parses.
    static bool ReadsWhole(const std::filesystem::path& file);

    static inline std::unique_ptr<SharedPreferencesSaveFileModel> _latestData;
    static inline std::function<void()> _saveStep;
};

}  // namespace com::tavrin::kvguard::utils
