/*
 * Gives the bus a readable key name for its warnings; a value outside the enumeration falls past
 * the switch to nullptr, and the bus prints the number instead.
 */
#include "framework/events/t_global_events.h"

namespace com::tavrin::kelvos {

const char* event_key_name(TGlobalEvents key) {
    switch (key) {
        case TGlobalEvents::PAUSE_GAME: return "PAUSE_GAME";
        case TGlobalEvents::LIVE_GAME: return "LIVE_GAME";
        case TGlobalEvents::APP_ISBACKGROUND: return "APP_ISBACKGROUND";
        case TGlobalEvents::APP_ISFOCUS: return "APP_ISFOCUS";
        case TGlobalEvents::UI_LOCALIZE: return "UI_LOCALIZE";
    }
    return nullptr;
}

}  // namespace com::tavrin::kelvos
