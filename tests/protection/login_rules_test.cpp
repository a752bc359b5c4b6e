/*
 * Checks the decisions the kit makes without asking a server: which stored records let a player
 * in, which lead to registration, and what region, editor and player bookkeeping change about
 * that. A login test starts the kit, writes records straight into SharedPreferences, calls
 * PlayGuardKit::login and reads the LoginRecord, the dialog and the current user. The kit keeps
 * its state behind static calls, so tests that log in several times reset it or delete the stored
 * data between rounds.
 */
#include "engine/core/log.h"
#include "protection/common_config.h"
#include "protection/services/user_service.h"
#include "protection/utils/shared_preferences.h"
#include "tests/protection/kit_fixture.h"

namespace kit_tests {
namespace {

using kv::PlayGuardCore;
using kv::PlayGuardKit;
using kv::services::UserService;
using kv::utils::SharedPreferences;
using kv::view::LimitTipDialog;
using kv::view::PGKRoot;

constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

class LoginRulesTest : public KitTest {
public:
    // Goes round the core's own bookkeeping, which refuses types such as 9, so that tests can put
    // unusable records in place.
    void store_player(const std::string& token, int type, int age) {
        SharedPreferences::SetString("pgk.userToken", token);
        kv::entity::UserData user(token);
        user.accountType = type;
        user.age = age;
        SharedPreferences::SetString("pgk.user." + token, *user.toJsonString());
    }
    bool registration_shown() {
        return dialog() && dialog()->dialogType == LimitTipDialog::e_DialogType::REAL_NAME_REGISTER;
    }

protected:
    LoginRecord login;
};

TEST_F(LoginRulesTest, OutsideChinaEveryoneIsAnAdultWithoutARequest) {
    // The match is exact: lower-case cn and an empty region count as outside China too.
    for (const char* region : {"US", "cn", ""}) {
        SCOPED_TRACE(region);
        // Starting again without a reset would not ask for the region a second time.
        PlayGuardKit::Reset();
        login = {};
        start_kit(region);
        store_player(kToken, 2, 12);  // even a stored minor
        PlayGuardKit::login(login.listener());
        frames(2);
        ASSERT_EQ(login.responses.size(), 1u);
        // The answer carries the foreign token rather than the stored one, and type 4 and age 18
        // instead of the stored 2 and 12.
        EXPECT_EQ(login.responses[0].token, PlayGuardCore::kForeignToken);
        EXPECT_TRUE(login.responses[0].isok);
        EXPECT_EQ(login.responses[0].accountType, 4);
        EXPECT_EQ(login.responses[0].age, 18);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(PlayGuardKit::getCurrentUser(), nullptr);
    }
}

TEST_F(LoginRulesTest, AStoredAdultIsLetInFromStorageAsEighteen) {
    start_kit();
    // The toast makes the canvas exist before the login, so that its absence at the end shows it
    // was removed.
    PGKRoot::showToast("画布上的提示");
    store_player(kToken, 4, 30);
    PlayGuardKit::login(login.listener());
    // No frame has run yet: a stored adult is answered within the login call.
    ASSERT_EQ(login.responses.size(), 1u);
    EXPECT_EQ(login.responses[0].token, kToken);
    EXPECT_EQ(login.responses[0].age, 18);
    EXPECT_EQ(login.responses[0].accountType, 4);
    ASSERT_NE(PlayGuardKit::getCurrentUser(), nullptr);
    // The game is told 18, while the player held by the kit keeps the stored age of 30.
    EXPECT_EQ(PlayGuardKit::getCurrentUser()->age, 30);
    frames(1);
    EXPECT_EQ(PGKRoot::Current(), nullptr);  // the canvas is gone
    EXPECT_EQ(eng().tree().find("PGKCanvas"), nullptr);
}

TEST_F(LoginRulesTest, NoUsableRecordLeadsToRegistration) {
    // Each row breaks a different condition. The 31 characters are one short of kToken's 32, types
    // 0 and 7 lie outside 1 to 4, and the last row has a valid type and age but names no token.
    struct Case {
        const char* what;
        std::function<void(LoginRulesTest&)> arrange;
    } cases[] = {
        {"nothing stored", [](LoginRulesTest&) {}},
        {"a token of 31 characters", [](LoginRulesTest& t) { t.store_player(std::string(31, 'a'), 4, 30); }},
        {"a record of type 0", [](LoginRulesTest& t) { t.store_player(kToken, 0, 0); }},
        {"a record of type 7", [](LoginRulesTest& t) { t.store_player(kToken, 7, 30); }},
        {"a record that is not JSON",
         [](LoginRulesTest&) {
             SharedPreferences::SetString("pgk.userToken", kToken);
             SharedPreferences::SetString(std::string("pgk.user.") + kToken, "{broken");
         }},
        {"a record without its token",
         [](LoginRulesTest&) {
             SharedPreferences::SetString("pgk.userToken", kToken);
             SharedPreferences::SetString(std::string("pgk.user.") + kToken, R"({"accountType": 4, "age": 30})");
         }},
    };
    start_kit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the row before stored, so that each arrangement stands alone.
        PlayGuardKit::DeleteData();
        c.arrange(*this);
        PlayGuardKit::login(login.listener());
        frames(1);
        EXPECT_TRUE(registration_shown());
        EXPECT_TRUE(login.responses.empty());
        EXPECT_EQ(PlayGuardKit::getCurrentUser(), nullptr);
    }
}

TEST_F(LoginRulesTest, TheRegistrationDialogsQuitAsksTheGameToQuit) {
    start_kit();
    PlayGuardKit::login(login.listener());
    ASSERT_TRUE(registration_shown());
    EXPECT_EQ(dialog()->title, "健康游戏提示");
    // The button asks the game to quit but leaves the dialog up, so registration is still demanded
    // if the game carries on.
    tap(dialog()->bt_tip_quit);
    EXPECT_EQ(callback_->quits, 1);
    EXPECT_TRUE(registration_shown());
}

TEST_F(LoginRulesTest, StartingTwiceOnlyChangesTheIdentifier) {
    start_kit();
    auto other = std::make_shared<GameCallback>();
    // A second init changes the bundle identifier only: quit requests still go to the first
    // callback, and the region is not asked for again.
    PlayGuardKit::init("com.example.other", other);
    EXPECT_EQ(kv::CommonConfig::bundleId, "com.example.other");
    PlayGuardCore::getInstance().handleExit();
    EXPECT_EQ(callback_->quits, 1);
    EXPECT_EQ(other->quits, 0);
    EXPECT_EQ(region_->calls, 1);
}

TEST_F(LoginRulesTest, WithoutACallbackQuitRequestsAreDropped) {
    engine::LogCapture log;
    region_->region = "CN";
    PlayGuardKit::init("com.example.room", nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "[PlayGuardKit]PlayGuardKit init fail, protectCallBack null"));
    // The missing callback is warned about, yet the kit counts as initialised, so a later quit
    // request has to cope with the null.
    EXPECT_TRUE(PlayGuardKit::isinitialized);
    PlayGuardCore::getInstance().handleExit();  // nothing to call
}

TEST_F(LoginRulesTest, AMissingRegionPlugInLeavesTheKitUninitialised) {
    // With its class unregistered the region call throws; the exception reaches the caller of init
    // and the initialised flag stays false.
    engine::android::AndroidRuntime::instance().unregister_class(region_->class_name());
    EXPECT_THROW(PlayGuardKit::init("com.example.room", callback_), engine::android::AndroidJavaException);
    EXPECT_FALSE(PlayGuardKit::isinitialized);
    EXPECT_FALSE(PlayGuardCore::getInstance().isForeignMode());
}

TEST_F(LoginRulesTest, InTheEditorThePlayerCountsAsChinese) {
    engine::platform::ScopedRuntimePlatform editor(engine::platform::RuntimePlatform::Editor);
    // US would mean foreign mode on a device. The editor skips the region plug-in altogether,
    // hence zero calls.
    start_kit("US");
    EXPECT_FALSE(PlayGuardCore::getInstance().isForeignMode());
    EXPECT_EQ(region_->calls, 0);
}

TEST_F(LoginRulesTest, PlayerBookkeepingRefusesBadTokensAndTypes) {
    start_kit();
    auto& core = PlayGuardCore::getInstance();
    engine::LogCapture log;
    // Three calls: a token that is too short, a valid player, then the same token with type 9. A
    // refused call also clears the current player, so the third leaves none although the second
    // had set one.
    core.resetUserInfo("short", 2, 12);
    EXPECT_EQ(core.getCurrentUser(), nullptr);
    core.resetUserInfo(kToken, 2, 12);
    ASSERT_NE(core.getCurrentUser(), nullptr);
    core.resetUserInfo(kToken, 9, 12);  // the same checks with a current player
    EXPECT_EQ(core.getCurrentUser(), nullptr);
    // Counted over all three calls, of which two are refused.
    EXPECT_EQ(log.count("PlayGuardKit用户类型非法"), 2u);
    // What was stored is the valid player only.
    auto stored = UserService::getUserData(kToken);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->accountType, 2);
    EXPECT_EQ(stored->age, 12);
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(kToken), std::string::npos) << line.text;
}

TEST_F(LoginRulesTest, DeleteDataEmptiesTheStoreButTheNextLogoutWritesThePlayerBack) {
    start_kit();
    auto& core = PlayGuardCore::getInstance();
    core.resetUserInfo(kToken, 2, 12);
    PlayGuardKit::DeleteData();
    EXPECT_TRUE(SharedPreferences::Keys().empty());
    // DeleteData leaves the player held in memory alone, and logout saves that player, so both the
    // token and the record return to the store.
    core.logout();
    EXPECT_EQ(UserService::getLastestToken(), kToken);
    EXPECT_TRUE(UserService::getUserData(kToken).has_value());
}

TEST_F(LoginRulesTest, AgesMapToTypes) {
    // Zero gives type 0, while a negative age falls in with the youngest. The types change at 8,
    // 16 and 18, and each limit is tried from both sides.
    struct Case {
        int age, type;
    } cases[] = {{0, 0}, {-3, 1}, {7, 1}, {8, 2}, {15, 2}, {16, 3}, {17, 3}, {18, 4}, {60, 4}};
    for (auto c : cases) EXPECT_EQ(UserService::getUserTypeByAge(c.age), c.type) << c.age;
}

TEST_F(LoginRulesTest, SpendingAnswersAtOnceForForeignAndAdultPlayersAndRefusesWithoutOne) {
    start_kit();
    std::vector<std::string> log;
    auto listener = std::make_shared<kv::entity::SrvCheckPayListener>(
        [&](const kv::entity::PayLimitResponseData& r) { log.push_back("ok " + std::to_string(r.restrictType)); },
        [&](const std::string& m) { log.push_back("fail " + m); });
    // No player is logged in, so the listener gets a failure and the same text appears as a toast.
    PlayGuardKit::checkPayLimit(100, listener);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"fail 账户信息查询失败， 无法进行支付"}));
    EXPECT_EQ(toasts(), (std::vector<std::string>{"账户信息查询失败， 无法进行支付"}));

    PlayGuardCore::getInstance().resetUserInfo(kToken, 4, 30);
    PlayGuardKit::checkPayLimit(100, listener);
    // With foreign mode on and the player logged out, the third answer can only come from the
    // foreign rule. No frame runs between these calls and the checks, so both answers have to be
    // immediate.
    PlayGuardKit::setForeign(true);
    PlayGuardCore::getInstance().logout();
    PlayGuardKit::checkPayLimit(100, listener);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "ok 0");
    EXPECT_EQ(log[2], "ok 0");
}

}  // namespace
}  // namespace kit_tests
