#include "services/register_services_types.h"

#include "engine/reflect/type_registry.h"
#include "services/ads/game_ad_manager.h"

void register_services_types() { engine::register_type<GameAdManager>("GameAdManager"); }
