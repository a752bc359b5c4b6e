#pragma once
#include "engine/platform/android_bridge.h"

namespace platform {

// The game's activity on the desktop: its files folder is the engine's
// internal files folder, its package name the application's identifier,
// and there is no QQ to join.
class DesktopActivity : public engine::android::JavaObject {
public:
    std::string class_name() const override { return "org.escaperoom.GameActivity"; }
    engine::android::JavaValue call(const std::string& method, const engine::android::JavaArgs& args) override;
};

}  // namespace platform
