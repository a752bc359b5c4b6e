#pragma once

namespace app {

// Fault injection from the environment, to show what a crash at one moment
// leaves behind: the process kills itself (SIGKILL)
//   ESCAPE_ROOM_KILL_BEFORE_COMMIT=N  right before the N-th database commit
//                                     of its run;
//   ESCAPE_ROOM_KILL_IN_KIT_SAVE=N    at the N-th step of the protection
//                                     kit's saves of its store;
// counted from 1. Unset, empty or not a positive number: nothing.
void install_commit_fault_from_environment();

}  // namespace app
