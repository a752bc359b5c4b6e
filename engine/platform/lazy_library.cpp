/*
 * Opens each shared library once, on first need, and looks up its functions, ending the program
 * with the loader's reason on failure. A symbol lookup runs the one-time open first, so callers
 * need no set-up call.
 */
#include "engine/platform/lazy_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace engine {

LazyLibrary sdl_library{"libSDL2-2.0.so.0"};
LazyLibrary sdl_ttf_library{"libSDL2_ttf-2.0.so.0"};
LazyLibrary sdl_image_library{"libSDL2_image-2.0.so.0"};
LazyLibrary sdl_mixer_library{"libSDL2_mixer-2.0.so.0"};
LazyLibrary curl_library{"libcurl.so.4"};

namespace {

[[noreturn]] void fail(const char* what, const char* name) {
    // dlerror clears the error it returns, so it is read once and kept; it is null when a symbol
    // exists but its address is null.
    const char* reason = dlerror();
    std::fprintf(stderr, "%s %s: %s\n", what, name, reason ? reason : "not found");
    std::abort();
}

}  // namespace

void LazyLibrary::open() {
    // Never closed: the functions stay valid through the static destructors.
    std::call_once(opened_, [this] {
        handle_ = dlopen(soname_, RTLD_LAZY | RTLD_LOCAL);
        if (!handle_) fail("cannot open the library", soname_);
    });
}

void* LazyLibrary::symbol(const char* name) {
    open();
    void* address = dlsym(handle_, name);
    if (!address) fail("missing function", name);
    return address;
}

}  // namespace engine
