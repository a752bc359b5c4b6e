/*
 * Holds the platform, application identity and file names in one process-wide object, created on
 * first use so that it is ready even during static initialisation. Getters for the texts return
 * references into it, so later setter calls show through them.
 */
#include "engine/platform/platform_identity.h"

#include <utility>

namespace engine::platform {

namespace {

struct Identity {
    RuntimePlatform platform = RuntimePlatform::Other;
    AppIdentity app;
    AppFileNames files;
};

Identity& identity() {
    static Identity value;
    return value;
}

}  // namespace

RuntimePlatform runtime_platform() { return identity().platform; }

void set_runtime_platform(RuntimePlatform platform) { identity().platform = platform; }

const char* to_string(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::AndroidPlayer: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::Editor: return "Editor";
        case RuntimePlatform::Other: return "Other";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "Other";
}

const AppIdentity& app_identity() { return identity().app; }

// Member-wise, so that a reference kept to one of the texts stays valid.
void set_app_identity(AppIdentity app) {
    // A kept string reference then reads the new text, but a pointer from c_str() may not survive
    // the assignment.
    identity().app.identifier = std::move(app.identifier);
    identity().app.name = std::move(app.name);
    identity().app.version = std::move(app.version);
}

const AppFileNames& app_file_names() { return identity().files; }

void set_app_file_names(AppFileNames names) { identity().files = std::move(names); }

}  // namespace engine::platform
