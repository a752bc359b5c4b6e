/*
 * Turns login, registration and payment-check calls into form posts, and the replies into listener
 * calls. A request goes from an ordered field list to JSON text to Base64 and is posted by
 * processUrlPost, whose two callbacks carry the rest of the work. On success, deliver decodes the
 * body, parses it with the reader for that kind, lets an optional step adjust the result and then
 * tells the listeners. On failure, the message is logged and the listener gets kNetworkError.
 * Nothing is kept between calls: whatever a reply needs, such as the token or the listeners,
 * travels inside the captured lambdas.
 */
#include "protection/services/http_service.h"

#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/json_number.h"
#include "engine/core/log.h"
#include "protection/common_config.h"
#include "protection/kit_settings.h"
#include "protection/utils/base64.h"
#include "protection/utils/json_text.h"

namespace com::tavrin::kvguard::services {

using nlohmann::json;
using namespace entity;

namespace {

// Both failures become a runtime_error with a fixed text, because deliver logs what() and the
// parser's own message may quote the reply. Valid JSON that is not an object, such as [1], is
// refused too, so the readers can look members up by name.
json parse_object(const std::string& text) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception&) {
        throw std::runtime_error("the reply is not JSON");
    }
    if (!j.is_object()) throw std::runtime_error("the reply is not a JSON object");
    return j;
}

// Integers may come as numbers or as quoted digits. One that does not fit
// the member, has a fraction, or is no number at all (true, a word) makes
// the reply a bad one; an absent or null member takes the default.
template <class I>
I read_int(const json& j, const char* name, I fallback = 0) {
    if (!j.contains(name) || j.at(name).is_null()) return fallback;
    const json& v = j.at(name);
    auto bad = [name]() -> I { throw std::runtime_error(std::string("\"") + name + "\" is not a fitting integer"); };
    if (v.is_number()) {
        if (auto n = engine::json_integer<I>(v)) return *n;
        return bad();
    }
    if (v.is_string()) {
        const std::string& text = v.get_ref<const std::string&>();
        I n{};
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        // from_chars stops at the first character it cannot use, so the end check refuses "12a".
        // For int32_t, "99999999999" sets ec to out of range. A leading space or plus sign is
        // refused as well, while "-5" passes.
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return n;
    }
    return bad();
}

// Unlike read_int, this never rejects the reply: whatever it does not recognise counts as false.
// The number 1 gives true and 0 gives false, but the texts "1" and "TRUE" give false, since only
// "true" and "True" are accepted.
bool read_bool(const json& j, const char* name) {
    if (!j.contains(name)) return false;
    const json& v = j.at(name);
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    if (v.is_string()) return v.get<std::string>() == "true" || v.get<std::string>() == "True";
    return false;
}

// Nothing is converted: a token sent as the number 123 gives nullopt, the same as an absent or
// null one. An empty string that is present stays an empty string.
std::optional<std::string> read_text(const json& j, const char* name) {
    if (!j.contains(name) || !j.at(name).is_string()) return std::nullopt;
    return j.at(name).get<std::string>();
}

// Empty texts are left out, so an empty map means that no usable message came; deliver relies on
// this before it calls the message listener.
void writeMap(const json& message, MessageMap& strmaps, const char* key) {
    if (!message.contains(key) || !message.at(key).is_string()) return;
    std::string value = message.at(key).get<std::string>();
    if (!value.empty()) strmaps[key] = value;
}

// The reply side shared by the three kinds: decode, read, hand over. Any
// failure of the reply ends in onFail, so the caller always hears once.
template <class Reply, class Listener>
void deliver(const HttpService::StrMap& map, const std::shared_ptr<Listener>& listener,
             Reply (*read)(const std::string&), const std::function<void(Reply&, const std::string&)>& adjust,
             const std::shared_ptr<ISrvMessageListener>& messageListener) {
    auto result = map.find("result");
    if (result == map.end()) {
        if (listener) listener->onFail(HttpService::kDataError);
        return;
    }
    // Declared outside the try so that the reply and its text outlive it; the text is needed again
    // for the messages.
    std::optional<Reply> reply;
    std::string text;
    try {
        std::optional<std::string> decoded = HttpService::decodeReply(result->second);
        if (!decoded) throw std::runtime_error("the reply is not Base64");
        text = std::move(*decoded);
        reply = read(text);
        // Runs inside the try, so an exception from the adjusting step also ends as a data error.
        // An empty function means there is nothing to adjust.
        if (adjust) adjust(*reply, text);
    } catch (const std::exception& e) {
        engine::log_error(std::string("[PlayGuardKit]") + HttpService::kDataError + ": " + e.what());
        if (listener) listener->onFail(HttpService::kDataError);
        return;
    }
    // The listeners are called outside the try. Inside it, an exception thrown by onResponse would
    // lead to a second call, onFail. Messages go first, so they have been handed over by the time
    // onResponse runs.
    if (messageListener) {
        MessageMap messages = HttpService::getMessages(text);
        if (!messages.empty()) messageListener->onUpdate(messages);
    }
    if (listener) listener->onResponse(*reply);
}

// Wraps a plain action as the failure callback: the text under "result" goes only to the log, not
// to the listener. The prefix is kept as a bare pointer until the reply comes, so it must outlive
// the request; a string literal does.
HttpService::Callback failure(const char* prefix, std::function<void()> onFail) {
    return [prefix, onFail = std::move(onFail)](const HttpService::StrMap& map) {
        if (auto it = map.find("result"); it != map.end()) engine::log_error(prefix + it->second);
        onFail();
    };
}

}  // namespace

// kPath brings its own leading slash. The three kinds share one address, and the "state" field is
// what tells their requests apart.
std::string HttpService::REGISTER_URL() { return KitSettings::serverBaseAddress() + kPath; }
std::string HttpService::LOGIN_URL() { return KitSettings::serverBaseAddress() + kPath; }
std::string HttpService::CHECKPAY_URL() { return KitSettings::serverBaseAddress() + kPath; }

HttpService::Fields HttpService::loginRequest(const std::string& token, const std::string& bundleId) {
    return {{"state", "login"}, {"token", token}, {"bundleId", bundleId}};
}

HttpService::Fields HttpService::registerRequest(const std::string& cardNo, const std::string& realName,
                                                 const std::string& bundleId) {
    return {{"state", "register"}, {"cardNo", cardNo}, {"realName", realName}, {"bundleId", bundleId}};
}

// The amount travels as quoted digits. A token t, amount 600 and bundle b give {"state":
// "checkpay", "token": "t", "amount": "600", "bundleId": "b"}.
HttpService::Fields HttpService::checkPayRequest(const std::string& token, int32_t amount,
                                                 const std::string& bundleId) {
    return {{"state", "checkpay"}, {"token", token}, {"amount", std::to_string(amount)}, {"bundleId", bundleId}};
}

std::string HttpService::requestJson(const Fields& requestInfo) {
    utils::JsonText text;
    for (auto& [name, value] : requestInfo) text.text(name, value);
    return text.str();
}

std::string HttpService::requestParams(const Fields& requestInfo) {
    return utils::base64_encode(requestJson(requestInfo));
}

// A map is walked in key order, so the fields come out sorted by name, whatever order they were
// added in. The three request builders keep their own order instead.
HttpService::Fields HttpService::getRequestData(const StrMap& param) { return Fields(param.begin(), param.end()); }

// Code 0 stands for no HTTP answer at all and gets the text for a server that did not respond;
// another code, such as 404, gets the text for a failed post. Both end with the number.
std::string HttpService::failureMessage(long code) {
    std::string c = std::to_string(code);
    return code != 0 ? "post方式请求失败, 错误http代码 " + c : "服务器无响应 ,错误http代码 " + c;
}

std::optional<std::string> HttpService::decodeReply(const std::string& body) { return utils::base64_decode(body); }

// Absent members take 0 or false, so {} is an accepted reply with isok false. isok is only carried
// along: a false one still reaches onResponse, while an integer that does not fit throws and ends
// in onFail.
LoginResponseData HttpService::readLogin(const std::string& text) {
    json j = parse_object(text);
    LoginResponseData r;
    r.isok = read_bool(j, "isok");
    r.accountType = read_int<int32_t>(j, "accountType");
    r.age = read_int<int32_t>(j, "age");
    r.restrictType = read_int<int32_t>(j, "restrictType");
    r.remainTime = read_int<int32_t>(j, "remainTime");
    // The member's name differs from the field's. It is read as 64 bits, so values above
    // 2147483647 are kept.
    r.srvTime = read_int<int64_t>(j, "saveTimeStamp");
    return r;
}

RegisterResponseData HttpService::readRegister(const std::string& text) {
    json j = parse_object(text);
    RegisterResponseData r;
    r.isok = read_bool(j, "isok");
    r.accountType = read_int<int32_t>(j, "accountType");
    r.age = read_int<int32_t>(j, "age");
    r.restrictType = read_int<int32_t>(j, "restrictType");
    r.remainTime = read_int<int32_t>(j, "remainTime");
    r.srvTime = read_int<int64_t>(j, "saveTimeStamp");
    // Here the token comes from the server, and stays nullopt when the reply has none; for a login
    // it is the request's own token.
    r.token = read_text(j, "token");
    r.msg = read_text(j, "msg");
    return r;
}

// Only restrictType is taken from this reply; when it is absent the result is built with 0.
PayLimitResponseData HttpService::readCheckPay(const std::string& text) {
    json j = parse_object(text);
    return PayLimitResponseData(read_int<int32_t>(j, "restrictType"));
}

// Parses the text again, apart from the typed readers, so that trouble with the messages cannot
// undo a reply already read. A reply without a "Message" object is ordinary: it gives an empty map
// and logs nothing.
MessageMap HttpService::getMessages(const std::string& jsonString) {
    MessageMap strmaps;
    try {
        json j = json::parse(jsonString);
        if (!j.is_object() || !j.contains("Message") || !j.at("Message").is_object()) return strmaps;
        const json& message = j.at("Message");
        // Only the names listed here are picked up; a message under a new name is ignored until it
        // is added.
        for (const char* key : {"payLimitDay8", "denyLoginMessage", "payLimitUnidentify", "unidentifyMessage",
                                "strictLoginMessage", "strictLimitMessage", "payLimitMonth17", "mentionMessage",
                                "payLimitMonth15", "payLimitDay15", "payLimitDay17", "strictRemainMessage"})
            writeMap(message, strmaps, key);
    } catch (const json::exception&) {
        // The parser's message may quote the reply, which is not logged.
        engine::log_error("[PlayGuardKit]getMessages: the reply cannot be read");
    }
    return strmaps;
}

void HttpService::sendJsonRequest(const Fields& requestInfo, const std::string& cUrl, Callback onSuccess,
                                  Callback onFail) {
    processUrlPost(cUrl, requestParams(requestInfo), std::move(onSuccess), std::move(onFail));
}

void HttpService::postHttpLogin(const std::string& token, const std::string& bundleId,
                                std::shared_ptr<ISrvLoginListener> requestListener,
                                std::shared_ptr<ISrvMessageListener> messageListener) {
    // The login reader takes no token from the reply, so the one that was sent is put into the
    // result. It is captured by value because the reply arrives after this call has returned.
    std::function<void(LoginResponseData&, const std::string&)> adjust = [token](LoginResponseData& r,
                                                                                   const std::string&) {
        r.setToken(token);
        r.checkSimulateData();
    };
    sendJsonRequest(
        loginRequest(token, bundleId), LOGIN_URL(),
        [requestListener, messageListener, adjust](const StrMap& map) {
            deliver<LoginResponseData>(map, requestListener, &HttpService::readLogin, adjust, messageListener);
        },
        failure("[Register Error] ", [requestListener] {
            if (requestListener) requestListener->onFail(kNetworkError);
        }));
}

void HttpService::postHttpRegister(const std::string& cardNo, const std::string& realName,
                                   const std::string& bundleId, std::shared_ptr<ISrvRegisterListener> requestListener,
                                   std::shared_ptr<ISrvMessageListener> messageListener) {
    sendJsonRequest(
        registerRequest(cardNo, realName, bundleId), REGISTER_URL(),
        [requestListener, messageListener](const StrMap& map) {
            // The empty braces are an empty adjusting function, which deliver skips. The card
            // number and name are not captured, as the reply side has no use for them.
            deliver<RegisterResponseData>(map, requestListener, &HttpService::readRegister, {}, messageListener);
        },
        failure("[Register Error] ", [requestListener] {
            if (requestListener) requestListener->onFail(kNetworkError);
        }));
}

void HttpService::postCheckPayment(const std::string& token, int32_t amount, const std::string& bundleId,
                                   std::shared_ptr<ISrvCheckPayListener> requestListener) {
    std::function<void(PayLimitResponseData&, const std::string&)> adjust = [](PayLimitResponseData& r,
                                                                               const std::string&) {
        r.checkSimulateData();
    };
    sendJsonRequest(
        checkPayRequest(token, amount, bundleId), CHECKPAY_URL(),
        [requestListener, adjust](const StrMap& map) {
            // With nullptr as the message listener, deliver does not look for messages in a
            // payment reply.
            deliver<PayLimitResponseData>(map, requestListener, &HttpService::readCheckPay, adjust, nullptr);
        },
        failure("[Payment Error] ", [requestListener] {
            if (requestListener) requestListener->onFail(kNetworkError);
        }));
}

}  // namespace com::tavrin::kvguard::services
