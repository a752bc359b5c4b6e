#include "engine/platform/android_player.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/io/file_system.h"
#include "engine/platform/platform_identity.h"

namespace engine::android {

JavaValue JavaFile::call(const std::string& method, const JavaArgs& args) {
    expect_arity(class_name(), method, args, 0);
    if (method == "getPath" || method == "getAbsolutePath") return path_.string();
    if (method == "getCanonicalPath") {
        std::error_code ec;
        auto canonical = std::filesystem::weakly_canonical(path_, ec);
        if (ec) throw AndroidJavaException("java.io.IOException: " + ec.message());
        return canonical.string();
    }
    throw_no_such_method(class_name(), method);
}

JavaValue DesktopActivity::call(const std::string& method, const JavaArgs& args) {
    if (method == "getFilesDir") {
        expect_arity(class_name(), method, args, 0);
        // As on Android, the folder exists once the activity hands it out.
        auto dir = Engine::current().paths().internal_files();
        files::create_directories(dir);
        return JavaObjectRef(std::make_shared<JavaFile>(dir));
    }
    if (method == "getPackageName") {
        expect_arity(class_name(), method, args, 0);
        return platform::app_identity().identifier;
    }
    if (method == "joinQQGroup") {
        expect_arity(class_name(), method, args, 0);
        log("joinQQGroup: QQ is not installed on this device");
        return false;
    }
    throw_no_such_method(class_name(), method);
}

DesktopPlayerClass::DesktopPlayerClass() : activity_(std::make_shared<DesktopActivity>()) {}

JavaValue DesktopPlayerClass::get_static(const std::string& field) {
    if (field == kCurrentActivityField) return activity_;
    throw_no_such_field(class_name(), field);
}

}  // namespace engine::android
