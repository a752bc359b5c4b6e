#pragma once
#include <chrono>
#include <memory>

#include "engine/net/http_client.h"
#include "protection/kit_settings.h"
#include "protection/utils/base64.h"
#include "protection/utils/shared_preferences.h"
#include "tests/protection/fake_protection_server.h"
#include "tests/protection/kit_fixture.h"

namespace kit_tests {

// The kit against a local protection server, through the engine's HTTP
// client with the server's own certificate authority.
class KitServerTest : public KitTest {
protected:
    static constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

    void SetUp() override {
        KitTest::SetUp();
        server_ = std::make_unique<FakeProtectionServer>(engine_->data_root() / "certs");
        engine::HttpClient& client = engine::install_http_client(eng());
        client.add_certificate_authority(server_->ca_file().string());
        // Time-outs on the frames' clock: they come without waiting.
        client.set_deadline_clock([this] { return eng().time().realtime_since_startup(); });
        ASSERT_TRUE(kv::KitSettings::setServerBaseAddress(server_->base_address()));
    }
    void TearDown() override {
        server_->release();
        KitTest::TearDown();
        server_.reset();
    }

    // Lets every request in flight finish on the worker and the frame loop
    // deliver its reply.
    void settle() {
        // A reply handled in a frame may send a further request; one round alone would leave that
        // second reply undelivered.
        for (int i = 0; i < 3; ++i) {
            engine::HttpClient::instance().wait_until_settled(std::chrono::seconds(5));
            frames(1);
        }
    }

    static nlohmann::json minor_reply(int accountType, int restrictType, int64_t srvTime, int age = 12) {
        return {{"isok", true}, {"accountType", accountType}, {"age", age}, {"restrictType", restrictType},
                {"saveTimeStamp", srvTime}};
    }

    // Writes both records a login reads: the last token, and the player's data under a key that
    // ends in that token.
    void store_player(const std::string& token, int type, int age) {
        kv::utils::SharedPreferences::SetString("pgk.userToken", token);
        kv::entity::UserData user(token);
        user.accountType = type;
        user.age = age;
        kv::utils::SharedPreferences::SetString("pgk.user." + token, *user.toJsonString());
    }

    std::unique_ptr<FakeProtectionServer> server_;
};

}  // namespace kit_tests
