/*
 * Reads, writes, replaces and moves whole files, using POSIX descriptors for the contents and
 * std::filesystem for names and folders. Whole-file writes share write_file, and
 * replace_atomically builds on it by writing a temporary and renaming it over the target. Errors
 * come back as codes rather than exceptions; the helper fail logs them and the caller gets false
 * or an empty optional. The flush observer is the one piece of state kept between calls.
 */
#include "engine/io/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/core/log.h"

namespace engine::files {

namespace fs = std::filesystem;

namespace {

// Returns a reference to a function-local static, so the setter can assign through it and it is
// constructed on first use.
std::function<void(const fs::path&)>& flush_observer() {
    static std::function<void(const fs::path&)> observer;
    return observer;
}

void flushed(const fs::path& path) {
    // Calling an empty std::function throws, hence the test.
    if (flush_observer()) flush_observer()(path);
}

void fail(std::string_view what, const fs::path& path, std::string_view why) {
    log_error(std::string(what) + " " + path.string() + ": " + std::string(why));
}

bool ensure_parent(const fs::path& path) {
    auto parent = path.parent_path();
    // A bare name such as "notes.txt" has no parent part; it lies in the current folder and there
    // is nothing to create.
    if (parent.empty()) return true;
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) {
        fail("cannot create folder", parent, ec.message());
        return false;
    }
    return true;
}

// One write may take only part of the data: if 4 of 10 bytes go out, data advances by 4 and the
// loop continues with 6 left. An interrupted call is repeated from the same position. The
// descriptor stays the caller's to close, also on failure.
bool write_all(int fd, const fs::path& path, std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot write", path, std::strerror(errno));
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Writes every byte through a POSIX descriptor; `sync` also forces the data
// to disk before the file is closed.
bool write_file(const fs::path& path, std::string_view bytes, bool sync) {
    if (!ensure_parent(path)) return false;
    // O_TRUNC empties an existing file at once, before any new byte is written; replace_atomically
    // is the way to keep the old contents until the new ones are complete.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail("cannot write", path, std::strerror(errno));
        return false;
    }
    if (!write_all(fd, path, bytes)) {
        ::close(fd);
        return false;
    }
    if (sync && ::fsync(fd) != 0) {
        // Logged before the close, which could overwrite errno.
        fail("cannot flush", path, std::strerror(errno));
        ::close(fd);
        return false;
    }
    if (sync) flushed(path);
    // Some file systems report a delayed write error only at close, so the result counts as part
    // of the write.
    if (::close(fd) != 0) {
        fail("cannot close", path, std::strerror(errno));
        return false;
    }
    return true;
}

// The view borrows the vector's memory, so the vector must outlive its use.
std::string_view as_chars(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::optional<std::string> read_text(const fs::path& path) {
    std::error_code ec;
    // Turns away folders and special files before the open; opening a pipe, for one, could block.
    if (!fs::is_regular_file(path, ec)) {
        fail("cannot read", path, ec ? ec.message() : "not a file");
        return std::nullopt;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail("cannot read", path, std::strerror(errno));
        return std::nullopt;
    }
    std::string text;
    struct stat info {};
    // The size is only a hint to save reallocations. The loop reads until end of file, so a file
    // that grows meanwhile or reports size 0 is still read in full.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) text.reserve(static_cast<size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot read", path, std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

std::optional<std::vector<uint8_t>> read_bytes(const fs::path& path) {
    auto text = read_text(path);
    if (!text) return std::nullopt;
    // The text was read without any conversion, so this copies the file's exact bytes.
    return std::vector<uint8_t>(text->begin(), text->end());
}

bool write_text(const fs::path& path, std::string_view text) { return write_file(path, text, false); }

bool append_text(const fs::path& path, std::string_view text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // The folder is created only after an open has failed for lack of it, so the usual append
    // costs a single open. The second attempt is the last.
    if (fd < 0 && errno == ENOENT && ensure_parent(path))
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail("cannot write", path, std::strerror(errno));
        return false;
    }
    bool written = write_all(fd, path, text);
    // The close comes first in the condition so that the descriptor is released even after a
    // failed write. That failure was already logged by write_all, so only a close error after a
    // good write is logged here.
    if (::close(fd) != 0 && written) {
        fail("cannot close", path, std::strerror(errno));
        return false;
    }
    return written;
}

bool write_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    return write_file(path, as_chars(bytes), false);
}

namespace {

// Drops a half-written temporary; anything else under that name is not ours.
void discard_temp(const fs::path& temp) {
    std::error_code ec;
    // symlink_status looks at the link itself; following it would make a link to a regular file
    // pass as our temporary.
    if (fs::is_regular_file(fs::symlink_status(temp, ec))) fs::remove(temp, ec);
}

}  // namespace

bool replace_atomically(const fs::path& path, std::string_view bytes) {
    return replace_atomically(path, bytes, Flush::DataAndFolder);
}

bool replace_atomically(const fs::path& path, std::string_view bytes, Flush flush) {
    fs::path temp = path;
    // Appends to the name, so "save.json" becomes "save.json.tmp" in the same folder, which
    // normally keeps the rename within one file system.
    temp += ".tmp";
    // The flush has to come before the rename; otherwise a power loss could leave the new name
    // pointing at data that never reached the disk.
    if (!write_file(temp, bytes, flush != Flush::None)) {
        discard_temp(temp);
        return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fail("cannot replace", path, ec.message());
        discard_temp(temp);
        return false;
    }
    // From here on the new file is in place, so a folder that cannot be opened or flushed does not
    // turn the result into a failure.
    if (flush != Flush::DataAndFolder) return true;
    // Make the rename itself durable: flush the folder entry too.
    auto parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    int dir = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        if (::fsync(dir) == 0) flushed(parent);
        ::close(dir);
    }
    return true;
}

void set_flush_observer(std::function<void(const fs::path&)> observer) { flush_observer() = std::move(observer); }

bool exists(const fs::path& path) {
    std::error_code ec;
    // An error while checking, such as a folder that may not be searched, counts as not existing
    // and is not logged.
    return fs::exists(path, ec);
}

bool create_directories(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) {
        fail("cannot create folder", path, ec.message());
        return false;
    }
    return true;
}

// Deletes a file (or an empty folder); a path that is already gone is fine.
bool remove(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) {
        fail("cannot remove", path, ec.message());
        return false;
    }
    return true;
}

bool move_over(const fs::path& from, const fs::path& to) {
    // A rename does not create folders, so the target's must exist first.
    if (!ensure_parent(to)) return false;
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        fail("cannot move " + from.string() + " over", to, ec.message());
        return false;
    }
    return true;
}

std::optional<fs::path> move_aside(const fs::path& path, const std::string& tag) {
    std::error_code ec;
    // For "a.dat" and the tag "damaged" the names tried are "a.dat.damaged", "a.dat.damaged-2" and
    // so on up to "-999".
    for (int n = 1; n < 1000; ++n) {
        std::string suffix(1, '.');
        suffix += tag;
        if (n > 1) {
            suffix += '-';
            suffix += std::to_string(n);
        }
        fs::path aside = path;
        aside += suffix;
        // A rename would silently replace an existing file, so taken names are skipped. Checking
        // the link itself makes a dangling link count as taken too.
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(path, aside, ec);
        // A failed rename ends the search instead of trying the next suffix; the file stays where
        // it was.
        if (ec) {
            fail("cannot move aside", path, ec.message());
            return std::nullopt;
        }
        return aside;
    }
    fail("cannot move aside", path, "every suffixed name is taken");
    return std::nullopt;
}

}  // namespace engine::files
