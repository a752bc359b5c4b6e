#include "platform/register_native_classes.h"

#include <memory>

#include "engine/platform/android_bridge.h"
#include "platform/desktop_activity.h"
#include "platform/kv_core_utils_native.h"

namespace platform {

void register_native_classes() {
    auto& runtime = engine::android::AndroidRuntime::instance();
    runtime.set_activity(std::make_shared<DesktopActivity>());
    // One line a stand-in, under its Java class name.
    runtime.register_class(KVCoreUtilsNative::kClassName, std::make_shared<KVCoreUtilsNative>());
}

}  // namespace platform
