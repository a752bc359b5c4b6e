// Test programs of the layers that call native classes start as the program
// does: with the desktop stand-ins registered and running as the Android
// player.
#include <gtest/gtest.h>

#include "engine/platform/platform_identity.h"
#include "platform/register_native_classes.h"

namespace {

class NativeClasses : public ::testing::Environment {
public:
    void SetUp() override {
        engine::platform::set_runtime_platform(engine::platform::RuntimePlatform::AndroidPlayer);
        platform::register_native_classes();
    }
};

[[maybe_unused]] ::testing::Environment* const native_classes =
    ::testing::AddGlobalTestEnvironment(new NativeClasses);

}  // namespace
