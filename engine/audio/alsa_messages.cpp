#include "engine/audio/alsa_messages.h"

#include <dlfcn.h>

namespace engine {

namespace {

extern "C" void drop_alsa_message(const char*, int, const char*, int, const char*, ...) {}

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

}  // namespace

void silence_alsa_messages() {
    // Kept loaded for the process's life: SDL opens the same library later
    // and finds the handler in place.
    static void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!library) return;
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))) set(drop_alsa_message);
}

}  // namespace engine
