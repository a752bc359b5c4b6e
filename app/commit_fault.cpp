#include "app/commit_fault.h"

#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/data/database.h"

namespace app {

void install_commit_fault_from_environment() {
    const char* text = std::getenv("ESCAPE_ROOM_KILL_BEFORE_COMMIT");
    if (!text || !*text) return;
    long at = 0;
    auto [end, ec] = std::from_chars(text, text + std::strlen(text), at);
    if (ec != std::errc() || *end || at <= 0) {
        std::fprintf(stderr, "escape-room: ESCAPE_ROOM_KILL_BEFORE_COMMIT=%s is not a positive number; ignored\n", text);
        return;
    }
    engine::Database::set_commit_observer([at, seen = 0L]() mutable {
        if (++seen == at) ::kill(::getpid(), SIGKILL);
        return true;
    });
}

}  // namespace app
