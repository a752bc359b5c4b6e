#pragma once

namespace platform {

// Registers the desktop stand-ins of the native classes with the engine's
// Android runtime. Called once by the program at start-up, before any scene.
void register_native_classes();

}  // namespace platform
