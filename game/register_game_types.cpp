#include "game/register_game_types.h"

#include "engine/reflect/type_registry.h"
#include "game/data/http_csv_loader.h"
#include "game/data/query_manager.h"
#include "game/flow/boot_controller.h"
#include "game/flow/main_controller.h"

void register_game_types() {
    engine::register_type<QueryManager>("QueryManager");
    engine::register_type<HttpCsvLoader>("HttpCsvLoader");
    engine::register_type<MainController>("MainController");
    engine::register_type<BootController>("BootController");
}
