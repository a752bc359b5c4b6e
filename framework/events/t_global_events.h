#pragma once
#include <cstdint>

namespace com::tavrin::kelvos {

// The framework's global event keys.
enum class TGlobalEvents : int32_t {
    PAUSE_GAME = 1000,        // audio layer: the game is paused
    LIVE_GAME = 1001,         // audio layer: the game resumes
    APP_ISBACKGROUND = 1002,  // kernel layer: focus lost while paused
    APP_ISFOCUS = 1003,       // kernel layer: focus regained while paused
    UI_LOCALIZE = 1004,
};

// The member's name, or nullptr for a value that is no member.
const char* event_key_name(TGlobalEvents key);

}  // namespace com::tavrin::kelvos
