#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {

// Whole-file access for the per-user folders. Failures are logged and
// reported by the return value; nothing throws.
std::optional<std::string> read_text(const std::filesystem::path& path);
std::optional<std::vector<uint8_t>> read_bytes(const std::filesystem::path& path);
bool write_text(const std::filesystem::path& path, std::string_view text);
// Adds to the end of the file, creating it and its folder when missing.
bool append_text(const std::filesystem::path& path, std::string_view text);
bool write_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
// Writes a temporary beside the target, flushes it to disk and renames it
// over the target, so a reader sees the old file or the new one, never half.
bool replace_atomically(const std::filesystem::path& path, std::string_view bytes);
// How far a replace is flushed: the data and the folder entry (the default
// above: the new file survives a power loss), the data only (a power loss
// may bring back the previous file, whole), or nothing (a copy that only
// stands in for a damaged file).
enum class Flush { DataAndFolder, Data, None };
bool replace_atomically(const std::filesystem::path& path, std::string_view bytes, Flush flush);
// Told each file and folder flushed above, in order, once it is on the disk:
// for tests of what waits for the disk and in which order. Empty: no one.
void set_flush_observer(std::function<void(const std::filesystem::path&)> observer);
bool exists(const std::filesystem::path& path);
bool create_directories(const std::filesystem::path& path);
bool remove(const std::filesystem::path& path);
// Moves `from` over `to` (an atomic rename on one file system).
bool move_over(const std::filesystem::path& from, const std::filesystem::path& to);
// Renames a damaged file out of the way, keeping it beside its old place:
// "<name>.<tag>", or "<name>.<tag>-2", "-3"... when that is taken. The new
// path, or none (and a log line) when it could not be moved.
std::optional<std::filesystem::path> move_aside(const std::filesystem::path& path, const std::string& tag = "damaged");

}  // namespace engine::files
