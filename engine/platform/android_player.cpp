#include "engine/platform/android_player.h"

namespace engine::android {

JavaValue JavaFile::call(const std::string& method, const JavaArgs& args) {
    expect_arity(class_name(), method, args, 0);
    if (method == "getPath" || method == "getAbsolutePath") return path_.string();
    if (method == "getCanonicalPath") {
        std::error_code ec;
        // The weak form accepts a path whose last parts don't exist; other file system failures
        // become a Java IOException.
        auto canonical = std::filesystem::weakly_canonical(path_, ec);
        if (ec) throw AndroidJavaException("java.io.IOException: " + ec.message());
        return canonical.string();
    }
    throw_no_such_method(class_name(), method);
}

JavaValue PlayerClass::get_static(const std::string& field) {
    if (field == kCurrentActivityField) return AndroidRuntime::instance().activity();
    throw_no_such_field(class_name(), field);
}

}  // namespace engine::android
