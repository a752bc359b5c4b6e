// The program as a user starts it: one copy to a data folder, starts that
// cannot go on, option mistakes, and how much a normal start says.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/data_folder_lock.h"
#include "engine/data/database.h"
#include "engine/io/file_system.h"
#include "tests/support/test_engine.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

struct Ended {
    int status = -1;
    std::string err;

    std::string first_line() const { return err.substr(0, err.find('\n')); }
};

// A started copy of the program: its standard error goes to a file.
class Program {
public:
    // `env`: variables to set; a value of std::nullopt removes the variable.
    Program(const fs::path& scratch, std::vector<std::string> args,
            std::map<std::string, std::optional<std::string>> env = {})
        : err_file_(scratch / ("stderr." + std::to_string(next_id_++))) {
        env.emplace("ESCAPE_ROOM_REGION", "US");
        pid_ = fork();
        if (pid_ == 0) {
            int fd = ::open(err_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int null = ::open("/dev/null", O_WRONLY);
            if (fd < 0 || null < 0) _exit(127);
            dup2(fd, 2);
            dup2(null, 1);
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            for (const auto& [name, value] : env) {
                if (value) ::setenv(name.c_str(), value->c_str(), 1);
                else ::unsetenv(name.c_str());
            }
            std::string exe = std::string(ER_BINARY_DIR) + "/app/escape-room";
            std::vector<char*> argv{exe.data()};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
    }

    // Asks the program to end, as closing its window does.
    void stop() const {
        if (pid_ > 0) ::kill(pid_, SIGTERM);
    }
    std::string err_so_far() const { return engine::files::read_text(err_file_).value_or(""); }

    Ended wait() {
        Ended e;
        int raw = 0;
        if (pid_ > 0 && waitpid(pid_, &raw, 0) == pid_) e.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        e.err = engine::files::read_text(err_file_).value_or("");
        return e;
    }

private:
    static inline int next_id_ = 0;
    fs::path err_file_;
    pid_t pid_ = -1;
};

// A display server of the test's own for the window's runs: none when Xvfb
// or xwininfo is not installed.
class VirtualDisplay {
public:
    VirtualDisplay() {
        if (std::system("command -v Xvfb >/dev/null && command -v xwininfo >/dev/null") != 0) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            int null = ::open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1280x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(fds[1]);
        // The server writes its display number once it takes connections.
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

    const std::string& name() const { return name_; }

    // True once the program's window is on the display (at most 60 s).
    bool wait_for_window() const {
        const std::string command = "xwininfo -display " + name_ + " -root -tree 2>/dev/null";
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(std::chrono::milliseconds(100))) {
            std::string tree;
            if (FILE* pipe = ::popen(command.c_str(), "r")) {
                char buffer[512];
                while (std::fgets(buffer, sizeof buffer, pipe)) tree += buffer;
                ::pclose(pipe);
            }
            if (tree.find("(\"escape-room\"") != std::string::npos) return true;
        }
        return false;
    }

private:
    pid_t pid_ = -1;
    std::string name_;
};

class ProgramStart : public ::testing::Test {
protected:
    Ended run(std::vector<std::string> args, std::map<std::string, std::optional<std::string>> env = {}) {
        return Program(scratch.path(), std::move(args), std::move(env)).wait();
    }

    fs::path script(const std::string& name, const std::string& text) {
        fs::path file = scratch.path() / name;
        engine::files::write_text(file, text);
        return file;
    }

    std::vector<std::string> headless(const fs::path& data, const fs::path& script_file) {
        return {"--headless", "--data-dir", data.string(), "--script", script_file.string()};
    }

    TempDir scratch{"program"};
};

TEST(DataFolderLock, OneHolderToAFolderUntilItLetsGo) {
    TempDir dir{"lock"};
    std::optional<app::DataFolderLock> first(std::in_place, dir.path() / "data");
    EXPECT_EQ(first->result(), app::DataFolderLock::Result::Held);
    EXPECT_TRUE(fs::exists(dir.path() / "data" / app::DataFolderLock::FileName)) << "the folder is made";
    EXPECT_EQ(app::DataFolderLock(dir.path() / "data").result(), app::DataFolderLock::Result::TakenByAnother);
    EXPECT_EQ(app::DataFolderLock(dir.path() / "other").result(), app::DataFolderLock::Result::Held);
    first.reset();
    EXPECT_EQ(app::DataFolderLock(dir.path() / "data").result(), app::DataFolderLock::Result::Held);

    engine::files::write_text(dir.path() / "blocker", "a file, not a folder");
    app::DataFolderLock blocked(dir.path() / "blocker" / "data");
    EXPECT_EQ(blocked.result(), app::DataFolderLock::Result::Unusable);
    EXPECT_FALSE(blocked.problem().empty());
}

// A copy that finds the folder taken touches nothing in it and says why on
// its first line; another folder runs beside it.
TEST_F(ProgramStart, ASecondCopyOnTheSameFolderIsRefusedBeforeItTouchesAnything) {
    fs::path data = scratch.path() / "data";
    app::DataFolderLock first(data);
    ASSERT_EQ(first.result(), app::DataFolderLock::Result::Held);
    fs::path quick = script("quick.script", "frames 10\nexpect-scene TitleScene\n");
    Ended refused = run(headless(data, quick));
    EXPECT_NE(refused.status, 0);
    EXPECT_EQ(refused.first_line().rfind("escape-room: already running with this data folder: " + data.string(), 0), 0u)
        << refused.err;
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1) << "only the lock file";

    Ended beside = run(headless(scratch.path() / "other", quick));
    EXPECT_EQ(beside.status, 0) << beside.err;
}

// Two copies started together, on a fresh and on a seeded folder, several
// times: one plays its whole script, the other is refused or comes after it;
// none loses the other's room.
TEST_F(ProgramStart, TwoCopiesAtOnceNeverCostTheFirstItsRoom) {
    fs::path play = script("play.script",
                           "frames 10\n"
                           "expect-scene TitleScene\n"
                           "set-state item_cork AVAILABLE\n"
                           "wait 3\n"
                           "expect-state item_cork AVAILABLE\n"
                           "quit\n");
    for (bool seeded : {false, true}) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::string(seeded ? "seeded" : "fresh") + " folder, round " + std::to_string(round));
            fs::path data = scratch.path() / ("data-" + std::to_string(seeded) + "-" + std::to_string(round));
            if (seeded) {
                ASSERT_EQ(run(headless(data, script("seed.script", "frames 10\nquit\n"))).status, 0);
            }
            Program one(scratch.path(), headless(data, play));
            Program two(scratch.path(), headless(data, play));
            Ended first = one.wait(), second = two.wait();
            int played = 0;
            for (const Ended* e : {&first, &second}) {
                if (e->status == 0) {
                    ++played;
                } else {
                    EXPECT_NE(e->first_line().find("already running with this data folder"), std::string::npos)
                        << e->err;
                }
            }
            EXPECT_GE(played, 1);
            EXPECT_FALSE(fs::exists(data / "persistent" / "escape-room.db.damaged"));
            engine::Database db(data / "persistent" / "escape-room.db");
            EXPECT_EQ(db.query_value<std::string>("SELECT stat FROM ObjectDataSource WHERE name = 'item_cork'"),
                      "AVAILABLE");
        }
    }
}

// A copy that is still playing, on a fresh and on a seeded folder: the one
// started beside it is refused and changes nothing; the folder is free again
// however the first ends, its room as it left it.
TEST_F(ProgramStart, ACopyStartedBesideAPlayingOneIsRefused) {
    fs::path long_play = script("long.script",
                                "frames 10\n"
                                "set-state item_cork AVAILABLE\n"
                                "wait 1000000\n");
    fs::path quick = script("quick.script", "frames 10\nexpect-state item_cork AVAILABLE\nset-state item_cork USED\n");
    for (bool seeded : {false, true}) {
        SCOPED_TRACE(seeded ? "seeded folder" : "fresh folder");
        fs::path data = scratch.path() / (seeded ? "seeded" : "fresh");
        if (seeded) {
            ASSERT_EQ(run(headless(data, script("seed.script", "frames 10\nquit\n"))).status, 0);
        }
        fs::path file = data / "persistent" / "escape-room.db";
        auto cork = [&file]() -> std::optional<std::string> {
            if (!fs::exists(file)) return std::nullopt;
            try {
                // Read-only: the look must not take a write lock beside the copy that plays.
                return engine::Database(file, engine::Database::Mode::ReadOnly).query_value<std::string>(
                    "SELECT stat FROM ObjectDataSource WHERE name = 'item_cork'");
            } catch (const std::exception&) {
                return std::nullopt;  // not seeded yet, or in the middle of it
            }
        };
        Program first(scratch.path(), headless(data, long_play));
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (cork() != "AVAILABLE" && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(cork(), "AVAILABLE") << first.err_so_far();

        Ended second = run(headless(data, quick));
        EXPECT_EQ(second.status, 1) << second.err;
        EXPECT_EQ(second.first_line(), "escape-room: already running with this data folder: " + data.string() +
                                           " (close the other copy, or start this one with another --data-dir)")
            << second.err;
        EXPECT_EQ(cork(), "AVAILABLE");

        first.stop();
        first.wait();
        EXPECT_FALSE(fs::exists(file.string() + ".damaged"));
        EXPECT_EQ(cork(), "AVAILABLE") << "the first copy's progress is kept";
        Ended after = run(headless(data, quick));
        EXPECT_EQ(after.status, 0) << "the folder is free once the first has gone\n" << after.err;
        EXPECT_EQ(cork(), "USED");
    }
}

// A start that cannot go on ends non-zero, and its first line names the
// problem and what to do; no line of the failure comes twice.
TEST_F(ProgramStart, StartFailuresEndNonZeroAndSayWhatToDoFirst) {
    fs::path quick = script("quick.script", "frames 10\nexpect-scene TitleScene\n");
    engine::files::write_text(scratch.path() / "blocker", "a file, not a folder");
    fs::path no_archive = scratch.path() / "app";
    fs::copy(testing_support::app_dir(), no_archive, fs::copy_options::recursive);
    fs::remove(no_archive / "myresources.zip");
    fs::path no_scenes = scratch.path() / "empty-app";
    fs::create_directories(no_scenes);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string first;
    };
    const Case cases[] = {
        {"a file where the data folder should be",
         {"--data-dir", (scratch.path() / "blocker" / "data").string()},
         "escape-room: the data folder " + (scratch.path() / "blocker" / "data").string() +
             " cannot be used (Not a directory). Make it a writable folder, or name another with --data-dir."},
        {"no archive",
         {"--app-dir", no_archive.string(), "--data-dir", (scratch.path() / "d1").string()},
         "escape-room: 游戏无法启动，请重新安装或联系客服。 The game cannot start: the archive \"myresources\" "
         "cannot be opened (application folder " +
             no_archive.string() + "). scripts/play builds the archives again."},
        {"no scenes",
         {"--app-dir", no_scenes.string(), "--data-dir", (scratch.path() / "d2").string()},
         "escape-room: no scenes in the application folder " + no_scenes.string() +
             ". scripts/play builds the application folder again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool with_script : {false, true}) {
            std::vector<std::string> args = c.args;
            args.insert(args.begin(), "--headless");
            if (with_script) args.insert(args.end(), {"--script", quick.string()});
            Ended e = run(args);
            EXPECT_EQ(e.status, 1) << e.err;
            EXPECT_EQ(e.first_line(), c.first) << e.err;
            std::vector<std::string> lines;
            for (size_t at = 0; at < e.err.size();) {
                size_t end = e.err.find('\n', at);
                lines.push_back(e.err.substr(at, end - at));
                at = end == std::string::npos ? e.err.size() : end + 1;
            }
            for (size_t i = 0; i < lines.size(); ++i)
                for (size_t j = i + 1; j < lines.size(); ++j) EXPECT_NE(lines[i], lines[j]) << e.err;
        }
    }
}

// A database that another program is writing is waited for, then the start
// stops with a message and nothing moved or seeded over; the next start,
// once the other has let go, finds the room as it was.
TEST_F(ProgramStart, ABusyDatabaseStopsTheStartAndIsLeftAsItIs) {
    fs::path data = scratch.path() / "data";
    ASSERT_EQ(run(headless(data, script("seed.script", "frames 10\nset-state item_cork AVAILABLE\nquit\n"))).status, 0);
    fs::path file = data / "persistent" / "escape-room.db";
    auto cork = [&file] {
        return engine::Database(file).query_value<std::string>("SELECT stat FROM ObjectDataSource WHERE name = 'item_cork'");
    };
    ASSERT_EQ(cork(), "AVAILABLE");
    fs::path quick = script("quick.script", "frames 10\nexpect-scene TitleScene\nexpect-state item_cork AVAILABLE\n");
    {
        // A program that keeps the file to itself while it writes.
        engine::Database holder(file);
        holder.execute("PRAGMA locking_mode=EXCLUSIVE");
        holder.execute("BEGIN EXCLUSIVE");
        holder.execute("UPDATE ObjectDataSource SET stat = 'USED' WHERE name = 'item_cork'");
        Ended e = run(headless(data, quick));
        EXPECT_EQ(e.status, 1) << e.err;
        EXPECT_EQ(e.first_line().rfind("escape-room: 游戏无法启动：数据库正被另一个程序使用。", 0), 0u) << e.err;
        for (const std::string& part : {"The game cannot start: the room's database " + file.string() +
                                            " is in use by another program",
                                        std::string("database is locked"), std::string("Close that program")})
            EXPECT_NE(e.first_line().find(part), std::string::npos) << part << "\n" << e.err;
        holder.execute("ROLLBACK");
    }
    EXPECT_FALSE(fs::exists(file.string() + ".damaged"));
    EXPECT_EQ(cork(), "AVAILABLE");
    Ended next = run(headless(data, quick));
    EXPECT_EQ(next.status, 0) << next.err;
}

// In the window, a start that cannot go on shows its message until the
// window is closed, then ends non-zero; its first line on standard error is
// the one a headless start gives. A start that goes on ends with 0.
TEST_F(ProgramStart, InTheWindowAStartThatCannotGoOnEndsNonZeroOnceClosed) {
    VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "Xvfb or xwininfo is not installed";
    fs::path no_archive = scratch.path() / "app";
    fs::copy(testing_support::app_dir(), no_archive, fs::copy_options::recursive);
    fs::remove(no_archive / "myresources.zip");
    fs::path taken = scratch.path() / "taken";
    app::DataFolderLock other(taken);
    ASSERT_EQ(other.result(), app::DataFolderLock::Result::Held);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string first;  // the start of the first line
    };
    const Case cases[] = {
        {"a start that goes on", {"--data-dir", (scratch.path() / "fine").string()}, 0, ""},
        {"no archive",
         {"--app-dir", no_archive.string(), "--data-dir", (scratch.path() / "d1").string()},
         1,
         "escape-room: 游戏无法启动，请重新安装或联系客服。 The game cannot start: the archive \"myresources\" "
         "cannot be opened"},
        {"a second copy", {"--data-dir", taken.string()}, 1,
         "escape-room: already running with this data folder: " + taken.string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program program(scratch.path(), c.args, {{"DISPLAY", display.name()}});
        const bool shown = display.wait_for_window();
        program.stop();
        Ended e = program.wait();
        ASSERT_TRUE(shown) << e.err;
        EXPECT_EQ(e.status, c.status) << e.err;
        if (!c.first.empty()) {
            EXPECT_EQ(e.first_line().rfind(c.first, 0), 0u) << e.err;
        }
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(taken), fs::directory_iterator()), 1) << "only the lock file";
}

TEST_F(ProgramStart, AnUnopenableLogFileOrNoHomeIsAnOptionMistake) {
    fs::path quick = script("quick.script", "frames 1\n");
    fs::path log = scratch.path() / "no-such-folder" / "run.log";
    Ended e = run({"--headless", "--data-dir", (scratch.path() / "d").string(), "--log", log.string()});
    EXPECT_EQ(e.status, 2);
    EXPECT_EQ(e.first_line(), "escape-room: --log: the file " + log.string() +
                                  " cannot be opened for appending (No such file or directory)");
    EXPECT_FALSE(fs::exists(scratch.path() / "d")) << "nothing started";

    Ended homeless = run({"--headless", "--script", quick.string()}, {{"HOME", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}});
    EXPECT_EQ(homeless.status, 2);
    EXPECT_NE(homeless.first_line().find("neither XDG_DATA_HOME nor HOME is set"), std::string::npos) << homeless.err;
    EXPECT_NE(homeless.first_line().find("--data-dir"), std::string::npos);
}

}  // namespace
