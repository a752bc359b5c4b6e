#pragma once

namespace engine {
class Engine;
}

namespace app {

// Settings from the environment that point the program at other servers:
// ESCAPE_ROOM_KIT_SERVER, the protection server's https base address (over
// the build's), and ESCAPE_ROOM_EXTRA_CA, a PEM file whose certificates are
// trusted besides the system's. A malformed one is refused with a message
// (an error on standard error) and the program goes on without it.
void apply_server_environment(engine::Engine& engine);

}  // namespace app
