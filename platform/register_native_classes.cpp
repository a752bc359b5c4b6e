/*
 * Fills the Android runtime with the objects that answer Java calls on the desktop: one activity,
 * and one shared instance for each class name. Calls made under a name depend on its registration
 * here, so this has to run before them.
 */
#include "platform/register_native_classes.h"

#include <cstdlib>
#include <memory>

#include "engine/platform/android_bridge.h"
#include "engine/reflect/type_registry.h"
#include "platform/ad_sdk_host_bridge.h"
#include "platform/analytics_sdk_native.h"
#include "platform/desktop_activity.h"
#include "platform/kv_core_utils_native.h"
#include "platform/pgk_region_detection.h"
#include "platform/simulated_ad_view.h"
#include "platform/velmor.h"

namespace platform {

void register_native_classes() {
    auto& runtime = engine::android::AndroidRuntime::instance();
    runtime.set_activity(std::make_shared<DesktopActivity>());
    // One line a stand-in, under its Java class name.
    runtime.register_class(KVCoreUtilsNative::kClassName, std::make_shared<KVCoreUtilsNative>());
    // The region setting: ESCAPE_ROOM_REGION, else the system locale.
    std::optional<std::string> region;
    // A variable set to nothing counts as unset. It is read only here, so a later change to the
    // environment has no effect on the registered object.
    if (const char* value = std::getenv("ESCAPE_ROOM_REGION"); value && *value) region = value;
    runtime.register_class(PGKRegionDetection::kClassName, std::make_shared<PGKRegionDetection>(region));
    runtime.register_class(AdSdkNames::kClassName, std::make_shared<AdSdkHostBridge>());
    // The ad view is a scene component and not a Java class, so it goes to the engine's type
    // registry instead of the runtime.
    engine::register_type<SimulatedAdView>("SimulatedAdView", "platform.SimulatedAdView");
    runtime.register_class(AnalyticsSdkNative::kClassName, std::make_shared<AnalyticsSdkNative>());
    runtime.register_class(Velmor::kClassName, std::make_shared<Velmor>());
}

}  // namespace platform
