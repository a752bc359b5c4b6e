/*
 * Sends one text as the form field "params" of a POST and turns the reply into a call of either
 * onSuccess or onFail. Both receive "result" and "code"; a failure carries the message for its
 * code in place of the reply body.
 */
#include <algorithm>

#include "engine/net/http_client.h"
#include "protection/services/http_service.h"

namespace com::tavrin::kvguard::services {

namespace {
// Line feeds go wherever they stand, the other white space only at the two ends: " a\nb c\t" gives
// "ab c".
std::string clean_address(std::string url) {
    std::erase(url, '\n');
    auto space = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (!url.empty() && space(url.front())) url.erase(url.begin());
    while (!url.empty() && space(url.back())) url.pop_back();
    return url;
}
}  // namespace

void HttpService::processUrlPost(const std::string& requestUrl, const std::string& postStr, Callback onSuccess,
                                 Callback onFail) {
    auto done = [onSuccess = std::move(onSuccess), onFail = std::move(onFail)](const engine::HttpResponse& r) {
        // An exchange that did not finish reports code 0, whatever status the response holds.
        long code = r.outcome == engine::HttpOutcome::finished ? r.status : 0;
        if (r.successful()) {
            if (onSuccess) onSuccess({{"result", r.body}, {"code", std::to_string(code)}});
            return;
        }
        // Errors, time-outs, aborts and error statuses all end here, once.
        if (onFail) onFail({{"result", failureMessage(code)}, {"code", std::to_string(code)}});
    };
    engine::HttpClient::instance().post_form(clean_address(requestUrl), {{"params", postStr}}, kTimeoutSeconds,
                                             std::move(done));
}

}  // namespace com::tavrin::kvguard::services
