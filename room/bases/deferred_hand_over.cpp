/*
 * Delays a room behaviour's state until the window and item controllers are ready.
 * handOverWhenReady starts a routine that applies the state, gives up, or waits and starts a fresh
 * routine for the next check.
 */
#include "room/bases/deferred_hand_over.h"

#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/routine/routine.h"
#include "framework/utils/global_coroutine.h"
#include "game/ui/item_controller.h"
#include "game/ui/upwin_controller.h"

namespace {

engine::Routine handOver(RoomReadiness readiness, std::function<void()> apply, bool endWhenNotReady) {
    // Tested on each round, so a controller destroyed during the wait ends the retries, and
    // `apply` never runs.
    if (!readiness.upwinController || !readiness.itemController) {
        engine::log_error("「upwinController」, 「itemController」 が未設定のため状態を反映できません");
        co_return;
    }
    if (readiness.ready()) {
        apply();
        co_return;
    }
    engine::log("「upwinController.windowOK」, 「itemController.isCompleteInit」 未完了");
    if (endWhenNotReady) co_return;
    co_await engine::WaitForSeconds{0.1};
    // Passing false is right here, because a hand-over that should end when not ready has already
    // returned above.
    com::tavrin::kelvos::GlobalCoroutine::Go(handOver(readiness, std::move(apply), false));
}

}  // namespace

bool RoomReadiness::ready() const {
    return upwinController && upwinController->windowOK && itemController && itemController->isCompleteInit;
}

void handOverWhenReady(RoomReadiness readiness, std::function<void()> apply, bool endWhenNotReady) {
    com::tavrin::kelvos::GlobalCoroutine::Go(handOver(readiness, std::move(apply), endWhenNotReady));
}

std::optional<std::string> statArgument(const engine::Value& stat) {
    if (stat.is_none()) return std::nullopt;
    // A reference to a missing node or component counts as none, like null; any other value that
    // is not text throws.
    if (stat.is_node() && !stat.as_node()) return std::nullopt;
    if (stat.is_component() && !stat.as_component()) return std::nullopt;
    if (!stat.is_string()) throw engine::ReflectError("Init: the state is not a text");
    return stat.as_string();
}
