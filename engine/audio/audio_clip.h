#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ArchiveManager;

// A sound as it came out of an asset archive: its name (the member's file
// name without extension), the encoded bytes the back-end decodes, and the
// length the playback clock needs.
class AudioClip {
public:
    enum class Format { Wav, Ogg };

    // Parses the header of a WAV or Ogg Vorbis file; nullptr (and a log line)
    // when the bytes are neither or are damaged.
    static std::shared_ptr<const AudioClip> from_bytes(std::string name, std::vector<uint8_t> bytes);

    // The clip "<name>.wav" or "<name>.ogg" of an open archive.
    static std::shared_ptr<const AudioClip> load(const ArchiveManager& archives, const std::string& archive,
                                                 const std::string& name);
    // Every clip of an open archive, in member order, named from its members
    // and read and parsed when it is first used (so a load costs nothing for
    // the sounds that never play). A member that turns out damaged is logged
    // then and holds no sound.
    static std::vector<std::shared_ptr<const AudioClip>> load_all(const ArchiveManager& archives,
                                                                  const std::string& archive);

    // The member's bytes; nullopt (after a log line) when they cannot be read.
    using Reader = std::function<std::optional<std::vector<uint8_t>>()>;
    // A clip read by `read` the first time anything but its name is asked.
    static std::shared_ptr<const AudioClip> deferred(std::string name, Reader read);

    const std::string& name() const { return name_; }
    Format format() const { return loaded().format_; }
    const std::vector<uint8_t>& bytes() const { return loaded().bytes_; }
    // Seconds at pitch 1.
    double length() const { return loaded().length_; }
    int frequency() const { return loaded().frequency_; }
    int channels() const { return loaded().channels_; }

private:
    AudioClip() = default;
    const AudioClip& loaded() const {
        if (read_) std::call_once(*read_once_, [this] { load_deferred(); });
        return *this;
    }
    void load_deferred() const;
    bool parse(std::vector<uint8_t> bytes) const;

    Reader read_;
    std::unique_ptr<std::once_flag> read_once_;
    std::string name_;
    // Filled once by parse(), when the clip is made or first used.
    mutable Format format_ = Format::Wav;
    mutable std::vector<uint8_t> bytes_;
    mutable double length_ = 0;
    mutable int frequency_ = 0;
    mutable int channels_ = 0;
};

// "sounds/click.wav" → "click"; empty for a member that is not a clip.
std::string clip_name_of_member(const std::string& member);

}  // namespace engine
