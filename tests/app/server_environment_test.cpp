/*
 * Drives app::apply_server_environment with the two environment variables set and checks the
 * KitSettings server address and the captured log. One test takes good settings; the other runs a
 * table of bad ones, each of which must log an error and leave the address alone. Variables and
 * KitSettings outlive a test, so the fixture clears them.
 */
#include "app/server_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/log.h"
#include "protection/kit_settings.h"
#include "tests/support/fake_https_server.h"
#include "tests/support/test_engine.h"

namespace {

using com::tavrin::kvguard::KitSettings;

// Sets the two settings for one test and takes them away after it.
class ServerEnvironment : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so no setting leaks into the next test.
    void TearDown() override {
        unsetenv("ESCAPE_ROOM_KIT_SERVER");
        unsetenv("ESCAPE_ROOM_EXTRA_CA");
        KitSettings::Reset();
    }
    testing_support::TestEngine engine{"environment"};
};

TEST_F(ServerEnvironment, AnHttpsServerAndAReadableAuthorityAreTaken) {
    auto certificates = testing_support::make_test_certificates(engine.data_root() / "certs");
    setenv("ESCAPE_ROOM_KIT_SERVER", "https://kit.example:8443/", 1);
    setenv("ESCAPE_ROOM_EXTRA_CA", certificates.ca_cert.c_str(), 1);
    engine::LogCapture log;
    app::apply_server_environment(*engine);
    // The trailing slash of the variable is dropped: ":8443/" is stored as ":8443".
    EXPECT_EQ(KitSettings::serverBaseAddress(), "https://kit.example:8443");
    EXPECT_EQ(log.count_at_least(engine::LogLevel::Warning), 0u);
}

TEST_F(ServerEnvironment, MalformedSettingsAreRefusedWithAMessage) {
    // Read before any case runs, as the address every refusal must leave in force.
    const std::string build_server = KitSettings::serverBaseAddress();
    std::ofstream(engine.data_root() / "not-pem.txt") << "no certificate here\n";
    struct Case {
        const char* server;
        std::string authority;
        const char* message;
    } cases[] = {
        {"http://kit.example", "", "ESCAPE_ROOM_KIT_SERVER must be an https address, not \"http://kit.example\""},
        {"kit.example", "", "ESCAPE_ROOM_KIT_SERVER must be an https address"},
        {nullptr, (engine.data_root() / "missing.pem").string(), "cannot be read or holds no PEM certificate"},
        {nullptr, (engine.data_root() / "not-pem.txt").string(), "cannot be read or holds no PEM certificate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Both start unset, so a row with a null server tests the authority alone and inherits
        // nothing from the row before.
        unsetenv("ESCAPE_ROOM_KIT_SERVER");
        unsetenv("ESCAPE_ROOM_EXTRA_CA");
        if (c.server) setenv("ESCAPE_ROOM_KIT_SERVER", c.server, 1);
        if (!c.authority.empty()) setenv("ESCAPE_ROOM_EXTRA_CA", c.authority.c_str(), 1);
        engine::LogCapture log;
        app::apply_server_environment(*engine);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.message));
        EXPECT_EQ(KitSettings::serverBaseAddress(), build_server);
    }
}

}  // namespace
