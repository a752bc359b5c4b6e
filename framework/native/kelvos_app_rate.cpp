/*
 * Logs pause and focus changes of the app, tracked in two flags that a regained focus clears; Init
 * picks the platform branch first.
 */
#include "framework/native/kelvos_app_rate.h"

#include "engine/core/log.h"
#include "engine/platform/platform_identity.h"

namespace com::tavrin::kelvos {

using namespace engine::platform;

void KelvosAppRate::Init() {
    // The players' own start-up has nothing to do.
    if (is_android_player() || is_iphone_player()) return;
    isPCEditor = true;
}

void KelvosAppRate::ShowRateApp() {
    if (isPCEditor) engine::log("AppGoesToBackground");
    else if (is_android_player()) engine::log_warning("Show RateApp");
}

void KelvosAppRate::AppGoesToBackground(bool) {
    // An iPhone player matches neither test, so nothing is logged there.
    if (isPCEditor || is_android_player()) engine::log("AppGoesToBackground");
}

void KelvosAppRate::on_application_pause(bool state) {
    isPause = state;
    log_state();
    if (!isPause) AppGoesToBackground(true);
}

void KelvosAppRate::on_application_focus(bool state) {
    if (state) {
        isFocus = true;
        log_state();
        AppGoesToBackground(false);
        // Cleared only after logging: from both false, a pause, a lost focus and a regained one
        // log True/False, True/True, True/True.
        isPause = false;
        isFocus = false;
    } else {
        // Without a pause, isFocus keeps its value.
        if (isPause) isFocus = true;
        log_state();
    }
}

void KelvosAppRate::log_state() const {
    engine::log_routine_warning(std::string("[KelvosAppRate] isPause:") + (isPause ? "True" : "False") +
                        " isFocus:" + (isFocus ? "True" : "False"));
}

}  // namespace com::tavrin::kelvos
