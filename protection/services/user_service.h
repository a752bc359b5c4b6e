#pragma once
#include <optional>
#include <string>

#include "protection/entity/user_data.h"

namespace com::tavrin::kvguard::services {

// The players the kit knows: "pgk.userToken" (the last current player's
// token) and "pgk.user." + token (a player's record) in the save store.
class UserService {
public:
    static constexpr const char* kTokenKey = "pgk.userToken";
    static constexpr const char* kUserKeyPrefix = "pgk.user.";

    static std::string getLastestToken();
    static bool validateToken(const std::string& token);
    static std::optional<entity::UserData> getUserData(const std::string& userId);
    static void setCurrentToken(const std::string& token);
    static void saveUser(entity::UserData* user);
    static void clearLocalUsers();
    static int getUserTypeByAge(int age);
};

}  // namespace com::tavrin::kvguard::services
