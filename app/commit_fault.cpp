/*
 * Turns each of two environment variables that holds a positive number into an observer that
 * counts its own calls and kills the process on the chosen one.
 */
#include "app/commit_fault.h"

#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/data/database.h"
#include "protection/utils/shared_preferences.h"

namespace app {

namespace {

// The number in `name`, when it is a positive one.
long positive_from_environment(const char* name) {
    const char* text = std::getenv(name);
    if (!text || !*text) return 0;
    long at = 0;
    auto [end, ec] = std::from_chars(text, text + std::strlen(text), at);
    // The whole text must be the number: 3x, a leading blank or a value too large for a long is
    // reported and ignored.
    if (ec != std::errc() || *end || at <= 0) {
        std::fprintf(stderr, "escape-room: %s=%s is not a positive number; ignored\n", name, text);
        return 0;
    }
    return at;
}

}  // namespace

void install_commit_fault_from_environment() {
    if (long at = positive_from_environment("ESCAPE_ROOM_KILL_BEFORE_COMMIT")) {
        // The count lives in the closure, hence mutable: with 3, two calls pass and the third
        // kills.
        engine::Database::set_commit_observer([at, seen = 0L]() mutable {
            if (++seen == at) ::kill(::getpid(), SIGKILL);
            return true;
        });
    }
    if (long at = positive_from_environment("ESCAPE_ROOM_KILL_IN_KIT_SAVE")) {
        com::tavrin::kvguard::utils::SharedPreferences::SetSaveStepObserver([at, seen = 0L]() mutable {
            if (++seen == at) ::kill(::getpid(), SIGKILL);
        });
    }
}

}  // namespace app
