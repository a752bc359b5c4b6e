#pragma once
#include <cstdint>
#include <string>

namespace com::tavrin::kvguard::entity {

// A login reply of the protection server.
class LoginResponseData {
public:
    std::string token;
    bool isok = false;
    int32_t accountType = 0;
    int32_t age = 0;
    int32_t restrictType = 0;
    int32_t remainTime = 0;
    int64_t srvTime = 0;  // seconds since 1970-01-01 UTC

    LoginResponseData() = default;
    LoginResponseData(std::string token_, bool isok_, int32_t accountType_, int32_t age_, int32_t restrictType_)
        : token(std::move(token_)), isok(isok_), accountType(accountType_), age(age_), restrictType(restrictType_) {}

    const std::string& getToken() const { return token; }
    void setToken(std::string t) { token = std::move(t); }
    bool isIsok() const { return isok; }
    int32_t getAccountType() const { return accountType; }
    int32_t getAge() const { return age; }
    int32_t getRestrictType() const { return restrictType; }
    int32_t getRemainTime() const { return remainTime; }
    int64_t getSrvTime() const { return srvTime; }

    // With the simulation switch on, the reply is replaced by the configured one.
    void checkSimulateData();
};

}  // namespace com::tavrin::kvguard::entity
