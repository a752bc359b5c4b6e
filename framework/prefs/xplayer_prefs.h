#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "framework/prefs/xplayer_prefs_save_model.h"

namespace com::tavrin::kelvos {

// The framework's typed preferences, kept in "xplayerprefs.sav" in the
// application's internal files folder. Every operation loads the store
// first if this run has not yet done so.
class XPlayerPrefs {
public:
    static constexpr const char* SaveFileName = "xplayerprefs.sav";

    static void Init();

    static void SetInt(const std::string& key, int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetBool(const std::string& key, bool value);
    static void SetString(const std::string& key, const std::string& value);
    static void SetVector2(const std::string& key, engine::Vec2 value);
    static void SetVector3(const std::string& key, engine::Vec3 value);

    static bool TrySetInt(const std::string& key, int32_t value);
    static bool TrySetFloat(const std::string& key, float value);
    static bool TrySetBool(const std::string& key, bool value);
    static bool TrySetString(const std::string& key, const std::string& value);
    static bool TrySetVector2(const std::string& key, engine::Vec2 value);
    static bool TrySetVector3(const std::string& key, engine::Vec3 value);

    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static engine::Vec2 GetVector2(const std::string& key, engine::Vec2 defaultValue = {});
    static engine::Vec3 GetVector3(const std::string& key, engine::Vec3 defaultValue = {});

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();

    static bool IsLoaded() { return isLoaded; }
    static XPlayerPrefsSaveModel& Model();
    // Forgets the loaded store without saving, as the end of a run does; the
    // next operation loads the file again.
    static void Unload();

    // The folder of the file: the current activity's files folder.
    static std::filesystem::path SaveFolder();

private:
    static void EnsureLoaded();
    template <class Fn>
    static bool TrySet(const char* what, Fn&& fn);

    static inline bool isLoaded = false;
    static inline std::unique_ptr<XPlayerPrefsSaveModel> saveModel;
};

}  // namespace com::tavrin::kelvos
