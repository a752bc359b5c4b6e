/*
 * Opens zip archives through PhysicsFS and reads or lists their members. Each ArchiveManager
 * records which archives it has open, while one process-wide PhysfsSession holds the library's
 * lifetime and the reference-counted mounts that managers share. An archive must be open before it
 * is read; its members are then addressed below a mount point made from its name. Queued opens are
 * carried out by pre_update, which calls the same open and passes on its result.
 */
#include "engine/io/archive_manager.h"

#include <physfs.h>

#include <algorithm>
#include <mutex>
#include <system_error>
#include <utility>

#include "engine/core/guard.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// PhysicsFS clears the last error code when it is read, so call this once, directly after the
// failing call.
std::string physfs_error() { return PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()); }

// PhysicsFS keeps one search path for the whole process, and engines come
// and go (tests make one after another). The library is started by the first
// manager and stopped after the last; a mount is shared by every manager that
// opens the same file, since PhysicsFS ignores a second mount of it.
class PhysfsSession {
public:
    // Created on first use and kept until the process ends, so the counts carry over from one
    // engine to the next.
    static PhysfsSession& instance() {
        static PhysfsSession session;
        return session;
    }

    // Every manager counts as a user, even when the start failed, so that
    // its release balances; a later acquire tries the start again.
    void acquire() {
        std::lock_guard lock(mutex_);
        ++users_;
        // When the library is already running, owned_ is not set here, so a library started by
        // other code is not stopped by release.
        if (PHYSFS_isInit()) return;
        if (PHYSFS_init(nullptr))
            owned_ = true;
        else
            log_error("cannot start the archive reader: " + physfs_error());
    }

    void release() {
        std::lock_guard lock(mutex_);
        // Only the release that brings the count from 1 to 0 goes on; a surplus release is ignored
        // instead of making the count negative.
        if (users_ == 0 || --users_ > 0) return;
        if (owned_ && PHYSFS_isInit()) PHYSFS_deinit();
        owned_ = false;
        // Stopping the library drops its mounts, so records kept past this point would make a
        // later mount believe its archive is still there.
        mounts_.clear();
    }

    // Entries are keyed by mount point. Two managers opening the same "bgm" file share one
    // PhysicsFS mount with refs at 2; a "bgm" from another folder is refused, as its members would
    // mix with the first under "/bgm".
    bool mount(const std::string& file, const std::string& point) {
        std::lock_guard lock(mutex_);
        auto it = mounts_.find(point);
        if (it != mounts_.end()) {
            if (it->second.file != file) {
                log_error("cannot open archive " + file + ": " + point + " is already taken by " +
                          it->second.file);
                return false;
            }
            ++it->second.refs;
            return true;
        }
        if (!PHYSFS_mount(file.c_str(), point.c_str(), 1)) {
            log_error("cannot open archive " + file + ": " + physfs_error());
            return false;
        }
        mounts_.emplace(point, Mount{file, 1});
        return true;
    }

    void unmount(const std::string& point) {
        std::lock_guard lock(mutex_);
        auto it = mounts_.find(point);
        // With refs at 2 this leaves 1 and the archive stays mounted for the other manager; at 1
        // it reaches 0 and the mount is removed.
        if (it == mounts_.end() || --it->second.refs > 0) return;
        if (!PHYSFS_unmount(it->second.file.c_str()))
            log_error("cannot close archive " + it->second.file + ": " + physfs_error());
        mounts_.erase(it);
    }

private:
    struct Mount {
        std::string file;
        int refs = 0;
    };
    std::mutex mutex_;
    int users_ = 0;
    bool owned_ = false;
    std::map<std::string, Mount> mounts_;
};

std::string mount_point(const std::string& archive) { return "/" + archive; }

// An archive name is one plain file name in the application folder.
bool valid_archive_name(const std::string& name) {
    // The name becomes part of both a file path and a mount point, so separators and the two dot
    // names are refused: they would point to another folder.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// False for a missing path as well as for a folder, and nothing is logged, so callers can probe
// several names quietly.
bool is_member_file(const std::string& path) {
    PHYSFS_Stat stat;
    return PHYSFS_stat(path.c_str(), &stat) && stat.filetype == PHYSFS_FILETYPE_REGULAR;
}

std::optional<std::vector<uint8_t>> read_member(const std::string& path) {
    PHYSFS_File* file = PHYSFS_openRead(path.c_str());
    if (!file) {
        log_error("cannot read " + path + ": " + physfs_error());
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    PHYSFS_sint64 length = PHYSFS_fileLength(file);
    // The length is only a hint for the reservation, since PhysicsFS returns -1 when it cannot
    // tell. The loop below decides how much is read.
    if (length > 0) bytes.reserve(static_cast<size_t>(length));
    uint8_t chunk[64 * 1024];
    for (;;) {
        PHYSFS_sint64 n = PHYSFS_readBytes(file, chunk, sizeof chunk);
        if (n < 0) {
            log_error("cannot read " + path + ": " + physfs_error());
            PHYSFS_close(file);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
        // A short read means the end. A member of 70000 bytes arrives as 65536 and then 4464; one
        // of exactly 65536 needs a second read, which returns 0 and adds nothing.
        if (n < static_cast<PHYSFS_sint64>(sizeof chunk)) break;
    }
    PHYSFS_close(file);
    return bytes;
}

// Walks the folders recursively. `dir` is the full PhysicsFS path and `prefix` the same place
// relative to the archive, so "/bgm/stage/a.ogg" is listed as "stage/a.ogg". Folders themselves
// are not listed, and an entry that cannot be examined is skipped.
void collect_files(const std::string& dir, const std::string& prefix, std::vector<std::string>& out) {
    char** names = PHYSFS_enumerateFiles(dir.c_str());
    if (!names) return;
    for (char** name = names; *name; ++name) {
        std::string full = dir + "/" + *name;
        std::string relative = prefix + *name;
        PHYSFS_Stat stat;
        if (!PHYSFS_stat(full.c_str(), &stat)) continue;
        if (stat.filetype == PHYSFS_FILETYPE_DIRECTORY)
            collect_files(full, relative + "/", out);
        else if (stat.filetype == PHYSFS_FILETYPE_REGULAR)
            out.push_back(relative);
    }
    // The name list is allocated by PhysicsFS and must be given back to it, after the last use of
    // the names.
    PHYSFS_freeList(names);
}

}  // namespace

ArchiveManager::ArchiveManager(std::filesystem::path app_dir) : app_dir_(std::move(app_dir)) {
    PhysfsSession::instance().acquire();
}

ArchiveManager::~ArchiveManager() {
    auto& session = PhysfsSession::instance();
    // The mounts are given back before release, which may stop the library and forget every mount.
    for (auto& [name, is_open] : open_)
        if (is_open) session.unmount(mount_point(name));
    session.release();
}

bool ArchiveManager::open(const std::string& name) {
    // Opening again adds no reference, so a manager holds at most one per archive and a single
    // close gives it back.
    if (is_open(name)) return true;
    if (!valid_archive_name(name)) {
        log_error("invalid archive name: \"" + name + "\"");
        return false;
    }
    auto file = app_dir_ / (name + ".zip");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        log_error("archive not found: " + file.string());
        return false;
    }
    // The session compares file paths as text, so different spellings of one folder are first
    // brought to one form. If that fails, the path is used as it was built.
    auto canonical = std::filesystem::weakly_canonical(file, ec);
    if (!PhysfsSession::instance().mount((ec ? file : canonical).string(), mount_point(name))) return false;
    open_[name] = true;
    return true;
}

// Only queues the request, without checking the name; a bad name or missing file shows up later as
// ok = false. `done` may be empty, and the archive is still opened.
void ArchiveManager::open_async(const std::string& name, std::function<void(bool ok)> done) {
    pending_.emplace_back(name, std::move(done));
}

bool ArchiveManager::is_open(const std::string& name) const {
    auto it = open_.find(name);
    return it != open_.end() && it->second;
}

void ArchiveManager::close(const std::string& name) {
    if (!is_open(name)) return;
    PhysfsSession::instance().unmount(mount_point(name));
    open_.erase(name);
}

std::optional<std::string> ArchiveManager::read_text(const std::string& archive, const std::string& asset) const {
    if (!is_open(archive)) {
        log_error("archive not open: " + archive + " (reading " + asset + ")");
        return std::nullopt;
    }
    // The bare name comes first, so "table.csv" can be asked for in full, while "table" tries
    // "table", "table.txt", "table.csv" and "table.json". The first regular file found settles it:
    // if reading it fails, no other suffix is tried.
    for (const char* suffix : {"", ".txt", ".csv", ".json"}) {
        std::string path = mount_point(archive) + "/" + asset + suffix;
        if (!is_member_file(path)) continue;
        auto bytes = read_member(path);
        if (!bytes) return std::nullopt;
        return std::string(bytes->begin(), bytes->end());
    }
    log_error("text asset not found in archive " + archive + ": " + asset);
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> ArchiveManager::read_bytes(const std::string& archive,
                                                               const std::string& member) const {
    if (!is_open(archive)) {
        log_error("archive not open: " + archive + " (reading " + member + ")");
        return std::nullopt;
    }
    std::string path = mount_point(archive) + "/" + member;
    if (!is_member_file(path)) {
        log_error("member not found in archive " + archive + ": " + member);
        return std::nullopt;
    }
    return read_member(path);
}

std::vector<std::string> ArchiveManager::list(const std::string& archive) const {
    std::vector<std::string> members;
    if (!is_open(archive)) {
        log_error("archive not open: " + archive);
        return members;
    }
    collect_files(mount_point(archive), "", members);
    // Orders whole paths by byte value, whatever order the folder walk gave: "a.txt" comes before
    // "a/x", because '.' sorts before '/'.
    std::sort(members.begin(), members.end());
    return members;
}

void ArchiveManager::pre_update() {
    // Requests made by a completion (or later in this frame) wait for the
    // next frame.
    auto ready = std::exchange(pending_, {});
    // Requests run in the order they were made. A second request for the same archive finds it
    // open and reports success too.
    for (auto& [name, done] : ready) {
        bool ok = open(name);
        if (done) guarded("archive open " + name, [&] { done(ok); });
    }
}

}  // namespace engine
