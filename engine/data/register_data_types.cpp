/*
 * Enters SqliteManager in the type registry under a short and a qualified name.
 */
#include "engine/data/register_data_types.h"

#include "engine/data/sqlite_manager.h"
#include "engine/reflect/type_registry.h"

namespace engine {

void register_data_types() { register_type<SqliteManager>("SqliteManager", "engine.SqliteManager"); }

}  // namespace engine
