/*
 * Answers instance calls on the activity object: each known name takes no arguments and yields a
 * folder, an identifier or a refusal, and an unknown one ends in an exception.
 */
#include "platform/desktop_activity.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/io/file_system.h"
#include "engine/platform/android_player.h"
#include "engine/platform/platform_identity.h"

namespace platform {

using namespace engine::android;

JavaValue DesktopActivity::call(const std::string& method, const JavaArgs& args) {
    if (method == "getFilesDir") {
        expect_arity(class_name(), method, args, 0);
        // As on Android, the folder exists once the activity hands it out.
        auto dir = engine::Engine::current().paths().internal_files();
        // The folder has to exist before the return, since a caller may write into it straight
        // away.
        engine::files::create_directories(dir);
        return JavaObjectRef(std::make_shared<JavaFile>(dir));
    }
    if (method == "getPackageName") {
        expect_arity(class_name(), method, args, 0);
        return engine::platform::app_identity().identifier;
    }
    if (method == "joinQQGroup") {
        expect_arity(class_name(), method, args, 0);
        engine::log("joinQQGroup: QQ is not installed on this device");
        // A plain false lets the caller carry on as after a refused join, with no exception to
        // handle.
        return false;
    }
    throw_no_such_method(class_name(), method);
}

}  // namespace platform
