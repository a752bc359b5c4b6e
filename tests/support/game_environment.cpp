// Test programs that link the whole game start as the program does: with
// its settings given to the engine and the desktop stand-ins registered.
#include <gtest/gtest.h>

#include "app/game_settings.h"
#include "platform/register_native_classes.h"

namespace {

class GameSettings : public ::testing::Environment {
public:
    void SetUp() override {
        app::apply_game_settings();
        platform::register_native_classes();
    }
};

[[maybe_unused]] ::testing::Environment* const game_settings = ::testing::AddGlobalTestEnvironment(new GameSettings);

}  // namespace
