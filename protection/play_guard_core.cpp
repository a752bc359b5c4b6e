/*
 * Runs the player's session: login, registration, logout, the start of the evening count-down and
 * the payment check. A login either ends locally (foreign or adult player), asks the server, or
 * opens the registration dialog; a server reply passes through onLoginReply, which stores the
 * player, takes over the server time, shows the notice and starts the count-down in that order.
 * The singleton's current user, foreign flag and server time are shared by these steps. Dialog
 * buttons and server callbacks return through getInstance(), and the retry and registration
 * dialogs lead back into login with the same listener.
 */
#include "protection/play_guard_core.h"

#include "engine/core/log.h"
#include "engine/platform/platform_identity.h"
#include "protection/common_config.h"
#include "protection/play_guard_kit.h"
#include "protection/play_guard_platform.h"
#include "protection/region_dection.h"
#include "protection/services/count_time_service.h"
#include "protection/services/http_service.h"
#include "protection/services/user_service.h"
#include "protection/utils/java_date.h"
#include "protection/view/limit_tip_dialog.h"
#include "protection/view/pgk_root.h"

namespace com::tavrin::kvguard {

using entity::LoginResponseData;
using entity::UserData;
using services::CountTimeService;
using services::HttpService;
using services::UserService;
using view::LimitTipDialog;
using view::PGKRoot;
using DialogType = view::LimitTipDialog::e_DialogType;

namespace {
// Account types run from 0 (unknown) to 4 (adult); 1 to 3 are the minors' types.
bool valid_type(int type) { return type >= 0 && type <= 4; }

std::shared_ptr<LimitTipDialog::IOnLimitDialogListener> on_buttons(std::function<void()> positive,
                                                                     std::function<void()> negative) {
    return std::make_shared<LimitTipDialog::OnLimitDialogListener>(std::move(positive), std::move(negative));
}

// Feeds the message map that comes with a login request into CommonConfig, so dialogs built
// afterwards read their texts from the updated configuration.
std::shared_ptr<entity::ISrvMessageListener> to_config() {
    return std::make_shared<view::SrvMessageListener>(
        [](const entity::MessageMap& map) { CommonConfig::getInstance().updateFromMaps(&map); });
}
}  // namespace

PlayGuardCore& PlayGuardCore::getInstance() {
    static PlayGuardCore INSTANCE;
    return INSTANCE;
}

// Assigns a fresh core over the static one, so references from getInstance() stay valid. The old
// player is dropped without the save that logout makes.
void PlayGuardCore::Reset() { getInstance() = PlayGuardCore(); }

const std::string& PlayGuardCore::getBundleID() const { return CommonConfig::bundleId; }

// The callback is stored before the region is asked for, since that question can raise an error.
// Outside China the core switches to foreign mode here, which later lets login and payment checks
// pass without a server request.
void PlayGuardCore::init(std::shared_ptr<IPlayGuardCallback> callback) {
    engine::log("[PlayGuardKit]PlayGuardCore initialized");
    protectCallBack = std::move(callback);
    inited = true;
    if (!isChineseUser()) setForeign(true);
}

bool PlayGuardCore::isChineseUser() {
    // In the editor the answer is fixed and the region plug-in is not called.
    if (engine::platform::is_editor()) return true;
    return RegionDection::GetCurrentLocale() == "CN";
}

// Turning foreign mode on ends a running count-down; turning it off does not start one again, as
// that happens only after a server login.
void PlayGuardCore::setForeign(bool foreign) {
    isForeign = foreign;
    if (foreign) CountTimeService::stop();
}

// Can be entered again at any time, from the game or from a dialog button, so it first clears what
// an earlier session left: refusal, dialog, tip, count-down and player. The listener may be null;
// where there is one, it is answered on the foreign and adult paths at once and otherwise after a
// good server reply.
void PlayGuardCore::login(LoginListener loginListener) {
    std::string token = UserService::getLastestToken();
    LimitTipDialog::liftRefusal();
    LimitTipDialog::forceClose();
    PlayGuardPlatform::dismissCountTimePopSimple();
    CountTimeService::stop();
    // Logging out saves a non-foreign player, so this has to come before the stored record is read
    // below.
    if (currentUser) logout();

    // A foreign player gets a ready-made adult reply (type 4, age 18, no restriction). No record
    // is read or written and no player is made current.
    if (isForeign) {
        engine::log_routine_warning("PlayGuardCore:海外用户跳过登录流程");
        PGKRoot::GetInstance().showProgressLayer(false);
        if (loginListener) loginListener->onResponse(LoginResponseData(kForeignToken, true, 4, 18, 0));
        return;
    }

    // A record counts only if both the stored token and the token inside it are valid and its type
    // is not 0. Otherwise the player goes to registration.
    std::optional<UserData> record = UserService::validateToken(token) ? UserService::getUserData(token) : std::nullopt;
    if (record && UserService::validateToken(record->token) && record->accountType != 0) {
        // A stored adult is accepted without a server request. The stored age is kept in the
        // record, while the listener is told 18.
        if (record->accountType >= 4) {
            PGKRoot::GetInstance().showProgressLayer(false);
            resetUserInfo(record->token, 4, record->age);
            CountTimeService::stop();
            if (loginListener) loginListener->onResponse(LoginResponseData(record->token, true, 4, 18, 0));
            PGKRoot::ByeBye();
            return;
        }
        // The progress layer stays up while the request runs; both the reply and the failure
        // callback take it down.
        PGKRoot::GetInstance().showProgressLayer(true);
        auto replies = std::make_shared<view::SrvLoginListener>(
            [loginListener](const LoginResponseData& reply) { getInstance().onLoginReply(reply, loginListener); },
            [loginListener](const std::string&) {
                PGKRoot::GetInstance().showProgressLayer(false);
                getInstance().showLoginRetry("无法连接至账户服务器", loginListener);
            });
        HttpService::postHttpLogin(record->token, CommonConfig::bundleId, replies, to_config());
        return;
    }
    firstRegister(loginListener);
}

// The positive button runs the whole login again with the same listener, the negative one asks the
// game to quit.
void PlayGuardCore::showLoginRetry(const std::string& text, const LoginListener& loginListener) {
    LimitTipDialog::showLimitTipDialog(DialogType::LOGIN_RETRY, 1, "温馨提示", text,
                                       on_buttons([loginListener] { getInstance().login(loginListener); },
                                                  [] { getInstance().handleExit(); }));
}

// Handles the server's answer to a login. The listener hears only of success; a refused or
// unusable reply leads to the retry dialog, which carries the listener into the next attempt.
void PlayGuardCore::onLoginReply(const LoginResponseData& reply, const LoginListener& loginListener) {
    PGKRoot::GetInstance().showProgressLayer(false);
    if (!reply.isok) {
        engine::log_warning("PlayGuardCore:不能验证实名信息");
        showLoginRetry("无法验证实名信息", loginListener);
        return;
    }
    engine::log_warning("PlayGuardCore:尝试登陆");
    // A type the kit does not know cannot be logged in; asking again would
    // repeat the same request for as long as the server answers so.
    if (!UserService::validateToken(reply.token) || !valid_type(reply.accountType)) {
        engine::log_error("PlayGuardKit用户类型非法");
        showLoginRetry("无法验证实名信息", loginListener);
        return;
    }
    resetUserInfo(reply.token, reply.accountType, reply.age);
    // Must precede startCountDown, which counts from the stored server time.
    syncServerTime(reply.srvTime);
    saveUserInfo();
    if (!currentUser) {
        showLoginRetry("无法验证实名信息", loginListener);
        return;
    }
    UserService::setCurrentToken(reply.token);
    LimitTipDialog::forceClose();
    // The notice and the count-down both follow the reply's restriction: with 1 the denial text is
    // shown and no count-down starts, with 2 a player of type 0 to 3 gets the login text for that
    // type and the count-down.
    showLoginMessage(reply.accountType, reply.age, reply.restrictType);
    startCountDown(reply.restrictType);
    if (loginListener) loginListener->onResponse(reply);
}

// Opens the registration dialog with no player current. Its positive button stores a player who
// has been set in the meantime and then calls login, which reads the latest token afresh.
void PlayGuardCore::firstRegister(LoginListener loginListener) {
    PGKRoot::GetInstance().showProgressLayer(false);
    if (currentUser) logout();
    engine::log_warning("PlayGuardCore:注册实名认证");
    LimitTipDialog::forceClose();
    auto& config = CommonConfig::getInstance();
    LimitTipDialog::showLimitTipDialog(DialogType::REAL_NAME_REGISTER, 1, config.mentionTitle2,
                                       config.unidentifyMessage,
                                       on_buttons(
                                           [loginListener] {
                                               auto& core = getInstance();
                                               if (core.currentUser) {
                                                   UserService::setCurrentToken(core.currentUser->token);
                                                   core.saveUserInfo();
                                               }
                                               core.login(loginListener);
                                           },
                                           [] { getInstance().handleExit(); }));
}

// Does nothing before init. The player is saved before being cleared, except in foreign mode,
// where nothing is written.
void PlayGuardCore::logout() {
    if (!inited) return;
    CountTimeService::stop();
    if (!isForeign && currentUser) {
        UserService::setCurrentToken(currentUser->token);
        UserService::saveUser(&*currentUser);
    }
    currentUser.reset();
}

// The core does not end the process itself; it only passes the wish to the game's callback, and
// without a callback nothing happens.
void PlayGuardCore::handleExit() {
    if (protectCallBack) protectCallBack->onQuitGameProcess();
}

void PlayGuardCore::handleMessage(int type, const std::string& msg) {
    // Only the login success code is passed on to the game; other codes are dropped here.
    if (type == PlayGuardKit::CALLBACK_CODE_LOGIN_SUCCESS && protectCallBack)
        protectCallBack->onPlayGuardResult(type, msg);
}

// A bad token or type clears the current player. With a player present only the type changes;
// without one, the stored record for the token is loaded, or a new one made if there is none.
void PlayGuardCore::setUser(const std::string& userToken, int userType) {
    if (!UserService::validateToken(userToken) || !valid_type(userType)) {
        engine::log_error("PlayGuardKit用户类型非法");
        currentUser.reset();
        return;
    }
    if (!currentUser) currentUser = UserService::getUserData(userToken).value_or(UserData(userToken));
    currentUser->accountType = userType;
}

void PlayGuardCore::resetUserInfo(const std::string& userToken, int accountType, int age) {
    // The same checks as setUser on both paths: no player with a bad token
    // or type is ever made current or stored.
    if (currentUser && UserService::validateToken(userToken) && valid_type(accountType)) {
        currentUser->age = age;
        currentUser->token = userToken;
        currentUser->accountType = accountType;
    } else {
        setUser(userToken, accountType);
        if (currentUser) currentUser->age = age;
    }
    // After a rejected token or type there is no current player, so this writes nothing.
    saveUserInfo();
}

void PlayGuardCore::saveUserInfo() {
    if (!currentUser) return;
    UserService::setCurrentToken(currentUser->token);
    UserService::saveUser(&*currentUser);
}

// The time is kept in seconds. A missing server time (0 or less) is replaced by the device clock,
// whose milliseconds are divided by 1000: 1700000000000 becomes 1700000000.
void PlayGuardCore::syncServerTime(int64_t srvTime) {
    m_SrvTime = srvTime > 0 ? srvTime
                            : java::util::JavaDate::GetJavaTimeStampMilliSeconds(java::util::JavaDate::Now()) / 1000;
}

// Returns the stored moment as it is, not advanced by the time passed since; the device clock
// fills it only when nothing has been stored.
int64_t PlayGuardCore::getServerTime() {
    if (m_SrvTime <= 0)
        m_SrvTime = java::util::JavaDate::GetJavaTimeStampMilliSeconds(java::util::JavaDate::Now()) / 1000;
    return m_SrvTime;
}

// Adults get no notice. Type 0 is shown the registration text, types 1 to 3 the time-limit text,
// and either button then sets inGameplay, which lets the count-down label appear.
void PlayGuardCore::showLoginMessage(int accountType, int, int restrictType) {
    if (accountType >= 4) return;
    auto& config = CommonConfig::getInstance();
    auto inGameplay = [] { PlayGuardPlatform::inGameplay = true; };
    if (accountType <= 0) {
        LimitTipDialog::showLimitTipDialog(DialogType::REAL_NAME_REGISTER, restrictType, config.mentionTitle2,
                                           config.unidentifyMessage, on_buttons(inGameplay, inGameplay));
        return;
    }
    std::string text = restrictType == 1 ? config.denyLoginMessage : config.mentionMessage + config.strictLoginMessage;
    LimitTipDialog::showLimitTipDialog(DialogType::TIME_LIMIT, restrictType, config.mentionTitle2, text,
                                       on_buttons(inGameplay, inGameplay));
}

void PlayGuardCore::startCountDown(int rescrictType) {
    if (rescrictType == 2 && currentUser && currentUser->accountType <= 3) CountTimeService::start(getServerTime());
}

// Foreign and adult players are answered at once with restriction 0. Without a current player the
// check fails locally, because the request needs that player's token.
void PlayGuardCore::checkPayLimit(int32_t num, std::shared_ptr<entity::ISrvCheckPayListener> listener) {
    if (isForeign || (currentUser && currentUser->accountType == 4)) {
        if (listener) listener->onResponse(entity::PayLimitResponseData(0));
        return;
    }
    if (!currentUser) {
        if (listener) {
            const char* text = "账户信息查询失败， 无法进行支付";
            listener->onFail(text);
            PGKRoot::showToast(text);
        }
        return;
    }
    // A reply still has to pass showPayLimit, which may ask the player first; a failed request
    // goes straight to the listener.
    auto replies = std::make_shared<entity::SrvCheckPayListener>(
        [listener](const entity::PayLimitResponseData& reply) { getInstance().showPayLimit(reply, listener); },
        [listener](const std::string& msg) {
            if (listener) listener->onFail(msg);
        });
    HttpService::postCheckPayment(currentUser->token, num, CommonConfig::bundleId, replies);
}

void PlayGuardCore::showPayLimit(const entity::PayLimitResponseData& reply,
                                 const std::shared_ptr<entity::ISrvCheckPayListener>& listener) {
    int r = reply.restrictType;
    if (r == 0) {
        if (listener) listener->onResponse(reply);
        return;
    }
    if (r < 1 || r > 3) return;
    auto& config = CommonConfig::getInstance();
    // The player may be gone by the time the reply comes: then an adult's
    // notice is shown, the strictest the kit can be without an age.
    int age = currentUser ? currentUser->age : 18;
    // Restrictions 1 and 2 block the payment whichever button is pressed; r = 2 reaches the
    // listener as "restrictType:2".
    auto refuse = [listener, r] {
        if (listener) listener->onFail("restrictType:" + std::to_string(r));
    };
    LimitTipDialog::forceClose();
    // Restriction 3 only informs: both buttons let the payment go on, and the listener gets a
    // response with 3 once one is pressed.
    if (r == 3) {
        auto go = [listener] {
            if (listener) listener->onResponse(entity::PayLimitResponseData(3));
        };
        LimitTipDialog::showLimitTipDialog(DialogType::DEFAULT, 2, config.mentionTitle2,
                                           config.mentionMessage + "\n" + config.payLimitDay8 + "\n" +
                                               config.payLimitDay15 + "\n" + config.payLimitDay17,
                                           on_buttons(go, go));
        return;
    }
    std::string title = age >= 18 ? config.mentionTitle : config.mentionTitle2;
    std::string text;
    // Minors' texts are split at 8 and 16. Age 12 gets payLimitDay15 for restriction 1 and
    // payLimitMonth15 for 2; age 7 gets payLimitDay8 in both cases.
    if (age >= 18) text = "当前游戏暂时无法充值。";
    else if (r == 1)
        text = config.mentionMessage + "\n" +
               (age < 8 ? config.payLimitDay8 : age < 16 ? config.payLimitDay15 : config.payLimitDay17);
    else
        text = age < 8 ? config.payLimitDay8 : age < 16 ? config.payLimitMonth15 : config.payLimitMonth17;
    LimitTipDialog::showLimitTipDialog(DialogType::PAYMENT_LIMIT, 1, title, text, on_buttons(refuse, refuse));
}

}  // namespace com::tavrin::kvguard
