/*
 * Holds the outcome of a registration, either filled in field by field or built as an error that
 * carries just a message.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace com::tavrin::kvguard::entity {

// A register reply of the protection server.
class RegisterResponseData {
public:
    bool isok = false;
    int32_t accountType = 0;
    // Empty means that no token was given; getToken() flattens that to "", so test this field
    // where the difference matters.
    std::optional<std::string> token;
    int32_t age = 0;
    std::optional<std::string> msg;
    int32_t restrictType = 0;
    int32_t remainTime = 0;
    int64_t srvTime = 0;

    // The other fields keep their defaults, so isok stays false and the token stays empty.
    static RegisterResponseData createErrorData(std::string message) {
        RegisterResponseData r;
        r.msg = std::move(message);
        return r;
    }

    bool isIsok() const { return isok; }
    int32_t getAccountType() const { return accountType; }
    std::string getToken() const { return token.value_or(""); }
    int32_t getAge() const { return age; }
    std::string getMsg() const { return msg.value_or(""); }
    int32_t getRestrictType() const { return restrictType; }
    int32_t getRemainTime() const { return remainTime; }
    int64_t getSrvTime() const { return srvTime; }
};

}  // namespace com::tavrin::kvguard::entity
