#pragma once

namespace app {

// ESCAPE_ROOM_KILL_BEFORE_COMMIT=N: the process kills itself (SIGKILL) right
// before the N-th database commit of its run, counted from 1, to show what
// a crash at that moment leaves behind. Unset, empty or not a positive
// number: nothing.
void install_commit_fault_from_environment();

}  // namespace app
