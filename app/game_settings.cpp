/*
 * Passes fixed platform, identity and file-name values to the engine; main does this before it
 * works out the engine's folders.
 */
#include "app/game_settings.h"

#include "engine/platform/platform_identity.h"

namespace app {

void apply_game_settings() {
    using namespace engine::platform;
    set_runtime_platform(RuntimePlatform::AndroidPlayer);
    set_app_identity({"jp.harvel.sorrelle.s", "索雷尔", "1.0.0"});
    set_app_file_names({"escape-room", "escape-room.db", "ESCAPE_ROOM_APP_DIR"});
}

}  // namespace app
