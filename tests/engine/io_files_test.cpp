/*
 * Checks the file helpers, the default folders and the packaged asset reader against real
 * temporary folders. The scoped helpers change state of the whole process (an environment
 * variable, the file size limit, the program's file names) and put the former state back in their
 * destructors, so one test does not colour the next. Failure tests open a LogCapture after their
 * setup and then expect both a plain failure result and a logged error.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/data/database.h"
#include "engine/io/file_system.h"
#include "engine/io/packaged_assets.h"
#include "engine/io/paths.h"
#include "engine/platform/platform_identity.h"
#include "tests/support/test_engine.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
namespace files = engine::files;

namespace {

// Sets (or clears) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string, because the pointer from getenv may no longer hold the old value
        // after setenv. An empty optional records that the variable was not set, so the destructor
        // removes it instead of setting it to an empty text.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Kept as a pointer, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Caps the size of any file this process writes, so that a write fails
// part-way, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default this signal ends the process when a file grows past the limit. Ignored, it
        // lets the write fail with an error, so it has to be ignored before the limit is lowered.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Lowers the soft limit and leaves the hard one, so the destructor may raise it again
        // without special rights.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        // Comes after the limit is back, so no write can meet the low limit with the default
        // signal action.
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

}  // namespace

TEST(Files, WholeFileRoundTripCreatesParentFolders) {
    testing_support::TempDir dir("files");
    auto text_file = dir.path() / "a" / "b" / "note.txt";
    ASSERT_TRUE(files::write_text(text_file, "line one\nline two"));
    EXPECT_EQ(files::read_text(text_file), "line one\nline two");

    // Zero bytes at the start and in the middle would cut the data short if it were handled as a C
    // string.
    std::vector<uint8_t> bytes{0, 1, 255, 0, 42};
    auto bin_file = dir.path() / "c" / "blob.bin";
    ASSERT_TRUE(files::write_bytes(bin_file, bytes));
    EXPECT_EQ(files::read_bytes(bin_file), bytes);

    // A shorter write replaces the whole file, not its head.
    ASSERT_TRUE(files::write_text(text_file, "x"));
    EXPECT_EQ(files::read_text(text_file), "x");

    // Appends create the file and its folders, then add to its end.
    auto log_file = dir.path() / "d" / "e" / "lines.jsonl";
    ASSERT_TRUE(files::append_text(log_file, "1\n"));
    ASSERT_TRUE(files::append_text(log_file, "2\n"));
    EXPECT_EQ(files::read_text(log_file), "1\n2\n");

    // Larger than one read.
    std::string big(100000, 'q');
    // One odd byte well inside the run of equal ones makes a lost or misplaced block show up.
    big[54321] = '!';
    ASSERT_TRUE(files::write_text(text_file, big));
    EXPECT_EQ(files::read_text(text_file), big);
}

TEST(Files, ExistsRemoveMoveAndFolders) {
    testing_support::TempDir dir("files");
    auto folder = dir.path() / "x" / "y";
    ASSERT_TRUE(files::create_directories(folder));
    EXPECT_TRUE(files::exists(folder));

    auto from = folder / "from.txt";
    auto to = dir.path() / "z" / "to.txt";
    ASSERT_TRUE(files::write_text(from, "new"));
    // This also creates the folder z; the move then has an existing file to replace.
    ASSERT_TRUE(files::write_text(to, "old"));
    ASSERT_TRUE(files::move_over(from, to));
    EXPECT_FALSE(files::exists(from));
    EXPECT_EQ(files::read_text(to), "new");

    ASSERT_TRUE(files::remove(to));
    EXPECT_FALSE(files::exists(to));
    EXPECT_TRUE(files::remove(to)) << "removing what is already gone is not a failure";
}

TEST(Files, FailuresAreLoggedAndReturnedNotThrown) {
    testing_support::TempDir dir("files");
    auto blocker = dir.path() / "plain-file";
    ASSERT_TRUE(files::write_text(blocker, "i am a file"));

    LogCapture log;
    EXPECT_EQ(files::read_text(dir.path() / "missing.txt"), std::nullopt);
    EXPECT_EQ(files::read_bytes(dir.path()), std::nullopt) << "a folder is not a file";
    EXPECT_FALSE(files::write_text(blocker / "child.txt", "x")) << "parent is a file";
    EXPECT_FALSE(files::append_text(blocker / "child.txt", "x")) << "parent is a file";
    EXPECT_FALSE(files::create_directories(blocker / "sub"));
    EXPECT_FALSE(files::move_over(dir.path() / "missing.txt", dir.path() / "to.txt"));
    // The six calls above fail in different ways, and the count of six says that they log one
    // error apiece.
    EXPECT_EQ(log.count_at_least(LogLevel::Error), 6u);
    EXPECT_TRUE(log.contains(LogLevel::Error, "missing.txt"));
}

TEST(Files, ReplaceAtomicallySwapsContentAndLeavesNoTemporary) {
    testing_support::TempDir dir("files");
    auto target = dir.path() / "new-folder" / "save.json";
    // The first call has no old file and no folder yet; the second replaces existing content.
    ASSERT_TRUE(files::replace_atomically(target, "first"));
    ASSERT_TRUE(files::replace_atomically(target, "second, longer"));
    EXPECT_EQ(files::read_text(target), "second, longer");
    EXPECT_FALSE(fs::exists(dir.path() / "new-folder" / "save.json.tmp"));
}

TEST(Files, ReplaceAtomicallyKeepsTheOldFileWhenTheWriteFails) {
    testing_support::TempDir dir("files");
    auto target = dir.path() / "save.json";
    auto temp = dir.path() / "save.json.tmp";
    ASSERT_TRUE(files::write_text(target, "old"));

    LogCapture log;
    bool replaced;
    {
        // The limit of 16 bytes stops the 4096-byte write early. The block closes before the
        // checks, so later writes in this test are not capped.
        FileSizeLimit limit(16);
        replaced = files::replace_atomically(target, std::string(4096, 'n'));
    }
    EXPECT_FALSE(replaced);
    EXPECT_EQ(files::read_text(target), "old");
    EXPECT_FALSE(fs::exists(temp)) << "the half-written temporary must go";
    // The error names the temporary, because the write to it is what failed; the target had not
    // been touched yet.
    EXPECT_TRUE(log.contains(LogLevel::Error, "save.json.tmp"));

    // A later replace over the same target still works.
    EXPECT_TRUE(files::replace_atomically(target, std::string(4096, 'n')));
    EXPECT_EQ(files::read_text(target)->size(), 4096u);
}

TEST(Files, ReplaceAtomicallyFailingRenameDropsTheTemporary) {
    testing_support::TempDir dir("files");
    auto target = dir.path() / "occupied";
    // Makes the target a folder with a file in it. Writing the temporary then succeeds, and the
    // failure comes at the rename, since a file cannot replace a folder.
    ASSERT_TRUE(files::write_text(target / "inside.txt", "keep"));

    LogCapture log;
    EXPECT_FALSE(files::replace_atomically(target, "data"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "cannot replace"));
    EXPECT_FALSE(fs::exists(dir.path() / "occupied.tmp"));
    EXPECT_EQ(files::read_text(target / "inside.txt"), "keep");
}

// The program's file names for a scope.
class ScopedFileNames {
public:
    // previous_ is filled before the body runs, so it holds the names from before the change.
    explicit ScopedFileNames(engine::platform::AppFileNames names) : previous_(engine::platform::app_file_names()) {
        engine::platform::set_app_file_names(std::move(names));
    }
    ~ScopedFileNames() { engine::platform::set_app_file_names(previous_); }

private:
    engine::platform::AppFileNames previous_;
};

TEST(Paths, DefaultDataRootFollowsXdgThenHomeWithTheProgramsFolderName) {
    // The names are, in order, the data folder, the database file and the environment variable
    // that overrides the app folder.
    ScopedFileNames names({"some-game", "some.db", ""});
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        ScopedEnv home("HOME", "/home/someone");
        // With both variables set, XDG_DATA_HOME wins and HOME is not used.
        EXPECT_EQ(engine::AppPaths::default_data_root(), fs::path("/xdg/data/some-game"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", "/home/someone");
        EXPECT_EQ(engine::AppPaths::default_data_root(), fs::path("/home/someone/.local/share/some-game"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "");
        ScopedEnv home("HOME", "/home/someone");
        EXPECT_EQ(engine::AppPaths::default_data_root(), fs::path("/home/someone/.local/share/some-game"))
            << "an empty XDG_DATA_HOME counts as unset";
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        // With neither variable there is no base to build on, and the result is an empty path, not
        // a relative one.
        EXPECT_EQ(engine::AppPaths::default_data_root(), fs::path()) << "no folder in the working folder";
    }
    engine::AppPaths paths{"/app", "/data"};
    EXPECT_EQ(engine::Database::default_path(paths), fs::path("/data/persistent/some.db"));
}

TEST(Paths, DefaultAppDirHonoursTheProgramsOverrideVariableOnly) {
    ScopedEnv other("SOME_GAME_APP_DIR", "/opt/some/app");
    {
        ScopedFileNames names({"some-game", "some.db", "SOME_GAME_APP_DIR"});
        EXPECT_EQ(engine::AppPaths::default_app_dir(), fs::path("/opt/some/app"));
        // Hides the outer value until this block ends, when its destructor sets "/opt/some/app"
        // again.
        ScopedEnv unset("SOME_GAME_APP_DIR", nullptr);
        EXPECT_EQ(engine::AppPaths::default_app_dir().filename(), "appdata");
    }
    ScopedFileNames no_variable({"some-game", "some.db", ""});
    // The variable is set again at this point, but the program names none, so it is ignored.
    EXPECT_EQ(engine::AppPaths::default_app_dir().filename(), "appdata");
}

class PackagedAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        files::write_text(root.path() / "packaged" / "GameConf.json", R"({"a":1})");
        files::write_text(root.path() / "packaged" / "sub" / "x", "inner");
        // Lies beside the packaged folder, so a read that returned "outside" would have left it.
        files::write_text(root.path() / "secret.txt", "outside");
    }
    testing_support::TempDir root{"packaged"};
    engine::PackagedAssets assets{root.path() / "packaged"};
};

TEST_F(PackagedAssetsTest, ReadsNamesInsideTheFolder) {
    EXPECT_EQ(assets.read_text("GameConf.json"), R"({"a":1})");
    EXPECT_EQ(assets.read_text("sub/x"), "inner");
    EXPECT_TRUE(assets.exists("sub/x"));
    EXPECT_FALSE(assets.exists("TDConf.json"));
    auto bytes = assets.read_bytes("sub/x");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "inner");
}

TEST_F(PackagedAssetsTest, RefusesNamesThatLeaveTheFolder) {
    // These two links lead outside under names without any "..", so looking at the name alone is
    // not enough: the place it resolves to must be checked as well.
    fs::create_directory_symlink(root.path(), root.path() / "packaged" / "up");
    fs::create_symlink(root.path() / "secret.txt", root.path() / "packaged" / "link.txt");

    // "sub/../x" would resolve to packaged/x, inside the folder, and is refused all the same.
    for (const char* name : {"../secret.txt", "/etc/passwd", "sub/../../secret.txt", "sub/../x", "..",
                             "up/secret.txt", "link.txt", ""}) {
        SCOPED_TRACE(name);
        // A new capture for each name, so a refusal logged for the one before cannot satisfy the
        // check.
        LogCapture log;
        EXPECT_EQ(assets.resolve(name), std::nullopt);
        EXPECT_EQ(assets.read_text(name), std::nullopt);
        EXPECT_FALSE(assets.exists(name));
        EXPECT_TRUE(log.contains(LogLevel::Error, "packaged asset refused"));
    }
}

TEST_F(PackagedAssetsTest, ALinkThatStaysInsideIsFollowed) {
    // What counts is where a link ends, not that it is a link: this one has an absolute target
    // inside the folder.
    fs::create_symlink(root.path() / "packaged" / "GameConf.json", root.path() / "packaged" / "alias.json");
    EXPECT_EQ(assets.read_text("alias.json"), R"({"a":1})");
}
