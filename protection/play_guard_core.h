/*
 * Declares the one shared object that holds the kit's login and payment state. The facade forwards
 * its login, payment and foreign-mode calls to it through getInstance, and the count-down code
 * reads the player from it. The private handlers take a server reply together with the listener of
 * the caller who asked. Reset has to be followed by a new init before the kit counts as started.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "protection/entity/srv_listeners.h"
#include "protection/entity/user_data.h"

namespace com::tavrin::kvguard {

class IPlayGuardCallback;

// The kit's state: who the player is, the game's callback, foreign mode and
// the last server time; and the login rules.
class PlayGuardCore {
public:
    using LoginListener = std::shared_ptr<entity::ISrvLoginListener>;

    static PlayGuardCore& getInstance();
    // A new run: no player, no callback, not initialised.
    static void Reset();

    void init(std::shared_ptr<IPlayGuardCallback> protectCallBack);
    bool isChineseUser();
    void setForeign(bool foreign);
    void login(LoginListener loginListener);
    void firstRegister(LoginListener loginListener);
    void logout();
    void handleExit();
    void handleMessage(int type, const std::string& msg);
    void resetUserInfo(const std::string& userToken, int accountType, int age);
    void setUser(const std::string& userToken, int userType);
    void saveUserInfo();
    void syncServerTime(int64_t srvTime);
    int64_t getServerTime();
    void showLoginMessage(int accountType, int age, int restrictType);
    void startCountDown(int rescrictType);
    void checkPayLimit(int32_t num, std::shared_ptr<entity::ISrvCheckPayListener> listener);
    // Null while no player is set, so callers test the result first. The pointer aims into the
    // optional below; fetch it again after any call that may clear the player instead of storing
    // it.
    entity::UserData* getCurrentUser() { return currentUser ? &*currentUser : nullptr; }
    const std::string& getBundleID() const;
    // Swaps the callback alone; inited and the current player stay as they are.
    void setPlayGuardCallback(std::shared_ptr<IPlayGuardCallback> callback) { protectCallBack = std::move(callback); }
    bool isInited() const { return inited; }
    bool isForeignMode() const { return isForeign; }

    // The token the kit answers with in foreign mode.
    static constexpr const char* kForeignToken = "3f9a0c27e4b1d8a65c0e7f2b9d41a6e3";

private:
    void onLoginReply(const entity::LoginResponseData& reply, const LoginListener& loginListener);
    void showLoginRetry(const std::string& text, const LoginListener& loginListener);
    void showPayLimit(const entity::PayLimitResponseData& reply,
                      const std::shared_ptr<entity::ISrvCheckPayListener>& listener);

    // Empty means that no player is set, which getCurrentUser reports as null.
    std::optional<entity::UserData> currentUser;
    std::shared_ptr<IPlayGuardCallback> protectCallBack;
    bool inited = false;
    bool isForeign = false;
    int64_t m_SrvTime = 0;
};

}  // namespace com::tavrin::kvguard
