/*
 * Keeps typed preferences in six pools in memory and moves them to and from a checksummed image.
 * Save turns the pools into JSON, puts a header before it and stores the result twice: as Base64
 * in the engine's preference store, then as the file. LoadFromData reads the file and turns to
 * LoadFromBackup when it is damaged; both accept an image only if ReadImage can read all of it.
 * The setters mark the model as changed, and Save combines that mark with the checksum of the last
 * stored payload to decide whether anything has to be written.
 */
#include "framework/prefs/xplayer_prefs_save_model.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "engine/core/json_number.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/io/file_system.h"
#include "engine/io/preference_store.h"
#include "framework/prefs/crc32.h"
#include "framework/utils/base64.h"

namespace com::tavrin::kelvos {

using Json = nlohmann::ordered_json;

namespace {

// Eight bytes of tag, the checksum at offset 8, the payload length at offset 12; the payload
// starts at 16. BuildImage and ReadImage both depend on this layout.
constexpr size_t kHeaderSize = 16;
// Default handed to the preference store when LoadFromBackup asks for the copy; it passes through
// the same decoding and checks as a stored one.
constexpr const char* kDefaultBackup = "JTdCJTdE";

// Folds ASCII letters alone; the bytes of other UTF-8 letters stay as they are, so accented
// capitals and small letters remain different.
char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Lowest byte first on every host: 0x01020304 is written 04 03 02 01. The unsigned copy keeps the
// shifts free of the sign.
void put_le32(std::string& out, int32_t value) {
    auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The caller must make sure that four bytes follow at; ReadImage does so with its header check.
int32_t get_le32(std::string_view in, size_t at) {
    uint32_t v = 0;
    // Without the step through unsigned char, a byte such as 0x80 could be sign-extended and set
    // all the higher bits of v.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return static_cast<int32_t>(v);
}

// Floats are written in their shortest exact spelling (0.1, not
// 0.10000000149011612); values with no JSON number are written as text.
Json float_json(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    // to_chars writes no terminator, so the string is bounded by end before strtod reads it.
    return std::strtod(std::string(buffer, end).c_str(), nullptr);
}

// Accepts numbers and the three texts that float_json writes. Anything else throws, and ReadImage
// then rejects the whole payload.
float read_float(const Json& j) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
        throw std::runtime_error("not a number: \"" + s + "\"");
    }
    if (!j.is_number()) throw std::runtime_error("not a number");
    auto v = engine::json_finite<float>(j);
    if (!v) throw std::runtime_error("number out of the float range");
    return *v;
}

int32_t read_int(const Json& j) {
    // A number with a fraction part is refused even when it is whole: 1 is read, 1.0 is not.
    if (!j.is_number_integer()) throw std::runtime_error("not an integer");
    auto v = engine::json_integer<int32_t>(j);
    if (!v) throw std::runtime_error("integer out of range");
    return *v;
}

// Members a record lacks keep their defaults; members of the wrong kind
// make the payload unreadable.
template <class Fn>
void member(const Json& j, const char* name, Fn&& read) {
    // A null counts as a lacking member.
    if (auto it = j.find(name); it != j.end() && !it->is_null()) read(*it);
}

// A pool that is absent or null stays empty, while one of the wrong kind throws.
template <class E, class Fill>
void read_pool(const Json& payload, const char* name, XPlayerPrefsSaveModel::Pool<E>& pool, Fill&& fill) {
    auto it = payload.find(name);
    if (it == payload.end() || it->is_null()) return;
    if (!it->is_object()) throw std::runtime_error(std::string(name) + " is not an object");
    for (auto& [key, item] : it->items()) {
        if (!item.is_object()) throw std::runtime_error(std::string(name) + "." + key + " is not an object");
        E entry;
        // The name in the JSON object serves as Key until a "Key" member replaces it; the entry is
        // filed under the name in either case.
        entry.Key = key;
        member(item, "Key", [&](const Json& v) { entry.Key = v.get<std::string>(); });
        fill(item, entry);
        // emplace does not overwrite: of two names that the pool holds to be equal, the first one
        // read stays.
        pool.emplace(key, std::move(entry));
    }
}

// ordered_json keeps the order of insertion, so the text follows the pool's own order. A change in
// the order of members would alter the payload and with it the checksum that Save compares.
template <class E, class Write>
Json write_pool(const XPlayerPrefsSaveModel::Pool<E>& pool, Write&& write) {
    Json out = Json::object();
    for (auto& [key, entry] : pool) {
        Json item = Json::object();
        item["Key"] = entry.Key;
        write(item, entry);
        out[key] = std::move(item);
    }
    return out;
}

// Creates the entry on first use; an entry that exists keeps the spelling of Key it was made with,
// and only apply changes it.
template <class E, class Apply>
void set_entry(XPlayerPrefsSaveModel::Pool<E>& pool, const std::string& key, Apply&& apply) {
    auto it = pool.find(key);
    if (it == pool.end()) {
        E entry;
        entry.Key = key;
        it = pool.emplace(key, std::move(entry)).first;
    }
    apply(it->second);
}

// The pointer leads into the pool and is good only until that entry is removed; the getters copy
// the value out at once.
template <class E>
const E* find_entry(const XPlayerPrefsSaveModel::Pool<E>& pool, const std::string& key) {
    auto it = pool.find(key);
    return it == pool.end() ? nullptr : &it->second;
}

}  // namespace

// Compares the folded bytes first, then the lengths: "Ab" and "aB" are equivalent, and "ab" comes
// before "ABC". Bytes are compared as unsigned, so those from 0x80 up sort after ASCII.
bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char x = fold(a[i]), y = fold(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    return a.size() < b.size();
}

void XPlayerPrefsSaveModel::SetInt(const std::string& key, int32_t value) {
    // Set even when the value stays the same; Save then finds an equal checksum and writes
    // nothing.
    isChanged = true;
    set_entry(pools.intPool, key, [&](UInteger& e) { e.Value = value; });
}

// Looks in the integer pool alone. Each type has its own pool, so a key stored with SetFloat gives
// the default here, and one key can hold a value of several types at once.
int32_t XPlayerPrefsSaveModel::GetInt(const std::string& key, int32_t defaultValue) const {
    auto* e = find_entry(pools.intPool, key);
    return e ? e->Value : defaultValue;
}

void XPlayerPrefsSaveModel::SetFloat(const std::string& key, float value) {
    isChanged = true;
    set_entry(pools.floatPool, key, [&](UFloat& e) { e.Value = value; });
}

float XPlayerPrefsSaveModel::GetFloat(const std::string& key, float defaultValue) const {
    auto* e = find_entry(pools.floatPool, key);
    return e ? e->Value : defaultValue;
}

void XPlayerPrefsSaveModel::SetBool(const std::string& key, bool value) {
    isChanged = true;
    set_entry(pools.boolPool, key, [&](UBoolean& e) { e.Value = value; });
}

bool XPlayerPrefsSaveModel::GetBool(const std::string& key, bool defaultValue) const {
    auto* e = find_entry(pools.boolPool, key);
    return e ? e->Value : defaultValue;
}

void XPlayerPrefsSaveModel::SetString(const std::string& key, const std::string& value) {
    isChanged = true;
    set_entry(pools.strPool, key, [&](UString& e) { e.Value = value; });
}

std::string XPlayerPrefsSaveModel::GetString(const std::string& key, const std::string& defaultValue) const {
    auto* e = find_entry(pools.strPool, key);
    return e ? e->Value : defaultValue;
}

void XPlayerPrefsSaveModel::SetVector2(const std::string& key, engine::Vec2 value) {
    isChanged = true;
    set_entry(pools.vector2Pool, key, [&](UVector2& e) {
        e.ValueX = value.x;
        e.ValueY = value.y;
    });
}

engine::Vec2 XPlayerPrefsSaveModel::GetVector2(const std::string& key, engine::Vec2 defaultValue) const {
    auto* e = find_entry(pools.vector2Pool, key);
    return e ? e->ToVector2() : defaultValue;
}

void XPlayerPrefsSaveModel::SetVector3(const std::string& key, engine::Vec3 value) {
    isChanged = true;
    set_entry(pools.vector3Pool, key, [&](UVector3& e) {
        e.ValueX = value.x;
        e.ValueY = value.y;
        e.ValueZ = value.z;
    });
}

engine::Vec3 XPlayerPrefsSaveModel::GetVector3(const std::string& key, engine::Vec3 defaultValue) const {
    auto* e = find_entry(pools.vector3Pool, key);
    return e ? e->ToVector3() : defaultValue;
}

// True when the key is held under any type, so a getter of another type can still return its
// default.
bool XPlayerPrefsSaveModel::HasKey(const std::string& key) const {
    return pools.boolPool.contains(key) || pools.strPool.contains(key) || pools.intPool.contains(key) ||
           pools.floatPool.contains(key) || pools.vector2Pool.contains(key) || pools.vector3Pool.contains(key);
}

// Removes the key under every type, and marks the model as changed even if no pool held it.
void XPlayerPrefsSaveModel::RemoveKey(const std::string& key) {
    isChanged = true;
    pools.boolPool.erase(key);
    pools.strPool.erase(key);
    pools.intPool.erase(key);
    pools.floatPool.erase(key);
    pools.vector2Pool.erase(key);
    pools.vector3Pool.erase(key);
}

void XPlayerPrefsSaveModel::DeleteAll() {
    isChanged = true;
    pools = Pools{};
}

Json XPlayerPrefsSaveModel::ToJson() const {
    Json out = Json::object();
    out["strPool"] = write_pool(pools.strPool, [](Json& j, const UString& e) { j["Value"] = e.Value; });
    out["floatPool"] = write_pool(pools.floatPool, [](Json& j, const UFloat& e) { j["Value"] = float_json(e.Value); });
    out["intPool"] = write_pool(pools.intPool, [](Json& j, const UInteger& e) { j["Value"] = e.Value; });
    out["boolPool"] = write_pool(pools.boolPool, [](Json& j, const UBoolean& e) { j["Value"] = e.Value; });
    out["vector2Pool"] = write_pool(pools.vector2Pool, [](Json& j, const UVector2& e) {
        j["ValueX"] = float_json(e.ValueX);
        j["ValueY"] = float_json(e.ValueY);
    });
    out["vector3Pool"] = write_pool(pools.vector3Pool, [](Json& j, const UVector3& e) {
        j["ValueX"] = float_json(e.ValueX);
        j["ValueY"] = float_json(e.ValueY);
        j["ValueZ"] = float_json(e.ValueZ);
    });
    // Part of the checksummed text, though ReadImage does not take it back into the model.
    out["IsLoaded"] = isLoaded;
    return out;
}

// crc has to be the checksum of this very payload, since ReadImage computes it again. A payload of
// 2 bytes gives an image of 18, with 02 00 00 00 as its length field.
std::string XPlayerPrefsSaveModel::BuildImage(const std::string& payload, int32_t crc) {
    std::string image = "SAVEDATA";
    put_le32(image, crc);
    put_le32(image, static_cast<int32_t>(payload.size()));
    image += payload;
    return image;
}

// Each check relies on the ones before it: the size allows the header to be read, and the length
// bounds the payload before its checksum is taken. The model is not touched; why is set only when
// nothing is returned.
std::optional<XPlayerPrefsSaveModel::Pools> XPlayerPrefsSaveModel::ReadImage(std::string_view image, std::string& why) {
    if (image.size() < kHeaderSize) {
        why = "too short";
        return std::nullopt;
    }
    if (image.substr(0, 4) != "SAVE" || image.substr(4, 4) != "DATA") {
        why = "not a save image";
        return std::nullopt;
    }
    int32_t crc = get_le32(image, 8);
    int32_t length = get_le32(image, 12);
    // The subtraction cannot wrap, as the image is at least a header long. Bytes after the payload
    // are allowed: with a length of 2, an image of 20 bytes is read and its last 2 are ignored.
    if (length < 0 || static_cast<size_t>(length) > image.size() - kHeaderSize) {
        why = "payload length " + std::to_string(length) + " outside the image";
        return std::nullopt;
    }
    std::string_view payload = image.substr(kHeaderSize, static_cast<size_t>(length));
    if (CRC32::Compute(payload) != crc) {
        why = "checksum mismatch";
        return std::nullopt;
    }
    // A payload that passes the checksum can still be unreadable (written
    // by something else): that is damage too.
    try {
        Json json = Json::parse(payload);
        if (!json.is_object()) throw std::runtime_error("payload is not an object");
        // Filled apart from the model, so an exception halfway through leaves no partly loaded
        // pools behind.
        Pools out;
        read_pool(json, "strPool", out.strPool,
                  [](const Json& j, UString& e) { member(j, "Value", [&](const Json& v) { e.Value = v.get<std::string>(); }); });
        read_pool(json, "floatPool", out.floatPool,
                  [](const Json& j, UFloat& e) { member(j, "Value", [&](const Json& v) { e.Value = read_float(v); }); });
        read_pool(json, "intPool", out.intPool,
                  [](const Json& j, UInteger& e) { member(j, "Value", [&](const Json& v) { e.Value = read_int(v); }); });
        read_pool(json, "boolPool", out.boolPool,
                  [](const Json& j, UBoolean& e) { member(j, "Value", [&](const Json& v) { e.Value = v.get<bool>(); }); });
        read_pool(json, "vector2Pool", out.vector2Pool, [](const Json& j, UVector2& e) {
            member(j, "ValueX", [&](const Json& v) { e.ValueX = read_float(v); });
            member(j, "ValueY", [&](const Json& v) { e.ValueY = read_float(v); });
        });
        read_pool(json, "vector3Pool", out.vector3Pool, [](const Json& j, UVector3& e) {
            member(j, "ValueX", [&](const Json& v) { e.ValueX = read_float(v); });
            member(j, "ValueY", [&](const Json& v) { e.ValueY = read_float(v); });
            member(j, "ValueZ", [&](const Json& v) { e.ValueZ = read_float(v); });
        });
        return out;
    } catch (const std::exception& e) {
        why = std::string("payload unreadable: ") + e.what();
        return std::nullopt;
    }
}

// Replaces all the pools at once; nothing that was in them is merged.
void XPlayerPrefsSaveModel::TakeOver(Pools&& loaded) { pools = std::move(loaded); }

void XPlayerPrefsSaveModel::LoadFromData(const std::filesystem::path& path, const std::string& fileName) {
    // The first save of a run always writes.
    isChanged = true;
    std::filesystem::path file = path / fileName;
    // A file that does not exist is not treated as damage: the pools stay as they are and the
    // backup is not asked for.
    if (!engine::files::exists(file)) return;
    auto bytes = engine::files::read_text(file);
    // Stays as the reason when the file exists but read_text gives nothing.
    std::string why = "unreadable";
    std::optional<Pools> loaded;
    if (bytes) {
        if (bytes->size() <= kHeaderSize - 1) why = "too short";
        else loaded = ReadImage(*bytes, why);
    }
    if (!loaded) {
        engine::log_warning("[XPlayerPrefs] " + file.string() + " is damaged (" + why + "), loading the backup copy");
        isLoaded = true;
        LoadFromBackup(path, fileName);
        return;
    }
    TakeOver(std::move(*loaded));
}

// The backup is found by the file name alone; the folder plays no part.
void XPlayerPrefsSaveModel::LoadFromBackup(const std::filesystem::path&, const std::string& fileName) {
    isChanged = true;
    std::string text = engine::Engine::current().prefs().get_string(fileName + BK_SUFFIX, kDefaultBackup);
    // An empty text ends the load without a warning, with the pools left as they are.
    if (text.empty()) return;
    auto image = DecodeBase64(text);
    if (!image || image->size() <= kHeaderSize - 1) {
        engine::log_warning("[XPlayerPrefs] no usable backup copy, starting empty");
        isLoaded = true;
        return;
    }
    std::string why;
    auto loaded = ReadImage(*image, why);
    if (!loaded) {
        engine::log_warning("[XPlayerPrefs] backup copy is damaged (" + why + "), starting empty");
        isLoaded = true;
        return;
    }
    // Only the pools in memory are restored here. The damaged file stays on the disk until a later
    // Save replaces it.
    TakeOver(std::move(*loaded));
}

void XPlayerPrefsSaveModel::Save(const std::filesystem::path& path, const std::string& fileName,
                                 const std::function<void()>& onComplete) {
    // A call made while a save is running returns at once, and so does one with nothing changed;
    // onComplete is not called in either case.
    if (!isChanged || inFSWrite) return;
    // Cleared before the pools are read, so a change made after that point marks the model again
    // and is not lost to the next Save.
    isChanged = false;
    inFSWrite = true;
    savePath = path;
    saveName = fileName;
    bool done = false;
    try {
        // With replace, a string that is not valid UTF-8 gets replacement characters; the default
        // handler would throw and stop the whole save.
        std::string payload = ToJson().dump(-1, ' ', false, Json::error_handler_t::replace);
        int32_t crc = CRC32::Compute(payload);
        // An equal checksum counts as already stored: both writes are skipped, yet the save is
        // complete and onComplete runs.
        if (crc != lastCrc) {
            chunkdata = BuildImage(payload, crc);
            if (!engine::files::create_directories(path)) throw std::runtime_error("cannot create " + path.string());
            // The backup goes first, on the disk before the file is touched:
            // whatever happens to the file from here on, a power loss
            // included, the next start finds an intact copy.
            auto& prefs = engine::Engine::current().prefs();
            // The image has raw bytes in its header, and Base64 turns it into plain text for the
            // preference store.
            prefs.set_string(fileName + BK_SUFFIX, EncodeBase64(chunkdata));
            if (!prefs.save(engine::files::Flush::Data))
                throw std::runtime_error("the backup copy could not be stored");
            // Through a temporary and a rename: the file is the old image or
            // the new one, never half of either.
            if (!engine::files::replace_atomically(path / fileName, chunkdata))
                throw std::runtime_error("cannot write " + (path / fileName).string());
            // Reached only after both copies are stored. A failure before this keeps the old
            // value, so the next Save does not take the payload for stored.
            lastCrc = crc;
        }
        done = true;
    } catch (const std::exception& e) {
        engine::log_error(std::string("[XPlayerPrefs] save failed: ") + e.what());
        // Lets the next Save try again, even without a new change.
        isChanged = true;
    }
    // Released before the callback, so onComplete may itself call Save.
    inFSWrite = false;
    if (done && onComplete) onComplete();
}

std::string XPlayerPrefsSaveModel::EncodeBase64(std::string_view bytes) { return Base64Encode(bytes); }

// Gives nothing for a text that cannot be decoded, which LoadFromBackup takes as having no usable
// copy.
std::optional<std::string> XPlayerPrefsSaveModel::DecodeBase64(std::string_view text) { return Base64Decode(text); }

}  // namespace com::tavrin::kelvos
