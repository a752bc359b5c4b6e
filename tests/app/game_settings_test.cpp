#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_settings.h"
#include "engine/data/database.h"
#include "engine/io/paths.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/platform_identity.h"
#include "game/flow/game_consts.h"
#include "platform/kv_core_utils_native.h"

namespace {

// What the program tells the engine at start-up reaches every reader: the
// player it runs as, the identity the native side reports, the names of
// its files.
TEST(GameSettings, TheProgramsIdentityAndFileNamesReachTheEngine) {
    app::apply_game_settings();
    EXPECT_TRUE(engine::platform::is_android_player());
    EXPECT_EQ(engine::platform::app_identity().identifier, "jp.harvel.sorrelle.s");
    EXPECT_EQ(engine::platform::app_identity().name, "索雷尔");
    EXPECT_EQ(GameConsts::BUNDLE_ID, "jp.harvel.sorrelle.s");
    EXPECT_EQ(engine::Database::default_path(engine::AppPaths{"/app", "/data"}),
              std::filesystem::path("/data/persistent/escape-room.db"));
    EXPECT_EQ(engine::AppPaths::default_data_root().filename(), "escape-room");
    EXPECT_TRUE(engine::android::AndroidRuntime::instance().find_as<platform::KVCoreUtilsNative>(
        platform::KVCoreUtilsNative::kClassName));
    EXPECT_TRUE(engine::android::AndroidRuntime::instance().activity());
}

}  // namespace
