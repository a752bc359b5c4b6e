#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "protection/entity/srv_listeners.h"
#include "protection/entity/user_data.h"

namespace com::tavrin::kvguard {

// What the game implements to hear from the kit.
class IPlayGuardCallback {
public:
    virtual ~IPlayGuardCallback() = default;
    virtual void onPlayGuardResult(int resultCode, const std::string& msg) = 0;
    virtual void onQuitGameProcess() = 0;
};

// The kit's facade: started once by the game, then asked to log the player in.
class PlayGuardKit {
public:
    using IPlayGuardCallback = kvguard::IPlayGuardCallback;

    static constexpr int USER_TYPE_UNKNOWN = 0;
    static constexpr int USER_TYPE_CHILD = 1;
    static constexpr int USER_TYPE_TEEN = 2;
    static constexpr int USER_TYPE_YOUNG = 3;
    static constexpr int USER_TYPE_ADULT = 4;
    static constexpr int USER_RESTRICT_TYPE_NO_LIMIT = 0;
    static constexpr int USER_RESTRICT_TYPE_DENY = 1;
    static constexpr int USER_RESTRICT_TYPE_LIMIT = 2;
    static constexpr int PAYMENT_RESTRICT_TYPE_NO_LIMIT = 0;
    static constexpr int PAYMENT_RESTRICT_TYPE_SINGLE = 1;
    static constexpr int PAYMENT_RESTRICT_TYPE_MONTH = 2;
    static constexpr int PAYMENT_RESTRICT_TYPE_LIMIT = 3;
    static constexpr int CALLBACK_CODE_LOGIN_SUCCESS = 500;
    static constexpr int CALLBACK_CODE_SWITCH_ACCOUNT = 1000;
    static constexpr int CALLBACK_CODE_TIME_LIMIT = 1030;
    static constexpr int CALLBACK_CODE_USER_TYPE_CHANGED = 1500;
    static constexpr int CALLBACK_CODE_PGK_WINDOW_SHOWN = 2000;
    static constexpr int CALLBACK_CODE_PGK_WINDOW_DISMISS = 2500;
    static constexpr const char* DEBUG_LOG_TAG = "PlayGuardKit";

    static inline bool isinitialized = false;

    // Raises the region plug-in's error when it cannot be called; the kit
    // then stays uninitialised.
    static void init(const std::string& bundleId, std::shared_ptr<IPlayGuardCallback> protectCallBack);
    static void login(std::shared_ptr<entity::ISrvLoginListener> loginListener);
    static void checkPayLimit(int32_t num, std::shared_ptr<entity::ISrvCheckPayListener> listener);
    static void setForeign(bool isForeign);
    static entity::UserData* getCurrentUser();
    static void DeleteData();
    static void onResume();
    static void onPause();

    // Forgets the whole kit's state (a new run): core, count-down, texts,
    // settings, the cached store.
    static void Reset();
};

}  // namespace com::tavrin::kvguard
