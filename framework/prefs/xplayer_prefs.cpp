/*
 * Gives static access to one shared save model. Each operation first makes sure the model exists
 * and has read its file, then passes the work on to it. Setters go through TrySet, which turns an
 * exception into a log line and false, while getters go through Model() and let a loading error
 * reach the caller. Changes stay in memory until Save or DeleteAll runs.
 */
#include "framework/prefs/xplayer_prefs.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/platform_identity.h"
#include "framework/prefs/xplayer_prefs_app_listener.h"

namespace com::tavrin::kelvos {

std::filesystem::path XPlayerPrefs::SaveFolder() {
    if (engine::platform::is_android_player()) {
        try {
            engine::android::AndroidJavaObject activity(engine::android::AndroidRuntime::instance().current_activity());
            auto dir = activity.call<engine::android::AndroidJavaObject>("getFilesDir");
            return dir.call<std::string>("getCanonicalPath");
        } catch (const std::exception& e) {
            engine::log_error(std::string("[XPlayerPrefs] no files folder from the activity: ") + e.what());
        }
    }
    // Reached off Android, and also on Android when the activity could not supply its folder.
    return engine::Engine::current().paths().internal_files();
}

// The flag is set last, so a load that throws is tried again from a new model by the next
// operation. It is separate from the model's own IsLoaded(), which marks a fallback to the backup.
void XPlayerPrefs::EnsureLoaded() {
    if (isLoaded) return;
    XPlayerPrefsAppListener::Instance();
    saveModel = std::make_unique<XPlayerPrefsSaveModel>();
    saveModel->LoadFromData(SaveFolder(), SaveFileName);
    isLoaded = true;
}

void XPlayerPrefs::Init() { EnsureLoaded(); }

// The reference is good only until Unload() destroys the model.
XPlayerPrefsSaveModel& XPlayerPrefs::Model() {
    EnsureLoaded();
    return *saveModel;
}

void XPlayerPrefs::Unload() {
    saveModel.reset();
    isLoaded = false;
}

// Loading happens inside the try, so a failed load also yields false. True means the value is in
// memory, not yet on disk.
template <class Fn>
bool XPlayerPrefs::TrySet(const char* what, Fn&& fn) {
    try {
        EnsureLoaded();
        fn(*saveModel);
        return true;
    } catch (const std::exception& e) {
        engine::log_error(std::string("[XPlayerPrefs] ") + what + " failed: " + e.what());
        return false;
    }
}

bool XPlayerPrefs::TrySetInt(const std::string& key, int32_t value) {
    return TrySet("SetInt", [&](XPlayerPrefsSaveModel& m) { m.SetInt(key, value); });
}
bool XPlayerPrefs::TrySetFloat(const std::string& key, float value) {
    return TrySet("SetFloat", [&](XPlayerPrefsSaveModel& m) { m.SetFloat(key, value); });
}
bool XPlayerPrefs::TrySetBool(const std::string& key, bool value) {
    return TrySet("SetBool", [&](XPlayerPrefsSaveModel& m) { m.SetBool(key, value); });
}
bool XPlayerPrefs::TrySetString(const std::string& key, const std::string& value) {
    return TrySet("SetString", [&](XPlayerPrefsSaveModel& m) { m.SetString(key, value); });
}
bool XPlayerPrefs::TrySetVector2(const std::string& key, engine::Vec2 value) {
    return TrySet("SetVector2", [&](XPlayerPrefsSaveModel& m) { m.SetVector2(key, value); });
}
bool XPlayerPrefs::TrySetVector3(const std::string& key, engine::Vec3 value) {
    return TrySet("SetVector3", [&](XPlayerPrefsSaveModel& m) { m.SetVector3(key, value); });
}

void XPlayerPrefs::SetInt(const std::string& key, int32_t value) { TrySetInt(key, value); }
void XPlayerPrefs::SetFloat(const std::string& key, float value) { TrySetFloat(key, value); }
void XPlayerPrefs::SetBool(const std::string& key, bool value) { TrySetBool(key, value); }
void XPlayerPrefs::SetString(const std::string& key, const std::string& value) { TrySetString(key, value); }
void XPlayerPrefs::SetVector2(const std::string& key, engine::Vec2 value) { TrySetVector2(key, value); }
void XPlayerPrefs::SetVector3(const std::string& key, engine::Vec3 value) { TrySetVector3(key, value); }

// Types are not converted: after SetInt("a", 1), GetFloat("a") still returns its default.
int32_t XPlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) { return Model().GetInt(key, defaultValue); }
float XPlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Model().GetFloat(key, defaultValue); }
std::string XPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Model().GetString(key, defaultValue);
}
engine::Vec2 XPlayerPrefs::GetVector2(const std::string& key, engine::Vec2 defaultValue) {
    return Model().GetVector2(key, defaultValue);
}
engine::Vec3 XPlayerPrefs::GetVector3(const std::string& key, engine::Vec3 defaultValue) {
    return Model().GetVector3(key, defaultValue);
}

bool XPlayerPrefs::HasKey(const std::string& key) { return Model().HasKey(key); }

// Unlike DeleteAll, this leaves the file as it is until the next Save.
void XPlayerPrefs::DeleteKey(const std::string& key) { Model().RemoveKey(key); }

void XPlayerPrefs::DeleteAll() {
    Model().DeleteAll();
    Save();
}

// The log line appears only when the model reports completion, so a failed save or an unchanged
// store does not print it.
void XPlayerPrefs::Save() {
    Model().Save(SaveFolder(), SaveFileName, [] { engine::log("XPlayerPref Data saved."); });
}

}  // namespace com::tavrin::kelvos
