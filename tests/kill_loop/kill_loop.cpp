// Kills the program right before each database commit of a play-through
// and shows that the room it leaves is one that play reaches between two
// actions, and that the play goes on from there to the end.
//
// The play-through is a script of several starts of the program, one action
// each, separated by lines "# new-start". Two modes:
//
//   kill_loop snapshots EXE SCRIPT WORK
//       Plays every start once on one data folder, keeping a copy of the
//       folder and of the room's stored state after each (WORK/snap-K,
//       WORK/state-K); state-0 is the freshly seeded room.
//   kill_loop check EXE WORK FIRST LAST [EVERY]
//       For each start K from FIRST to LAST (every EVERY-th of them, 1
//       unless said) and each commit N of it: the
//       folder as start K-1 left it, start K killed before its N-th commit;
//       the stored room must be one of the saved states (the one before
//       start K), and start K run again on it must pass and leave state-K.
//       The starts are independent, so ranges run side by side.
//   kill_loop kit EXE WORK FIRST LAST
//       The same for the protection kit's store: each start killed at each
//       step of its saves in turn; the room must be the one before or after
//       the start, the play must go on from there (this start or the next)
//       and must not find the store damaged.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_settings.h"
#include "engine/data/database.h"
#include "engine/io/paths.h"

namespace fs = std::filesystem;

namespace {

// Kills a start that has no commit left to kill in a few: a guard against a
// program that never stops committing, not a limit of any real start.
constexpr int MaxCommitsPerStart = 40;

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_text(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::vector<std::string> split_starts(const std::string& script) {
    std::vector<std::string> starts(1);
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        if (line == "# new-start") {
            starts.emplace_back();
            continue;
        }
        starts.back() += line + "\n";
    }
    return starts;
}

// The room as stored: every object's state and every step's flags, or
// "unseeded" when there is no seeded room yet.
std::string stored_room(const fs::path& data) {
    engine::AppPaths paths;
    paths.data_root = data;
    fs::path file = engine::Database::default_path(paths);
    if (!fs::exists(file)) return "unseeded";
    try {
        engine::Database db(file);
        if (!db.table_exists("ObjectDataSource") || !db.table_exists("ProgressDataSource")) return "unseeded";
        std::string out;
        auto objects = db.prepare("SELECT name, stat FROM ObjectDataSource ORDER BY id");
        while (objects.step()) out += objects.column_text(0) + "=" + objects.column_text(1) + "\n";
        auto steps = db.prepare("SELECT id, isclear, is_hint FROM ProgressDataSource ORDER BY id");
        while (steps.step())
            out += "step " + std::to_string(steps.column_int(0)) + " " + std::to_string(steps.column_int(1)) + " " +
                   std::to_string(steps.column_int(2)) + "\n";
        return out.empty() ? "unseeded" : out;
    } catch (const std::exception& e) {
        return std::string("unreadable: ") + e.what();
    }
}

struct Outcome {
    bool killed = false;
    int status = -1;  // the exit status when not killed
};

// One start of the program on `data`, its output into `log`.
// The moment the run kills itself at: the environment variable that says
// which kind of moment and the number of the one.
struct Kill {
    const char* variable;
    int at;
};
constexpr const char* BeforeCommit = "ESCAPE_ROOM_KILL_BEFORE_COMMIT";
constexpr const char* InKitSave = "ESCAPE_ROOM_KILL_IN_KIT_SAVE";

Outcome run(const fs::path& exe, const fs::path& data, const fs::path& script, const fs::path& log,
            std::optional<Kill> kill) {
    // Pictures the script takes go beside the log, not into the folder the
    // driver was started in.
    const fs::path pictures = log.parent_path() / "out";
    fs::create_directories(pictures);
    pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (pid == 0) {
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::close(fd);
        }
        // Outside China: no registration dialog of the protection kit.
        ::setenv("ESCAPE_ROOM_REGION", "US", 1);
        ::unsetenv(BeforeCommit);
        ::unsetenv(InKitSave);
        if (kill) ::setenv(kill->variable, std::to_string(kill->at).c_str(), 1);
        ::execl(exe.c_str(), exe.c_str(), "--headless", "--data-dir", data.c_str(), "--output-dir", pictures.c_str(),
                "--script", script.c_str(),
                static_cast<char*>(nullptr));
        std::perror("exec");
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) {
            std::perror("waitpid");
            std::exit(2);
        }
    Outcome out;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) out.killed = true;
    else if (WIFEXITED(status)) out.status = WEXITSTATUS(status);
    return out;
}

void copy_folder(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

[[noreturn]] void fail(const std::string& message, const fs::path& log = {}) {
    std::cerr << "kill_loop: " << message << "\n";
    if (!log.empty()) std::cerr << "--- the run's output ---\n" << read_text(log) << "---\n";
    std::exit(1);
}

// What the snapshots mode keeps for start k: its script, the data folder
// and the stored room it leaves.
fs::path start_script(const fs::path& work, int k) { return work / ("start-" + std::to_string(k) + ".script"); }
fs::path snapshot(const fs::path& work, int k) { return work / ("snap-" + std::to_string(k)); }
fs::path state_file(const fs::path& work, int k) { return work / ("state-" + std::to_string(k)); }

int starts_kept(const fs::path& work) {
    int count = std::atoi(read_text(work / "starts").c_str());
    if (count <= 0) fail("no snapshots in " + work.string() + " (run the snapshots mode first)");
    return count;
}

int snapshots(const fs::path& exe, const fs::path& script, const fs::path& work) {
    std::vector<std::string> starts = split_starts(read_text(script));
    fs::remove_all(work);
    fs::create_directories(work);
    fs::path data = work / "clean";
    fs::path log = work / "clean.log";

    // The freshly seeded room: a start that only boots.
    write_text(work / "seed.script", "frames 3\nquit\n");
    fs::create_directories(data);
    if (Outcome o = run(exe, data, work / "seed.script", log, std::nullopt); o.killed || o.status != 0)
        fail("the seeding start failed", log);
    write_text(state_file(work, 0), stored_room(data));
    fs::remove_all(data);
    fs::create_directories(data);
    copy_folder(data, snapshot(work, 0));

    for (size_t k = 1; k <= starts.size(); ++k) {
        fs::path part = start_script(work, static_cast<int>(k));
        write_text(part, starts[k - 1]);
        Outcome o = run(exe, data, part, log, std::nullopt);
        if (o.killed || o.status != 0) fail("start " + std::to_string(k) + " fails without any kill", log);
        copy_folder(data, snapshot(work, static_cast<int>(k)));
        write_text(state_file(work, static_cast<int>(k)), stored_room(data));
    }
    write_text(work / "starts", std::to_string(starts.size()) + "\n");
    std::cout << "kill_loop: " << starts.size() << " starts played and kept\n";
    return 0;
}

int check(const fs::path& exe, const fs::path& work, int first, int last, int every) {
    const int count = starts_kept(work);
    std::map<std::string, int> boundaries;  // stored room → the start after which it is
    boundaries.emplace("unseeded", -1);
    for (int k = 0; k <= count; ++k) boundaries.emplace(read_text(state_file(work, k)), k);
    if (last > count) last = count;

    int kills = 0;
    for (int k = first; k <= last; k += every) {
        fs::path part = start_script(work, k);
        fs::path data = work / ("check-" + std::to_string(k));
        fs::path log = work / ("check-" + std::to_string(k) + ".log");
        const std::string before = read_text(state_file(work, k - 1));
        const std::string after = read_text(state_file(work, k));
        std::string where = "start " + std::to_string(k);
        int n = 1;
        for (;; ++n) {
            if (n > MaxCommitsPerStart) fail(where + " commits more than " + std::to_string(MaxCommitsPerStart) + " times");
            copy_folder(snapshot(work, k - 1), data);
            Outcome o = run(exe, data, part, log, Kill{BeforeCommit, n});
            std::string at = where + ", killed before commit " + std::to_string(n);
            if (!o.killed) {
                if (o.status != 0) fail(at + ": ended with status " + std::to_string(o.status), log);
                if (stored_room(data) != after) fail(where + " leaves another room than its clean run", log);
                break;
            }
            ++kills;
            std::string left = stored_room(data);
            auto found = boundaries.find(left);
            if (found == boundaries.end())
                fail(at + ": the stored room is none that play reaches between two actions:\n" + left);
            // One action a start: the room is the one before it, or, while
            // the first start seeds, none yet.
            if (left != before && !(k == 1 && found->second == -1))
                fail(at + ": the room is the one after start " + std::to_string(found->second) + ", not " +
                     std::to_string(k - 1));
            Outcome again = run(exe, data, part, log, std::nullopt);
            if (again.killed || again.status != 0) fail(at + ": the start run again on what was left fails", log);
            if (stored_room(data) != after) fail(at + ": the start run again leaves another room", log);
        }
        std::cout << "kill_loop: " << where << ": " << n - 1 << " commit(s), each killed and played on\n";
        fs::remove_all(data);
    }
    std::cout << "kill_loop: starts " << first << " to " << last << ", " << kills << " kills, all played on\n";
    return 0;
}

// The kit's store through the same starts, killed at each step of its
// saves in turn: the next start must pass and find the store whole, never
// one it takes for damaged and replaces with an empty one.
int kit(const fs::path& exe, const fs::path& work, int first, int last) {
    const int count = starts_kept(work);
    if (last > count) last = count;
    const fs::path kit_wait = work / "kit-wait.script";
    write_text(kit_wait, "frames 3\nexpect-scene TitleScene\nload-scene Game\nwait 8\nexpect-scene Game\nquit\n");
    int kills = 0;
    for (int k = first; k <= last; ++k) {
        fs::path part = start_script(work, k);
        fs::path data = work / ("kit-" + std::to_string(k));
        fs::path log = work / ("kit-" + std::to_string(k) + ".log");
        const std::string before = read_text(state_file(work, k - 1));
        const std::string after = read_text(state_file(work, k));
        std::string where = "start " + std::to_string(k);
        int n = 1;
        for (;; ++n) {
            if (n > MaxCommitsPerStart) fail(where + " has more than " + std::to_string(MaxCommitsPerStart) + " save steps");
            copy_folder(snapshot(work, k - 1), data);
            Outcome o = run(exe, data, part, log, Kill{InKitSave, n});
            std::string at = where + ", killed at step " + std::to_string(n) + " of the kit's saves";
            if (!o.killed) {
                if (o.status != 0) fail(at + ": ended with status " + std::to_string(o.status), log);
                break;
            }
            ++kills;
            // The kit saves late in a start, often after its action: the
            // room is the one before the start or the one after, and the
            // play goes on with this start or the next.
            std::string left = stored_room(data);
            fs::path next = part;
            if (left == after) {
                if (k == count) break;
                next = start_script(work, k + 1);
            } else if (left != before) {
                fail(at + ": the room is neither the one before the start nor the one after:\n" + left);
            }
            // The kit reads its store some seconds into a start, which a
            // short start does not reach: first a start that waits for it.
            Outcome read = run(exe, data, kit_wait, log, std::nullopt);
            if (read.killed || read.status != 0) fail(at + ": the next start fails", log);
            if (read_text(log).find("WRONG FORMAT") != std::string::npos)
                fail(at + ": the next start takes the kit's store for damaged", log);
            Outcome again = run(exe, data, next, log, std::nullopt);
            if (again.killed || again.status != 0) fail(at + ": the play run on from what was left fails", log);
        }
        std::cout << "kill_loop: " << where << ": " << n - 1 << " kit save step(s), each killed and played on\n";
        fs::remove_all(data);
    }
    std::cout << "kill_loop: starts " << first << " to " << last << ", " << kills << " kills in the kit's saves\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    app::apply_game_settings();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "snapshots") return snapshots(args[1], args[2], args[3]);
    if (args.size() == 5 && args[0] == "kit")
        return kit(args[1], args[2], std::atoi(args[3].c_str()), std::atoi(args[4].c_str()));
    if ((args.size() == 5 || args.size() == 6) && args[0] == "check") {
        int every = args.size() == 6 ? std::atoi(args[5].c_str()) : 1;
        return check(args[1], args[2], std::atoi(args[3].c_str()), std::atoi(args[4].c_str()), every < 1 ? 1 : every);
    }
    std::cerr << "usage: kill_loop snapshots EXE SCRIPT WORK\n"
                 "       kill_loop check EXE WORK FIRST LAST [EVERY]\n"
                 "       kill_loop kit EXE WORK FIRST LAST\n";
    return 2;
}
