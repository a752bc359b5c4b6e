/*
 * Plays a first launch, with no player stored yet: login() opens a dialog, the dialog leads to the
 * real-name form, and the form's submission goes to the local server. A test gives the server its
 * answers, starts the kit for a region, and then moves the frames on: settle() delivers replies,
 * while seconds() and long_seconds() let time-outs and the count-down run. Results are read from
 * the server's request list, the login record, the toasts, the dialogs and the stored preferences.
 */
#include <fstream>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "protection/common_config.h"
#include "protection/play_guard_platform.h"
#include "protection/services/count_time_service.h"
#include "protection/services/user_service.h"
#include "protection/utils/shared_preferences.h"
#include "protection/utils/utf16.h"
#include "protection/view/pop_count_time_tip_view.h"
#include "protection/view/real_name_dialog.h"
#include "tests/protection/kit_server_fixture.h"

namespace kit_tests {
namespace {

using kv::CommonConfig;
using kv::PlayGuardKit;
using kv::services::CountTimeService;
using kv::services::e_TimerStatus;
using kv::services::UserService;
using kv::view::LimitTipDialog;
using kv::view::PGKRoot;
using kv::view::RealNameDialog;
using Type = LimitTipDialog::e_DialogType;

constexpr const char* kName = "张小明";
// Ends in a lower-case x, which the form accepts and sends on as typed; the registration test
// compares it unchanged.
constexpr const char* kNumber = "11010519491231002x";
constexpr const char* kNewToken = "fedcba9876543210fedcba9876543210";

class FirstStartTest : public KitServerTest {
protected:
    // Types into a field through the keyboard, as a player does.
    void type_into(engine::InputField& field, const std::string& text) {
        // type_text() names no field, so this tap is what picks the one that gets the text.
        engine::Input::instance().tap(field.node());
        frames(1);
        engine::Input::instance().type_text(text);
        frames(1);
    }
    // Returns the form once login() has found no player and the confirm button of the notice has
    // been pressed. The frame and the half second let the dialog and then the form appear before
    // they are read.
    RealNameDialog* open_registration() {
        PlayGuardKit::login(login.listener());
        frames(1);
        EXPECT_NE(dialog(), nullptr);
        EXPECT_EQ(dialog()->dialogType, Type::REAL_NAME_REGISTER);
        tap(dialog()->bt_tip_confirm);  // 开始实名认证
        seconds(0.5);
        return RealNameDialog::Current();
    }
    void submit(RealNameDialog& d, const std::string& name = kName, const std::string& number = kNumber) {
        type_into(*d.et_name, name);
        type_into(*d.et_identify, number);
        tap(d.bt_sumbit);
    }
    // Gives the save file as readable text: Scramble() works on UTF-16, so the bytes are converted
    // to it and back. The searches for absent names and numbers mean something only on the
    // unscrambled text.
    std::string store_text() {
        std::ifstream in(kv::utils::SharedPreferences::SaveFilePath(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return kv::utils::utf16_to_utf8(kv::utils::SharedPreferences::Scramble(kv::utils::utf8_to_utf16(bytes)));
    }
    LoginRecord login;
};

TEST_F(FirstStartTest, RegistrationThenTheMinorsEveningWindowThenTheForcedQuit) {
    start_kit("CN");
    engine::LogCapture log;
    // The server registers a 12-year-old, then confirms the login at 20:50 in China.
    server_->respond([](const nlohmann::json& req) {
        if (req.value("state", "") == "register")
            return FakeProtectionServer::json(
                {{"isok", true}, {"token", kNewToken}, {"accountType", 2}, {"age", 12}, {"saveTimeStamp", kEvening}});
        // kEvening is 20:00 in China, so 50 * 60 = 3000 seconds later is ten minutes before the
        // 21:00 limit.
        return FakeProtectionServer::json(minor_reply(2, 2, kEvening + 50 * 60));
    });

    RealNameDialog* form = open_registration();
    ASSERT_NE(form, nullptr);
    submit(*form);
    // Two exchanges fit in one settle(): an early round delivers the registration reply, which
    // sends the login that a later round completes.
    settle();

    auto requests = server_->requests();
    ASSERT_EQ(requests.size(), 2u);
    // Comparing the whole object also shows that the request holds nothing beyond these four
    // members.
    EXPECT_EQ(requests[0], (nlohmann::json{{"state", "register"}, {"cardNo", kNumber}, {"realName", kName},
                                           {"bundleId", "com.example.room"}}));
    EXPECT_EQ(requests[1].value("state", ""), "login");
    EXPECT_EQ(requests[1].value("token", ""), kNewToken);
    auto said = toasts();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said[0], "实名认证成功，当前帐号为16岁以下未成年用户");

    // The new player is stored; what was typed is not.
    EXPECT_EQ(UserService::getLastestToken(), kNewToken);
    auto record = UserService::getUserData(kNewToken);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->accountType, 2);
    EXPECT_EQ(record->age, 12);
    std::string stored = store_text();
    EXPECT_EQ(stored.find(kName), std::string::npos);
    // The first six digits are searched for, so a number stored only in part would be found too.
    EXPECT_EQ(stored.find("110105"), std::string::npos);

    // The minor's notice; once answered the label may show.
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->dialogType, Type::TIME_LIMIT);
    ASSERT_EQ(login.responses.size(), 1u);
    tap(dialog()->bt_tip_quit);  // 我已了解
    seconds(0.5);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(RealNameDialog::Current(), nullptr);
    EXPECT_TRUE(kv::PlayGuardPlatform::inGameplay);

    // Ten minutes left: the banner text and the count-down label.
    PGKRoot& root = PGKRoot::GetInstance();
    long_seconds(2);
    EXPECT_TRUE(root.m_PopCountTimeTipView->isShowing());
    EXPECT_NE(root.m_PopCountTimeTipView->text().find("10分钟"), std::string::npos);
    ASSERT_TRUE(shown(root.m_LabelCountDown));
    // A little under ten minutes are left here; the label drops the seconds and says 9, while the
    // banner keeps its ten-minute text.
    EXPECT_EQ(root.m_LabelCountDown->text, "距防沉迷下线还剩:9分钟");
    // Another 540 seconds leave less than one minute, where the label turns to seconds and the
    // banner to the strict limit text.
    long_seconds(9 * 60);
    EXPECT_NE(root.m_LabelCountDown->text.find("秒"), std::string::npos);
    EXPECT_NE(root.m_PopCountTimeTipView->text().find(CommonConfig::getInstance().strictLimitMessage),
              std::string::npos);

    // 21:00: the refusal, whose only way out is to quit.
    long_seconds(60);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->dialogType, Type::TIME_LIMIT);
    // The server's login reply said restriction 2, so this 1 is set by the kit itself when the
    // count-down ends.
    EXPECT_EQ(dialog()->restrictType, 1);
    EXPECT_FALSE(shown(dialog()->bt_tip_confirm));
    EXPECT_EQ(CountTimeService::timerStatus, e_TimerStatus::Stop);
    EXPECT_FALSE(shown(root.m_LabelCountDown));
    tap(dialog()->bt_tip_quit);
    EXPECT_EQ(callback_->quits, 1);
    EXPECT_NE(dialog(), nullptr);  // it stays until the game is gone

    // Names, numbers and tokens never reach the log.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find(kName), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("110105"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(kNewToken), std::string::npos) << line.text;
    }
}

// The reply has type 0 with age 30, and the kit works out type 4 from the age. The reply with type
// 0 and age 0 in the next test is refused, since it gives nothing to work from.
TEST_F(FirstStartTest, AnAdultRegisteredIsLetInWithoutANotice) {
    start_kit("CN");
    server_->respond([](const nlohmann::json&) {
        return FakeProtectionServer::json({{"isok", true}, {"token", kNewToken}, {"accountType", 0}, {"age", 30}});
    });
    RealNameDialog* form = open_registration();
    submit(*form);
    settle();
    EXPECT_EQ(server_->requests().size(), 1u);  // an adult needs no login request
    ASSERT_EQ(login.responses.size(), 1u);
    EXPECT_EQ(login.responses[0].accountType, 4);  // the type came from the age
    frames(1);
    // Current() may be null where GetInstance() returns a reference, so it can show that no kit
    // view is left.
    EXPECT_EQ(PGKRoot::Current(), nullptr);
}

TEST_F(FirstStartTest, RefusedRegistrationsKeepTheFormForAnotherTry) {
    start_kit("CN");
    struct Case {
        const char* what;
        nlohmann::json reply;
        const char* toast;
    } cases[] = {
        {"refused with a message", {{"isok", false}, {"msg", "证件号与姓名不符"}}, "证件号与姓名不符"},
        {"refused without one", {{"isok", false}}, "无法完成实名认证，请检查证件号。"},
        {"ok without a token", {{"isok", true}, {"accountType", 2}, {"age", 12}}, "无法完成实名认证，请检查证件号。"},
        {"ok with type 0 and no age",
         {{"isok", true}, {"token", kNewToken}, {"accountType", 0}, {"age", 0}},
         "无法完成实名认证，请检查证件号。"},
        // The server's own success text is not shown for a reply the kit refuses.
        {"ok with a short token and the server's success text",
         {{"isok", true}, {"token", "short"}, {"accountType", 2}, {"age", 12}, {"msg", "认证成功"}},
         "无法完成实名认证，请检查证件号。"},
        {"ok with type 7 and the server's success text",
         {{"isok", true}, {"token", kNewToken}, {"accountType", 7}, {"age", 12}, {"msg", "认证成功"}},
         "无法完成实名认证，请检查证件号。"},
    };
    // Opened once for all cases, so each one also shows that the refusal before it left the form
    // usable.
    RealNameDialog* form = open_registration();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_->respond([&](const nlohmann::json&) { return FakeProtectionServer::json(c.reply); });
        form->et_name->set_text(kName);
        form->et_identify->set_text(kNumber);
        tap(form->bt_sumbit);
        settle();
        EXPECT_EQ(RealNameDialog::Current(), form);
        auto said = toasts();
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back(), c.toast);
        EXPECT_EQ(kv::PlayGuardKit::getCurrentUser(), nullptr);
        seconds(5);  // the toast leaves
    }
    // No refused reply, not even one carrying a full token, may leave a player behind for the next
    // start.
    EXPECT_EQ(UserService::getLastestToken(), "");
}

TEST_F(FirstStartTest, ASecondSubmitWhileTheFirstIsUnderWayIsIgnored) {
    start_kit("CN");
    // A stalled answer keeps the first request under way while the others are tried.
    server_->respond([](const nlohmann::json&) { return FakeProtectionServer::Reply{200, "", true}; });
    RealNameDialog* form = open_registration();
    form->et_name->set_text(kName);
    form->et_identify->set_text(kNumber);
    tap(form->bt_sumbit);
    // Called directly as well, so the guard is shown to sit in onSubmit() itself and not only in
    // the button.
    form->onSubmit(kName, kNumber);
    tap(form->bt_sumbit);
    EXPECT_TRUE(server_->wait_for_requests(1, std::chrono::seconds(5)));
    EXPECT_EQ(engine::HttpClient::instance().pending_count(), 1u);
    EXPECT_TRUE(shown(form->m_waitLayer));

    // Past its time-out the form is free again, with the network hint.
    seconds(3);
    settle();
    EXPECT_FALSE(form->submitting());
    EXPECT_FALSE(shown(form->m_waitLayer));
    EXPECT_EQ(toasts().back(), "无法完成实名认证，请确认网络情况并稍后重试。");
}

TEST_F(FirstStartTest, TheFieldsAreClearedWhenTheFormGoes) {
    start_kit("CN");
    RealNameDialog* form = open_registration();
    // Weak handles do not keep the fields alive, so they are read straight after the tap, with no
    // further wait.
    engine::Weak<engine::InputField> name = form->et_name, number = form->et_identify;
    name->set_text(kName);
    number->set_text(kNumber);
    tap(form->bt_back);
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(number->text(), "");
}

// The region decides before anything is sent: here the player is answered as an adult, type 4 and
// age 18.
TEST_F(FirstStartTest, OutsideChinaNoRequestAndNoDialog) {
    start_kit("JP");
    PlayGuardKit::login(login.listener());
    settle();
    EXPECT_TRUE(server_->requests().empty());
    ASSERT_EQ(login.responses.size(), 1u);
    EXPECT_EQ(login.responses[0].accountType, 4);
    EXPECT_EQ(login.responses[0].age, 18);
    EXPECT_EQ(dialog(), nullptr);
}

}  // namespace
}  // namespace kit_tests
