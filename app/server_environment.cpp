#include "app/server_environment.h"

#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "protection/kit_settings.h"

namespace app {

namespace {

const char* setting(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

void apply_server_environment(engine::Engine& engine) {
    using com::tavrin::kvguard::KitSettings;
    if (const char* server = setting("ESCAPE_ROOM_KIT_SERVER")) {
        std::string address = server;
        if (address.rfind("https://", 0) != 0 || !KitSettings::setServerBaseAddress(address))
            engine::log_error("ESCAPE_ROOM_KIT_SERVER must be an https address, not \"" + address +
                              "\"; the protection server stays " + KitSettings::serverBaseAddress());
    }
    if (const char* file = setting("ESCAPE_ROOM_EXTRA_CA")) {
        if (!engine::install_http_client(engine).add_certificate_authority(file))
            engine::log_error(std::string("ESCAPE_ROOM_EXTRA_CA: ") + file +
                              " cannot be read or holds no PEM certificate; only the system's authorities are trusted");
    }
}

}  // namespace app
