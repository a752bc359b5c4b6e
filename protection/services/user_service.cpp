/*
 * Keeps players in SharedPreferences: the current token under one fixed key, each record as JSON
 * under a prefix plus the player's token. getUserData therefore needs that token as its userId.
 */
#include "protection/services/user_service.h"

#include "protection/utils/java_date.h"
#include "protection/utils/shared_preferences.h"

namespace com::tavrin::kvguard::services {

using utils::SharedPreferences;

std::string UserService::getLastestToken() { return SharedPreferences::GetString(kTokenKey, "").value_or(""); }

bool UserService::validateToken(const std::string& token) { return token.size() == 32; }

std::optional<entity::UserData> UserService::getUserData(const std::string& userId) {
    if (userId.empty()) return std::nullopt;
    std::optional<std::string> text = SharedPreferences::GetString(kUserKeyPrefix + userId, std::nullopt);
    if (!text || text->empty()) return std::nullopt;
    return entity::UserData::getUserFromJson(*text);
}

void UserService::setCurrentToken(const std::string& token) { SharedPreferences::SetString(kTokenKey, token); }

void UserService::saveUser(entity::UserData* user) {
    if (!user || user->token.empty()) return;
    // Stamped before the JSON is made, so the stored record carries the time. The caller's object
    // keeps the stamp even when toJsonString gives nothing.
    user->saveTimeStamp = java::util::JavaDate::GetJavaTimeStampMilliSeconds(java::util::JavaDate::Now());
    if (auto text = user->toJsonString()) SharedPreferences::SetString(kUserKeyPrefix + user->token, *text);
}

// Empties the whole store, the current token and unrelated keys included.
void UserService::clearLocalUsers() { SharedPreferences::DeleteAll(); }

// Each limit opens the next group: 7 gives 1, 8 gives 2, 16 gives 3, 18 gives 4.
int UserService::getUserTypeByAge(int age) {
    if (age == 0) return 0;
    if (age < 8) return 1;
    if (age < 16) return 2;
    if (age < 18) return 3;
    return 4;
}

}  // namespace com::tavrin::kvguard::services
