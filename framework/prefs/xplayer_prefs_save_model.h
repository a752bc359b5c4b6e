#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace com::tavrin::kelvos {

// Orders keys without regard to letter case (ordinal, ASCII letters).
struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

// The framework's typed preference store, written as one checksummed file
// image ("SAVE", "DATA", CRC-32, payload length, JSON payload) with a
// Base64 copy of the same image in the platform's preference store.
class XPlayerPrefsSaveModel {
public:
    struct UString {
        std::string Key;
        std::string Value;
    };
    struct UFloat {
        std::string Key;
        float Value = 0;
    };
    struct UInteger {
        std::string Key;
        int32_t Value = 0;
    };
    struct UBoolean {
        std::string Key;
        bool Value = false;
    };
    struct UVector2 {
        std::string Key;
        float ValueX = 0, ValueY = 0;
        engine::Vec2 ToVector2() const { return {ValueX, ValueY}; }
    };
    struct UVector3 {
        std::string Key;
        float ValueX = 0, ValueY = 0, ValueZ = 0;
        engine::Vec2 ToVector2() const { return {ValueX, ValueY}; }
        engine::Vec3 ToVector3() const { return {ValueX, ValueY, ValueZ}; }
    };
    // Keys compare without case; an entry keeps the key as first stored.
    template <class E>
    using Pool = std::map<std::string, E, CaseInsensitiveLess>;

    static constexpr const char* BK_SUFFIX = "_bkdata";
    static constexpr int32_t kNoCrc = -255;

    // Set when the last load fell back to the backup copy or failed.
    bool IsLoaded() const { return isLoaded; }
    bool IsChanged() const { return isChanged; }

    void SetInt(const std::string& key, int32_t value);
    int32_t GetInt(const std::string& key, int32_t defaultValue) const;
    void SetFloat(const std::string& key, float value);
    float GetFloat(const std::string& key, float defaultValue) const;
    void SetBool(const std::string& key, bool value);
    bool GetBool(const std::string& key, bool defaultValue) const;
    void SetString(const std::string& key, const std::string& value);
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    void SetVector2(const std::string& key, engine::Vec2 value);
    engine::Vec2 GetVector2(const std::string& key, engine::Vec2 defaultValue) const;
    void SetVector3(const std::string& key, engine::Vec3 value);
    engine::Vec3 GetVector3(const std::string& key, engine::Vec3 defaultValue) const;

    bool HasKey(const std::string& key) const;
    void RemoveKey(const std::string& key);
    void DeleteAll();

    // Writes the backup, then the file, when the store changed and its
    // payload differs from the last one written; onComplete runs when the
    // save is done (also when nothing needed writing).
    void Save(const std::filesystem::path& path, const std::string& fileName, const std::function<void()>& onComplete);
    void LoadFromData(const std::filesystem::path& path, const std::string& fileName);
    void LoadFromBackup(const std::filesystem::path& path, const std::string& fileName);

    static std::string EncodeBase64(std::string_view bytes);
    static std::optional<std::string> DecodeBase64(std::string_view text);

    // The payload: the six pools and "IsLoaded".
    nlohmann::ordered_json ToJson() const;
    // A file image: header and payload.
    static std::string BuildImage(const std::string& payload, int32_t crc);

private:
    struct Pools {
        Pool<UString> strPool;
        Pool<UFloat> floatPool;
        Pool<UInteger> intPool;
        Pool<UBoolean> boolPool;
        Pool<UVector2> vector2Pool;
        Pool<UVector3> vector3Pool;
    };
    // The pools held by a sound image; nothing (and the reason) otherwise.
    static std::optional<Pools> ReadImage(std::string_view image, std::string& why);
    void TakeOver(Pools&& pools);

    bool isLoaded = false;
    bool isChanged = false;
    Pools pools;
    std::filesystem::path savePath;
    std::string saveName;
    int32_t lastCrc = kNoCrc;
    bool inFSWrite = false;
    std::string chunkdata;
};

}  // namespace com::tavrin::kelvos
