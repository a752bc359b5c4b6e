/*
 * Holds the protection server's address and the window's UTC offset in function-local statics,
 * each built from its default on first use. Getters and setters work on these shared values, and
 * Reset writes the defaults back, so a later read sees the newest value.
 */
#include "protection/kit_settings.h"

#include <string_view>

#include "engine/core/log.h"

namespace com::tavrin::kvguard {

namespace {
static_assert(std::string_view(PGK_SERVER_ADDRESS).starts_with("https://"),
              "the protection server's address must be https");
constexpr int kChinaOffsetMinutes = 8 * 60;
// The requests' path begins with "/": a base address keeps none at its end.
std::string without_trailing_slashes(std::string a) {
    while (a.size() > 8 && a.back() == '/') a.pop_back();
    return a;
}
std::string& address() {
    static std::string a = without_trailing_slashes(PGK_SERVER_ADDRESS);
    return a;
}
int& offset() {
    static int o = kChinaOffsetMinutes;
    return o;
}
}  // namespace

const std::string& KitSettings::serverBaseAddress() { return address(); }

bool KitSettings::setServerBaseAddress(const std::string& a) {
    if (a.rfind("https://", 0) != 0 || without_trailing_slashes(a).size() <= 8) {
        engine::log_error("[PlayGuardKit]the protection server's address must be https; kept " + address());
        return false;
    }
    address() = without_trailing_slashes(a);
    return true;
}

int KitSettings::windowUtcOffsetMinutes() { return offset(); }
void KitSettings::setWindowUtcOffsetMinutes(int minutes) { offset() = minutes; }

void KitSettings::Reset() {
    address() = without_trailing_slashes(PGK_SERVER_ADDRESS);
    offset() = kChinaOffsetMinutes;
}

}  // namespace com::tavrin::kvguard
