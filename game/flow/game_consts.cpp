/*
 * Builds the store addresses for the running platform from the application's identifiers, with one
 * helper behind both public functions.
 */
#include "game/flow/game_consts.h"

#include "engine/platform/platform_identity.h"
#include "game/flow/main_controller.h"

// The identity's own text: it reads what the program set, whenever it is read.
const std::string& GameConsts::BUNDLE_ID = engine::platform::app_identity().identifier;

namespace {

// The reviews flag changes only the iPhone link; on Android and elsewhere StoreUrl and ReviewUrl
// return the same text.
std::string store_link(bool reviews) {
    using engine::platform::RuntimePlatform;
    switch (engine::platform::runtime_platform()) {
        case RuntimePlatform::AndroidPlayer:
            return "market://details?id=" + GameConsts::BUNDLE_ID;
        case RuntimePlatform::IPhonePlayer:
            return "https://apps.apple.com/app/id" + GameConsts::IOS_APP_ID + (reviews ? "?action=write-review" : "");
        default:
            return MainController::DEVELOPPER_ANDROID_URL;
    }
}

}  // namespace

std::string GameConsts::StoreUrl() { return store_link(false); }

std::string GameConsts::ReviewUrl() { return store_link(true); }
