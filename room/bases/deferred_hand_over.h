#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/value.h"

class UpwinController;
class ItemController;

// A room behaviour receives its stored state when its wall starts, which may
// be before the window stack and the inventory have finished their own start.
// The state is therefore applied only once both report ready; until then the
// check repeats every 0.1 s on the task runner, so that it outlives the
// behaviour's own routines.
struct RoomReadiness {
    engine::Weak<UpwinController> upwinController;
    engine::Weak<ItemController> itemController;

    bool ready() const;
};

// Applies at once (inside this call) when the room is ready, else after the
// first check that finds it ready. With `endWhenNotReady` a failed check ends
// the hand-over instead of waiting.
void handOverWhenReady(RoomReadiness readiness, std::function<void()> apply, bool endWhenNotReady = false);

// The state argument of a by-name `Init` call: text, or none for null.
std::optional<std::string> statArgument(const engine::Value& stat);
