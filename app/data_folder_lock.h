#pragma once
#include <filesystem>
#include <string>

namespace app {

// One copy of the game to a data folder: an exclusive lock on a file in the
// folder, held while the object lives (the kernel lets go of it on any exit,
// a crash included). A second copy on the same folder finds it taken.
class DataFolderLock {
public:
    enum class Result { Held, TakenByAnother, Unusable };

    // Makes the folder when missing, then tries the lock without waiting.
    explicit DataFolderLock(const std::filesystem::path& data_root);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    Result result() const { return result_; }
    // Why the folder cannot be used (Unusable).
    const std::string& problem() const { return problem_; }

    static constexpr const char* FileName = "escape-room.lock";

private:
    int fd_ = -1;
    Result result_ = Result::Unusable;
    std::string problem_;
};

}  // namespace app
