#include "platform/register_native_classes.h"

#include <memory>

#include "engine/platform/android_bridge.h"
#include "engine/reflect/type_registry.h"
#include "platform/ad_sdk_host_bridge.h"
#include "platform/analytics_sdk_native.h"
#include "platform/simulated_ad_view.h"

namespace platform {

void register_native_classes() {
    // Each stand-in registers itself here under its Java class name.
    auto& runtime = engine::android::AndroidRuntime::instance();
    runtime.register_class(AdSdkNames::kClassName, std::make_shared<AdSdkHostBridge>());
    engine::register_type<SimulatedAdView>("SimulatedAdView", "platform.SimulatedAdView");
    runtime.register_class(AnalyticsSdkNative::kClassName, std::make_shared<AnalyticsSdkNative>());
}

}  // namespace platform
