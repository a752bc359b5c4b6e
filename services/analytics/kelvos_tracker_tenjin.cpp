/*
 * Connects the attribution SDK with a key read once from a text resource. Init loads the key,
 * makes the first connection and binds OnGameRefocused to the app state, which connects again
 * through the same path.
 */
#include "services/analytics/kelvos_tracker_tenjin.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/platform/android_bridge.h"
#include "framework/system/kv_app_state.h"

namespace com::tavrin::kelvos {

KelvosTrackerTenjin::~KelvosTrackerTenjin() {
    // The bound lambda captures this, so the binding must go before the tracker does. The weak
    // pointer covers an app state that was destroyed first.
    if (auto* state = appState.get()) state->UnBindEvent(REFOCUS_BINDING);
}

std::optional<std::string> KelvosTrackerTenjin::LoadApiKey() {
    auto text = engine::Resources::LoadText(CONFIG_RESOURCE);
    if (!text) return std::nullopt;
    // With exceptions switched off, malformed text gives a discarded value, which is no object and
    // so ends as a missing key.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    auto it = j.find("AnalyticsApiKey");
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

void KelvosTrackerTenjin::Init() {
    if (m_bInitialized) return;
    // Set first, so a repeated Init neither connects nor binds twice, even when no key was found.
    m_bInitialized = true;
    apiKey = LoadApiKey();
    if (!apiKey) engine::log_warning(std::string("[KelvosTrackerTenjin] no AnalyticsApiKey in ") + CONFIG_RESOURCE);
    Connect();
    appState = &KVAppState::Instance();
    appState->BindEvent_OnGameIsFocused([this] { OnGameRefocused(); }, REFOCUS_BINDING);
}

void KelvosTrackerTenjin::OnGameRefocused() { Connect(); }

// An error of the native side is logged, never raised: attribution cannot
// stop the start-up.
void KelvosTrackerTenjin::Connect() {
    if (!apiKey) return;
    try {
        engine::android::AndroidJavaClass(SDK_CLASS).call_static("connect", *apiKey);
    } catch (const std::exception& e) {
        engine::log_error(std::string("[KelvosTrackerTenjin] connect: ") + e.what());
    }
}

}  // namespace com::tavrin::kelvos
