#include "engine/platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/engine.h"

extern char** environ;

namespace engine::platform {

namespace {

constexpr const char* kOpener = "xdg-open";

// The openers started so far that have not been reaped yet. Finished ones
// are reaped on the next request, so none stays a zombie for long, without
// taking SIGCHLD over from the rest of the program.
std::vector<pid_t>& running() {
    static std::vector<pid_t> pids;
    return pids;
}

void reap_finished() {
    auto& pids = running();
    std::erase_if(pids, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

UrlOpener::UrlOpener() : launcher_(&UrlOpener::spawn) {}

UrlOpener& UrlOpener::instance() {
    static UrlOpener opener;
    return opener;
}

void UrlOpener::set_launcher(Launcher launcher) { launcher_ = launcher ? std::move(launcher) : &UrlOpener::spawn; }

bool UrlOpener::open(const std::string& url) {
    if (url.empty()) {
        log_warning("UrlOpener: an empty address is not opened");
        return false;
    }
    requests_.push_back(url);
    log("UrlOpener: open " + url);
    if (Engine::has_current() && Engine::current().options().headless) return true;
    if (launcher_({kOpener, url})) return true;
    log_error(std::string("UrlOpener: cannot start ") + kOpener + " for " + url);
    return false;
}

bool UrlOpener::spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    reap_finished();
    std::vector<std::string> copies(argv);
    std::vector<char*> args;
    for (std::string& a : copies) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        log_error(std::string("UrlOpener: posix_spawnp failed: ") + std::strerror(rc));
        return false;
    }
    running().push_back(pid);
    return true;
}

}  // namespace engine::platform
