#include "app/registration.h"

#include "engine/audio/audio.h"
#include "engine/audio/register_audio_types.h"
#include "engine/data/register_data_types.h"
#include "engine/engine.h"
#include "engine/register_engine_types.h"
#include "engine/render/sprite_store.h"
#include "framework/register_framework_types.h"
#include "game/register_game_types.h"
#include "platform/register_native_classes.h"
#include "room/register_room_types.h"
#include "services/register_services_types.h"

namespace app {

void register_all_types() {
    engine::register_engine_types();
    engine::register_audio_render_types();
    engine::register_data_types();
    register_framework_types();
    register_services_types();
    register_game_types();
    register_room_types();
    platform::register_native_classes();
}

void install_systems(engine::Engine& engine) {
    // Input first: taps queued by the runner or the window are routed
    // before anything else runs in the frame.
    engine::add_engine_systems(engine);
    engine::install_audio(engine);
    engine::install_sprites(engine);
}

}  // namespace app
