#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "protection/entity/srv_listeners.h"

namespace com::tavrin::kvguard::services {

using entity::MessageMap;

// The protection server's client: builds the three requests (one form field
// "params", the Base64 of the request's JSON text), posts them, decodes the
// Base64 JSON replies and hands them to the listeners on the main thread.
// Every request ends in exactly one listener call.
class HttpService {
public:
    using StrMap = std::map<std::string, std::string>;
    using Fields = std::vector<std::pair<std::string, std::string>>;
    using Callback = std::function<void(const StrMap&)>;

    static constexpr double kTimeoutSeconds = 3;
    static constexpr const char* kPath = "/api/fcm/";

    static std::string REGISTER_URL();
    static std::string LOGIN_URL();
    static std::string CHECKPAY_URL();

    static void postHttpLogin(const std::string& token, const std::string& bundleId,
                              std::shared_ptr<entity::ISrvLoginListener> requestListener,
                              std::shared_ptr<entity::ISrvMessageListener> messageListener);
    static void postHttpRegister(const std::string& cardNo, const std::string& realName, const std::string& bundleId,
                                 std::shared_ptr<entity::ISrvRegisterListener> requestListener,
                                 std::shared_ptr<entity::ISrvMessageListener> messageListener);
    static void postCheckPayment(const std::string& token, int32_t amount, const std::string& bundleId,
                                 std::shared_ptr<entity::ISrvCheckPayListener> requestListener);

    // The request texts, members in order; each value is escaped.
    static Fields loginRequest(const std::string& token, const std::string& bundleId);
    static Fields registerRequest(const std::string& cardNo, const std::string& realName, const std::string& bundleId);
    static Fields checkPayRequest(const std::string& token, int32_t amount, const std::string& bundleId);
    static std::string requestJson(const Fields& requestInfo);
    // The value of "params": Base64 of the UTF-8 JSON text.
    static std::string requestParams(const Fields& requestInfo);

    static void sendJsonRequest(const Fields& requestInfo, const std::string& cUrl, Callback onSuccess,
                                Callback onFail);
    // Posts the form and calls exactly one of the two, later, on the main
    // thread: onSuccess with {"result": body, "code": status} for a 2xx
    // reply, otherwise onFail with {"result": message, "code": status}.
    static void processUrlPost(const std::string& requestUrl, const std::string& postStr, Callback onSuccess,
                               Callback onFail);
    static Fields getRequestData(const StrMap& param);

    // The reply text of a body (Base64, then UTF-8); none when not Base64.
    static std::optional<std::string> decodeReply(const std::string& body);
    // The reply objects; each throws std::runtime_error for a text that is
    // not a JSON object.
    static entity::LoginResponseData readLogin(const std::string& json);
    static entity::RegisterResponseData readRegister(const std::string& json);
    static entity::PayLimitResponseData readCheckPay(const std::string& json);
    static MessageMap getMessages(const std::string& jsonString);

    // The failure texts.
    static constexpr const char* kNetworkError = "网络错误， 暂时无法访问";
    static constexpr const char* kDataError = "服务器数据错误";
    static std::string failureMessage(long code);
};

}  // namespace com::tavrin::kvguard::services
