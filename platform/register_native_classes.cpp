#include "platform/register_native_classes.h"

#include "engine/platform/android_bridge.h"

namespace platform {

void register_native_classes() {
    // Each stand-in registers itself here under its Java class name.
    (void)engine::android::AndroidRuntime::instance();
}

}  // namespace platform
