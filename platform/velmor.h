#pragma once
#include <string>

#include "engine/platform/android_bridge.h"

namespace platform {

// The desktop stand-in of the maker's link opener: "OpenHpLink" hands the
// link to the desktop's URL opener (an argument vector, no shell; headless
// runs only record it).
class Velmor : public engine::android::JavaClass {
public:
    static constexpr const char* kClassName = "com.tavrin.kelvos_payment_java.Velmor";

    std::string class_name() const override { return kClassName; }
    engine::android::JavaValue call_static(const std::string& method, const engine::android::JavaArgs& args) override;
};

}  // namespace platform
