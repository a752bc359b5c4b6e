#include "app/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace app {

DataFolderLock::DataFolderLock(const std::filesystem::path& data_root) {
    std::error_code ec;
    std::filesystem::create_directories(data_root, ec);
    if (ec) {
        problem_ = ec.message();
        return;
    }
    // Close-on-exec: a program the game starts (the browser) must not keep
    // the folder locked after the game has gone.
    std::filesystem::path file = data_root / FileName;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        problem_ = std::strerror(errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        result_ = Result::Held;
    } else if (errno == EWOULDBLOCK) {
        result_ = Result::TakenByAnother;
    } else {
        problem_ = std::strerror(errno);
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace app
