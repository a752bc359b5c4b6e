#include "game/flow/game_consts.h"

#include "game/flow/main_controller.h"

namespace {

// The desktop game runs as the Android player, whose identifier is the store
// package id.
std::string running_application_identifier() { return MainController::BUNDLE; }

}  // namespace

const std::string GameConsts::BUNDLE_ID = running_application_identifier();
