#include "app/registration.h"

#include "engine/engine.h"

namespace app {

void register_all_types() {}

void install_systems(engine::Engine&) {}

}  // namespace app
