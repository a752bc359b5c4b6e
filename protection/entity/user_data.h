#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace com::tavrin::kvguard::entity {

// A player known to the kit, stored under "pgk.user." + token.
class UserData {
public:
    std::string token;
    int32_t accountType = 0;
    int32_t age = 0;
    int32_t onlineTime = 0;
    int32_t payMonthNum = 0;
    int64_t saveTimeStamp = 0;
    int32_t lastLoginDay = 0;

    UserData() = default;
    explicit UserData(std::string token_) : token(std::move(token_)) {}

    const std::string& getToken() const { return token; }
    void setToken(std::string t) { token = std::move(t); }
    int32_t getAccountType() const { return accountType; }
    void setAccountType(int32_t t) { accountType = t; }
    int32_t getAge() const { return age; }
    void setAge(int32_t a) { age = a; }
    int32_t getOnlineTime() const { return onlineTime; }
    void setOnlineTime(int32_t t) { onlineTime = t; }
    int32_t getPayMonthNum() const { return payMonthNum; }
    void setPayMonthNum(int32_t n) { payMonthNum = n; }
    int64_t getSaveTimeStamp() const { return saveTimeStamp; }
    void setSaveTimeStamp(int64_t t) { saveTimeStamp = t; }
    int32_t getLastLoginDay() const { return lastLoginDay; }
    void setLastLoginDay(int32_t d) { lastLoginDay = d; }
    void updateOnlineTime(int32_t t) { onlineTime += t; }
    void updatePayMonthNum(int32_t n) { payMonthNum += n; }

    // The record text: "token", "accountType", "onlineTime", "payMonthNum",
    // "saveTimeStamp", "lastLoginDay", "age" in the kit's flat layout.
    std::optional<std::string> toJsonString() const;
    // None for a text that is not such a record; a stored record must also
    // carry a valid token and a type from 0 to 4.
    static std::optional<UserData> getUserFromJson(const std::string& jsonString);
};

}  // namespace com::tavrin::kvguard::entity
