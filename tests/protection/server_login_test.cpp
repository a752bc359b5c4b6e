/*
 * Covers a start with a minor already stored: login() sends the token to the local server, and the
 * reply decides the notice, the count-down and what the game's listener hears. The last tests turn
 * to checkPayLimit(), whose answer can wait until the player has closed a notice. A test sets the
 * responder before it calls the kit, then runs settle() so that the reply is delivered on a frame.
 * Dialogs and configuration are shared between calls, which is why tests with several cases close
 * the old dialog before each one.
 */
#include "engine/core/log.h"
#include "protection/common_config.h"
#include "protection/play_guard_platform.h"
#include "protection/services/count_time_service.h"
#include "protection/services/http_service.h"
#include "protection/services/user_service.h"
#include "tests/protection/kit_server_fixture.h"

namespace kit_tests {
namespace {

using kv::CommonConfig;
using kv::PlayGuardKit;
using kv::services::CountTimeService;
using kv::services::e_TimerStatus;
using kv::view::LimitTipDialog;
using kv::view::PGKRoot;
using Type = LimitTipDialog::e_DialogType;
using Reply = FakeProtectionServer::Reply;

class ServerLoginTest : public KitServerTest {
protected:
    // The base class sets the server address first, then the kit starts, and the player is stored
    // before a test calls login(), which would otherwise ask for registration.
    void SetUp() override {
        KitServerTest::SetUp();
        start_kit("CN");
        store_player(kToken, 2, 12);
    }
    bool progress_shown() { return shown(PGKRoot::GetInstance().m_ProgressWaitLayer); }
    LoginRecord login;
};

TEST_F(ServerLoginTest, AStoredMinorIsConfirmedWithTheServer) {
    server_->respond([](const nlohmann::json&) {
        // This is 20:10 in China (kEvening is 20:00), so 50 minutes are left until 21:00.
        auto reply = minor_reply(2, 2, kEvening + 10 * 60);
        // Three kinds of text in one reply: a filled one replaces the default, an empty one leaves
        // it, and a title is passed over.
        reply["Message"] = {{"mentionMessage", "新的提示。"}, {"strictLoginMessage", ""}, {"mentionTitle", "忽略"}};
        return FakeProtectionServer::json(reply);
    });
    PlayGuardKit::login(login.listener());
    EXPECT_TRUE(progress_shown());
    settle();

    ASSERT_EQ(server_->requests().size(), 1u);
    EXPECT_EQ(server_->requests()[0],
              (nlohmann::json{{"state", "login"}, {"token", kToken}, {"bundleId", "com.example.room"}}));
    // The decoded request above has lost its spacing and member order, so the raw form value is
    // compared as well.
    EXPECT_EQ(server_->raw_params()[0], kv::services::HttpService::requestParams(
                                            kv::services::HttpService::loginRequest(kToken, "com.example.room")));
    EXPECT_FALSE(progress_shown());
    ASSERT_EQ(login.responses.size(), 1u);
    EXPECT_EQ(login.responses[0].token, kToken);
    auto& config = CommonConfig::getInstance();
    EXPECT_EQ(config.mentionMessage, "新的提示。");
    EXPECT_EQ(config.mentionTitle, "温馨提示");
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->dialogType, Type::TIME_LIMIT);
    EXPECT_EQ(dialog()->restrictType, 2);
    // strictLoginMessage still has its earlier text here, since the empty value in the reply was
    // skipped.
    EXPECT_EQ(dialog()->content, config.mentionMessage + config.strictLoginMessage);
    EXPECT_EQ(CountTimeService::timerStatus, e_TimerStatus::Start);
    // 50 minutes are 50 * 60 * 1000 = 3,000,000 ms, and the kit counts one millisecond more.
    EXPECT_EQ(CountTimeService::timeLeftMilliseconds, 50 * 60 * 1000 + 1);
    EXPECT_EQ(kv::services::UserService::getLastestToken(), kToken);

    // Either button lets the label show.
    tap(dialog()->bt_tip_quit);
    EXPECT_TRUE(kv::PlayGuardPlatform::inGameplay);
}

TEST_F(ServerLoginTest, TheRestrictionDecidesTheNoticeAndTheCountDown) {
    // Restriction 1 refuses a minor, restriction 0 still gives a minor of type 3 the strict
    // notice, and type 4 gets no notice although the reply says restriction 2. None of the three
    // starts the count-down.
    struct Case {
        int type, restriction;
        bool dialog;
        const char* text;  // of the notice
        bool countdown;
    } cases[] = {
        {2, 1, true, "deny", false},
        {3, 0, true, "strict", false},
        {4, 2, false, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.restriction);
        LimitTipDialog::forceClose();
        // Written again for each case, so that a type taken over from the last reply does not
        // decide how this one starts.
        store_player(kToken, 2, 12);
        server_->respond([&](const nlohmann::json&) {
            return FakeProtectionServer::json(minor_reply(c.type, c.restriction, kEvening));
        });
        PlayGuardKit::login(login.listener());
        settle();
        auto& config = CommonConfig::getInstance();
        EXPECT_EQ(dialog() != nullptr, c.dialog);
        if (c.dialog) {
            EXPECT_EQ(dialog()->content, std::string(c.text) == "deny"
                                             ? config.denyLoginMessage
                                             : config.mentionMessage + config.strictLoginMessage);
        }
        EXPECT_EQ(CountTimeService::timerStatus == e_TimerStatus::Start, c.countdown);
    }
    // The listener gets a response in each case, the refused login included.
    EXPECT_EQ(login.responses.size(), 3u);
}

TEST_F(ServerLoginTest, FailuresAndUnusableRepliesOfferARetry) {
    // There are two outcomes. A reply that cannot be fetched or decoded to an object gives the
    // connection text; an object that is read but not accepted gives the verification text. An
    // empty object belongs to the second kind, because an absent isok reads as false.
    struct Case {
        const char* what;
        Reply reply;
        const char* text;
        const char* log;  // a line the log must hold
    } cases[] = {
        {"status 500", FakeProtectionServer::raw(500, "oops"), "无法连接至账户服务器",
         "[Register Error] post方式请求失败, 错误http代码 500"},
        {"not Base64", FakeProtectionServer::raw(200, "*** not base64 ***"), "无法连接至账户服务器", "服务器数据错误"},
        {"not JSON", FakeProtectionServer::raw(200, kv::utils::base64_encode("<html>")), "无法连接至账户服务器",
         "服务器数据错误"},
        {"an array", FakeProtectionServer::json(nlohmann::json::array({1})), "无法连接至账户服务器", "服务器数据错误"},
        {"no members", FakeProtectionServer::json(nlohmann::json::object()), "无法验证实名信息",
         "PlayGuardCore:不能验证实名信息"},
        {"isok false", FakeProtectionServer::json({{"isok", false}}), "无法验证实名信息", "不能验证实名信息"},
        {"an unknown type", FakeProtectionServer::json(minor_reply(9, 2, kEvening)), "无法验证实名信息",
         "PlayGuardKit用户类型非法"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LimitTipDialog::forceClose();
        // The server's list grows through all the cases, so the count is taken relative to this
        // point.
        size_t before = server_->requests().size();
        server_->respond([&](const nlohmann::json&) { return c.reply; });
        engine::LogCapture log;
        PlayGuardKit::login(login.listener());
        settle();
        EXPECT_EQ(server_->requests().size(), before + 1);  // asked once, not again and again
        EXPECT_FALSE(progress_shown());
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(dialog()->dialogType, Type::LOGIN_RETRY);
        EXPECT_EQ(dialog()->content, c.text);
        EXPECT_EQ(dialog()->title, "温馨提示");
        EXPECT_TRUE(log.contains(c.log));
        EXPECT_TRUE(login.responses.empty());
        EXPECT_TRUE(login.failures.empty());  // the game's listener hears nothing
        for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(kToken), std::string::npos) << line.text;
    }
}

// 2.5 seconds stay within the limit of three and 3.5 go past it. A request that times out is
// reported with HTTP code 0.
TEST_F(ServerLoginTest, SilencePastThreeSecondsIsAFailure) {
    server_->respond([](const nlohmann::json&) { return Reply{200, "", true}; });
    engine::LogCapture log;
    PlayGuardKit::login(login.listener());
    seconds(2.5);
    EXPECT_TRUE(progress_shown());
    EXPECT_EQ(dialog(), nullptr);
    seconds(1);
    settle();
    EXPECT_FALSE(progress_shown());
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->content, "无法连接至账户服务器");
    EXPECT_TRUE(log.contains("[Register Error] 服务器无响应 ,错误http代码 0"));
}

TEST_F(ServerLoginTest, RetryAsksAgainAndQuitLeaves) {
    server_->respond([](const nlohmann::json&) { return FakeProtectionServer::raw(503, ""); });
    PlayGuardKit::login(login.listener());
    settle();
    tap(dialog()->bt_tip_confirm);  // 重试
    settle();
    // One request per try: the second comes from the button, not from the kit retrying by itself.
    EXPECT_EQ(server_->requests().size(), 2u);
    tap(dialog()->bt_tip_quit);  // 退出
    EXPECT_EQ(callback_->quits, 1);
}

TEST_F(ServerLoginTest, PlainHttpIsNeverUsed) {
    // A refused address must also leave the old one in place, which the next check shows.
    EXPECT_FALSE(kv::KitSettings::setServerBaseAddress("http://127.0.0.1:1"));
    EXPECT_EQ(kv::KitSettings::serverBaseAddress(), server_->base_address());
}

TEST_F(ServerLoginTest, ABaseAddressEndingInASlashAsksTheOnePath) {
    // Both slashes have to go, because LOGIN_URL() adds "/api/fcm/" with its own leading slash.
    ASSERT_TRUE(kv::KitSettings::setServerBaseAddress(server_->base_address() + "//"));
    EXPECT_EQ(kv::KitSettings::serverBaseAddress(), server_->base_address());
    server_->respond([](const nlohmann::json&) { return FakeProtectionServer::json(minor_reply(2, 0, kEvening)); });
    PlayGuardKit::login(login.listener());
    settle();
    EXPECT_EQ(login.responses.size(), 1u);
    EXPECT_EQ(kv::services::HttpService::LOGIN_URL(), server_->base_address() + "/api/fcm/");
}

TEST_F(ServerLoginTest, TheRefusalAtNineComesBackWhenASpendingNoticeCloses) {
    // 20:59:55 in China: five seconds left, then the refusal.
    server_->respond([](const nlohmann::json& req) {
        if (req.value("state", "") == "checkpay") return FakeProtectionServer::json({{"restrictType", 3}});
        // 3595 seconds after 20:00 is 59 minutes 55 seconds, so the seven seconds waited below run
        // past 21:00.
        return FakeProtectionServer::json(minor_reply(2, 2, kEvening + 3595));
    });
    PlayGuardKit::login(login.listener());
    settle();
    tap(dialog()->bt_tip_quit);  // 我已了解
    long_seconds(7);
    // Looks up dialog() anew at each call, since the refusal that returns need not be the same
    // object.
    auto is_refusal = [this] {
        return dialog() && dialog()->dialogType == Type::TIME_LIMIT && dialog()->restrictType == 1;
    };
    ASSERT_TRUE(is_refusal());

    std::vector<int> answers;
    auto listener = std::make_shared<kv::entity::SrvCheckPayListener>(
        [&](const kv::entity::PayLimitResponseData& r) { answers.push_back(r.restrictType); },
        [](const std::string&) {});
    PlayGuardKit::checkPayLimit(10, listener);
    settle();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->dialogType, Type::DEFAULT);  // the notice had to close the refusal
    tap(dialog()->bt_tip_confirm);                   // 确定
    seconds(0.5);
    EXPECT_EQ(answers, std::vector<int>{3});
    // The notice took the refusal's place, so the kit has to remember the refusal and put it up
    // again; otherwise closing a spending notice would end it.
    ASSERT_TRUE(is_refusal());
    tap(dialog()->bt_tip_quit);
    EXPECT_EQ(callback_->quits, 1);

    // A new login lifts it.
    server_->respond([](const nlohmann::json&) { return FakeProtectionServer::json(minor_reply(2, 0, kEvening)); });
    PlayGuardKit::login(login.listener());
    settle();
    EXPECT_FALSE(LimitTipDialog::refusalInForce());
}

TEST_F(ServerLoginTest, SpendingNoticesFollowTheRestrictionAndTheAge) {
    auto& config = CommonConfig::getInstance();
    std::vector<std::string> heard;
    auto listener = std::make_shared<kv::entity::SrvCheckPayListener>(
        [&](const kv::entity::PayLimitResponseData& r) { heard.push_back("ok " + std::to_string(r.restrictType)); },
        [&](const std::string& m) { heard.push_back("fail " + m); });
    // Restrictions 1 and 2 end in a failure, with a text that depends on the player's age; 3 only
    // informs, listing three limits, and ends in success. 0 passes without a dialog, and 5, which
    // the kit does not know, gives neither a dialog nor an answer.
    struct Case {
        int age, restriction;
        const char* dialog_type;  // "", "pay", "default"
        std::string text;
        const char* answer;
    } cases[] = {
        {15, 1, "pay", config.mentionMessage + "\n" + config.payLimitDay15, "fail restrictType:1"},
        {17, 2, "pay", config.payLimitMonth17, "fail restrictType:2"},
        {6, 2, "pay", config.payLimitDay8, "fail restrictType:2"},
        {12, 3, "default",
         config.mentionMessage + "\n" + config.payLimitDay8 + "\n" + config.payLimitDay15 + "\n" + config.payLimitDay17,
         "ok 3"},
        {12, 0, "", "", "ok 0"},
        {12, 5, "", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.age << "/" << c.restriction);
        heard.clear();
        LimitTipDialog::forceClose();
        // The player is put in directly, without a login request, and logout() comes first so that
        // nothing of the previous case's player remains.
        kv::PlayGuardCore::getInstance().logout();
        kv::PlayGuardCore::getInstance().resetUserInfo(kToken, kv::services::UserService::getUserTypeByAge(c.age),
                                                       c.age);
        server_->respond([&](const nlohmann::json& req) {
            EXPECT_EQ(req.value("state", ""), "checkpay");
            EXPECT_EQ(req.value("amount", ""), "648");
            return FakeProtectionServer::json({{"restrictType", c.restriction}});
        });
        kv::PlayGuardKit::checkPayLimit(648, listener);
        settle();
        if (std::string(c.dialog_type).empty()) {
            EXPECT_EQ(dialog(), nullptr);
        } else {
            ASSERT_NE(dialog(), nullptr);
            EXPECT_EQ(dialog()->content, c.text);
            EXPECT_TRUE(heard.empty());  // the answer waits for the player
            tap(dialog()->bt_tip_confirm);
        }
        // A null answer means that the listener must hear nothing at all.
        if (c.answer) {
            EXPECT_EQ(heard, std::vector<std::string>{c.answer});
        } else {
            EXPECT_TRUE(heard.empty());
        }
    }
    // A failed request reaches the listener with the network text, no dialog.
    heard.clear();
    server_->respond([](const nlohmann::json&) { return FakeProtectionServer::raw(500, ""); });
    kv::PlayGuardKit::checkPayLimit(1, listener);
    settle();
    EXPECT_EQ(heard, std::vector<std::string>{"fail 网络错误， 暂时无法访问"});
    EXPECT_EQ(dialog(), nullptr);
}

}  // namespace
}  // namespace kit_tests
