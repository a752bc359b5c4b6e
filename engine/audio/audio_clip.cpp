/*
 * Turns WAV or Ogg Vorbis bytes into clips with a known length, rate and channel count, while the
 * bytes themselves stay encoded. parse() tries the WAV reader, then the Ogg reader, and fills the
 * clip only after one succeeds. load() sends one archive member through from_bytes() and so parses
 * it at once; load_all() wraps each sound member in deferred(), which leaves reading and parsing
 * to load_deferred() on first use.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <cctype>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/io/archive_manager.h"

namespace engine {

namespace {

// Scratch result of the two readers. A reader may fail after filling part of it, so parse() copies
// it into the clip only on success.
struct Header {
    double length = 0;
    int frequency = 0;
    int channels = 0;
};

// SDL reads every WAV encoding it can play (PCM, float, ADPCM); the decoded
// samples give the exact length.
bool read_wav_header(const std::vector<uint8_t>& bytes, Header& out) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return false;
    SDL_AudioSpec wav_format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The argument 1 makes SDL close rw, on failure as well, so no path here frees it.
    if (!SDL_LoadWAV_RW(rw, 1, &wav_format, &buffer, &length)) return false;
    // Bytes for one sample on every channel: 16-bit stereo gives 4, so 176400 decoded bytes at
    // 44100 Hz are 44100 frames, or 1 second. The decoded buffer serves only this calculation and
    // is freed at once.
    int frame_bytes = (SDL_AUDIO_BITSIZE(wav_format.format) / 8) * wav_format.channels;
    SDL_FreeWAV(buffer);
    if (frame_bytes <= 0 || wav_format.freq <= 0) return false;
    out.frequency = wav_format.freq;
    out.channels = wav_format.channels;
    out.length = static_cast<double>(length / frame_bytes) / wav_format.freq;
    return true;
}

// Starts at the highest byte, since the lowest comes first in the file: 44 AC 00 00 (hex) gives
// 44100. n may be at most 8.
uint64_t read_le(const uint8_t* p, int n) {
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Ogg Vorbis: the rate and channel count are in the identification header at
// the start of the first page; the last page's granule position is the
// number of sample frames of the whole stream.
bool read_ogg_header(const std::vector<uint8_t>& bytes, Header& out) {
    const size_t n = bytes.size();
    if (n < 27 || std::memcmp(bytes.data(), "OggS", 4) != 0) return false;
    // Byte 26 counts the entries of the segment table that follows the 27-byte page header. With
    // one entry the packet starts at 28, its channel count is at 39 and its rate at 40 to 43; the
    // packet + 16 test below covers that last byte.
    size_t segments = bytes[26];
    size_t packet = 27 + segments;
    if (packet + 16 > n || std::memcmp(bytes.data() + packet, "\x01vorbis", 7) != 0) return false;
    out.channels = bytes[packet + 11];
    // A rate too large for int turns negative here and is refused by the next test.
    out.frequency = static_cast<int>(read_le(bytes.data() + packet + 12, 4));
    if (out.channels <= 0 || out.frequency <= 0) return false;
    // Searches backwards so that the first usable match is the last page. The checks above
    // guarantee at least 43 bytes, so n - 14 cannot wrap, and the 8 bytes read at i + 6 stay
    // inside the buffer. A granule of 132300 at 44100 Hz gives 3 seconds.
    for (size_t i = n - 14; i-- > 0;) {
        if (std::memcmp(bytes.data() + i, "OggS", 4) != 0) continue;
        uint64_t granule = read_le(bytes.data() + i + 6, 8);
        if (granule == ~uint64_t{0}) continue;  // a page on which no packet ends
        out.length = static_cast<double>(granule) / out.frequency;
        return true;
    }
    // Reached only when every page found, the first included, has the all-ones granule.
    return false;
}

// Only s is lowered, so suffix must be given in lower case; "Click.WAV" then matches ".wav". The
// cast is needed because tolower is undefined for negative char values.
bool ends_with(const std::string& s, const char* suffix) {
    size_t k = std::strlen(suffix);
    if (s.size() < k) return false;
    for (size_t i = 0; i < k; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - k + i])) != suffix[i]) return false;
    return true;
}

}  // namespace

std::string clip_name_of_member(const std::string& member) {
    if (!ends_with(member, ".wav") && !ends_with(member, ".ogg")) return {};
    // Drops the directories and the last extension only, so "fx/a.b.ogg" gives "a.b", and members
    // in different directories can share a name.
    return std::filesystem::path(member).stem().string();
}

// Const because load_deferred() calls it on a const clip; the fields it fills are mutable.
bool AudioClip::parse(std::vector<uint8_t> bytes) const {
    Header header;
    if (read_wav_header(bytes, header)) {
        format_ = Format::Wav;
    } else if (read_ogg_header(bytes, header)) {
        format_ = Format::Ogg;
    } else {
        log_error("audio clip " + name_ + " is neither a readable WAV nor an Ogg Vorbis file");
        return false;
    }
    // Moved only now, since both readers work on the vector by reference.
    bytes_ = std::move(bytes);
    length_ = header.length;
    frequency_ = header.frequency;
    channels_ = header.channels;
    return true;
}

std::shared_ptr<const AudioClip> AudioClip::from_bytes(std::string name, std::vector<uint8_t> bytes) {
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    if (!clip->parse(std::move(bytes))) return nullptr;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::deferred(std::string name, Reader read) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->read_ = std::move(read);
    // loaded() dereferences this flag whenever read_ is set, so the two must be set together.
    clip->read_once_ = std::make_unique<std::once_flag>();
    return clip;
}

// Runs inside call_once, so it must not use accessors such as bytes() or length(), which would
// enter the same flag again. Once it returns, even after a failed read, the reader is not called
// again.
void AudioClip::load_deferred() const {
    auto bytes = read_();
    // Parsing fills the fields only when it succeeds: a damaged member stays
    // a clip of no length and no bytes, which the back-ends refuse to play.
    if (bytes) parse(std::move(*bytes));
}

std::shared_ptr<const AudioClip> AudioClip::load(const ArchiveManager& archives, const std::string& archive,
                                                 const std::string& name) {
    if (!archives.is_open(archive)) {
        log_error("archive not open: " + archive + " (loading audio clip " + name + ")");
        return nullptr;
    }
    for (const std::string& member : archives.list(archive)) {
        // The first match in list order wins when several members share the name.
        if (clip_name_of_member(member) != name) continue;
        auto bytes = archives.read_bytes(archive, member);
        if (!bytes) return nullptr;
        return from_bytes(name, std::move(*bytes));
    }
    log_error("audio clip not found in archive " + archive + ": " + name);
    return nullptr;
}

std::vector<std::shared_ptr<const AudioClip>> AudioClip::load_all(const ArchiveManager& archives,
                                                                  const std::string& archive) {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    if (!archives.is_open(archive)) {
        log_error("archive not open: " + archive + " (loading its audio clips)");
        return clips;
    }
    for (const std::string& member : archives.list(archive)) {
        std::string name = clip_name_of_member(member);
        if (name.empty()) continue;
        // The manager may be gone by the time the clip is first played.
        clips.push_back(deferred(std::move(name), [alive = archives.alive(), &archives, archive, member]()
                                                      -> std::optional<std::vector<uint8_t>> {
            // Must come before any use of archives, which is captured by reference; the archive
            // and member names are copies.
            if (alive.expired()) {
                log_error("archive closed before its clip was read: " + archive + "/" + member);
                return std::nullopt;
            }
            return archives.read_bytes(archive, member);
        }));
    }
    return clips;
}

}  // namespace engine
