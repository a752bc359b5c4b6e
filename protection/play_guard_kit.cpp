/*
 * Forwards the game's calls to the core, the count-down and the store, and sets the kit up once.
 * The isinitialized flag guards repeated set-up and keeps pause and resume without effect until
 * init has finished.
 */
#include "protection/play_guard_kit.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_tree.h"
#include "protection/common_config.h"
#include "protection/kit_settings.h"
#include "protection/pgk_lifecycle.h"
#include "protection/play_guard_core.h"
#include "protection/play_guard_platform.h"
#include "protection/register_protection_types.h"
#include "protection/services/count_time_service.h"
#include "protection/utils/shared_preferences.h"
#include "protection/view/limit_tip_dialog.h"

namespace com::tavrin::kvguard {

// A repeated call replaces only the bundle id; the first callback stays in use. A null callback is
// logged but does not stop the set-up.
void PlayGuardKit::init(const std::string& bundleId, std::shared_ptr<IPlayGuardCallback> protectCallBack) {
    CommonConfig::bundleId = bundleId;
    if (!protectCallBack) engine::log_warning("[PlayGuardKit]PlayGuardKit init fail, protectCallBack null");
    if (isinitialized) return;
    register_protection_types();
    auto& tree = engine::Engine::current().tree();
    engine::Node* lifecycle = tree.create_node("PGKLifecycle");
    lifecycle->set_hidden(true);
    tree.keep(lifecycle);
    lifecycle->add_component<PGKLifecycle>();
    PlayGuardCore::getInstance().init(std::move(protectCallBack));
    // Set last, so an error raised while the core starts leaves the flag false.
    isinitialized = true;
}

void PlayGuardKit::login(std::shared_ptr<entity::ISrvLoginListener> loginListener) {
    PlayGuardCore::getInstance().login(std::move(loginListener));
}

void PlayGuardKit::checkPayLimit(int32_t num, std::shared_ptr<entity::ISrvCheckPayListener> listener) {
    PlayGuardCore::getInstance().checkPayLimit(num, std::move(listener));
}

void PlayGuardKit::setForeign(bool isForeign) { PlayGuardCore::getInstance().setForeign(isForeign); }

entity::UserData* PlayGuardKit::getCurrentUser() { return PlayGuardCore::getInstance().getCurrentUser(); }

// Clears the stored preferences only; the core's current player stays in memory.
void PlayGuardKit::DeleteData() { utils::SharedPreferences::DeleteAll(); }

void PlayGuardKit::onResume() {
    if (isinitialized) services::CountTimeService::onResume();
}

void PlayGuardKit::onPause() {
    if (isinitialized) services::CountTimeService::onPause();
}

void PlayGuardKit::Reset() {
    isinitialized = false;
    // The core is replaced without a logout, so the current player is not saved at this point.
    PlayGuardCore::Reset();
    services::CountTimeService::Reset();
    PlayGuardPlatform::inGameplay = false;
    view::LimitTipDialog::liftRefusal();
    CommonConfig::Reset();
    KitSettings::Reset();
    utils::SharedPreferences::Unload();
}

}  // namespace com::tavrin::kvguard
