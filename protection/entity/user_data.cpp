/*
 * Turns a player record into its stored text and back. Writing puts the fields into a flat JSON
 * object; reading parses that text, fills a UserData and checks it before handing it out. Every
 * problem found while reading is thrown inside the function and ends in the same catch, so callers
 * see either a checked record or none.
 */
#include "protection/entity/user_data.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "protection/utils/json_text.h"

namespace com::tavrin::kvguard::entity {

// Keep these names equal to those read in getUserFromJson: a number under another name would
// silently come back as 0.
std::optional<std::string> UserData::toJsonString() const {
    return utils::JsonText()
        .text("token", token)
        .integer("accountType", accountType)
        .integer("onlineTime", onlineTime)
        .integer("payMonthNum", payMonthNum)
        .integer("saveTimeStamp", saveTimeStamp)
        .integer("lastLoginDay", lastLoginDay)
        .integer("age", age)
        .str();
}

std::optional<UserData> UserData::getUserFromJson(const std::string& jsonString) {
    try {
        auto j = nlohmann::json::parse(jsonString);
        // The token is the one required field; its type is tested before get() so that the log
        // names this cause.
        if (!j.is_object() || !j.contains("token") || !j.at("token").is_string())
            throw std::runtime_error("the record has no token");
        UserData user(j.at("token").get<std::string>());
        // An absent number keeps its default of 0, but one that is present must be an integer: 5
        // is accepted, while "5" and 5.0 reject the whole record.
        auto number = [&](const char* name, auto& field) {
            if (!j.contains(name)) return;
            const auto& v = j.at(name);
            if (!v.is_number_integer()) throw std::runtime_error(std::string("\"") + name + "\" is not a number");
            // The target type follows the field, so saveTimeStamp is read as 64 bits and the
            // others as 32.
            field = v.get<std::decay_t<decltype(field)>>();
        };
        number("accountType", user.accountType);
        number("onlineTime", user.onlineTime);
        number("payMonthNum", user.payMonthNum);
        number("saveTimeStamp", user.saveTimeStamp);
        number("lastLoginDay", user.lastLoginDay);
        number("age", user.age);
        if (user.token.size() != 32) throw std::runtime_error("the record's token is not valid");
        // The same range as valid_type in PlayGuardCore; widen both together.
        if (user.accountType < 0 || user.accountType > 4) throw std::runtime_error("the record's type is not valid");
        return user;
    } catch (const std::exception& e) {
        // The parser's message may quote the record; only its kind is logged.
        engine::log_error(std::string("PlayGuardKit: unreadable player record (") +
                          (dynamic_cast<const nlohmann::json::exception*>(&e) ? "not JSON" : e.what()) + ")");
        return std::nullopt;
    }
}

}  // namespace com::tavrin::kvguard::entity
