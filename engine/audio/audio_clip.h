#pragma once
#include <cstdint>
#include <memory>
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
    // Every clip of an open archive, in member order. Damaged members are
    // logged and left out.
    static std::vector<std::shared_ptr<const AudioClip>> load_all(const ArchiveManager& archives,
                                                                  const std::string& archive);

    const std::string& name() const { return name_; }
    Format format() const { return format_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // Seconds at pitch 1.
    double length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }

private:
    AudioClip() = default;
    std::string name_;
    Format format_ = Format::Wav;
    std::vector<uint8_t> bytes_;
    double length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
};

// "sounds/click.wav" → "click"; empty for a member that is not a clip.
std::string clip_name_of_member(const std::string& member);

}  // namespace engine
