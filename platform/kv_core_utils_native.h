#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/android_bridge.h"

namespace platform {

// The desktop stand-in of the maker's native utility class: packaged files
// come from the packaged-assets folder (names confined to it), the
// application's name and version from the program's settings, the debug
// flag from the engine's, alerts show in the window (recorded when
// headless), shares are recorded, and quitting is the engine's orderly quit.
class KVCoreUtilsNative : public engine::android::JavaClass {
public:
    static constexpr const char* kClassName = "com.tavrin.kvjniutils.kvcoreutils.KVCoreUtils";

    struct Alert {
        std::string title;
        std::string desc;
    };
    struct Share {
        std::string text;
        std::string image_path;
    };

    KVCoreUtilsNative();
    // Its methods hold on to this object.
    KVCoreUtilsNative(const KVCoreUtilsNative&) = delete;
    KVCoreUtilsNative& operator=(const KVCoreUtilsNative&) = delete;
    std::string class_name() const override { return kClassName; }
    engine::android::JavaValue call_static(const std::string& method, const engine::android::JavaArgs& args) override;

    const std::vector<Alert>& alerts() const { return alerts_; }
    const std::vector<Share>& shares() const { return shares_; }
    void clear_records();

    // A stable checksum of this machine and application, 8 hex digits.
    static std::string device_crc();

private:
    using Method = std::function<engine::android::JavaValue(const engine::android::JavaArgs&)>;
    void add(const std::string& name, size_t arity, Method method);

    std::map<std::string, std::pair<size_t, Method>> methods_;
    std::vector<Alert> alerts_;
    std::vector<Share> shares_;
};

}  // namespace platform
