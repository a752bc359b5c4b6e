/*
 * Fetches the start-up configuration and stores it as preferences and flags. ConnectServer asks
 * until ApplyReply accepts an answer, and ApplyReply passes valid data on to Apply, which does the
 * writing. Both check through parse, so one bad number refuses the whole reply and leaves the
 * stored values as they were. AdManager polls isComplete to learn that the values are in place.
 */
#include "game/promo/app_init.h"

#include <charconv>
#include <memory>
#include <optional>

#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "game/flow/main_controller.h"
#include "game/flow/preference_keys.h"

namespace {

// The whole text must be one number that fits T: "12" gives 12, while "", " 12" and "12s" give
// nothing, since from_chars skips no blanks and ptr has to reach the end.
template <class T>
std::optional<T> number(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

struct Parsed {
    float pause, menu;
    int menuCount, iriguti, kidou, restrant, irigutiAds;
};

std::optional<Parsed> parse(const InitData& d) {
    auto pause = number<float>(d.pause_limit_secound);
    auto menu = number<float>(d.menu_limit_secound);
    auto count = number<int>(d.menu_limit_count);
    // Read as a whole number although it is stored as a float, so "1.5" here refuses the reply.
    auto iriguti = number<int>(d.iriguti_limit_secound);
    auto kidou = number<int>(d.ads_kidou);
    auto restrant = number<int>(d.ads_restrant);
    auto irigutiAds = number<int>(d.ads_iriguti);
    if (!pause || !menu || !count || !iriguti || !kidou || !restrant || !irigutiAds) return std::nullopt;
    return Parsed{*pause, *menu, *count, *iriguti, *kidou, *restrant, *irigutiAds};
}

}  // namespace

void AppInit::bind(engine::ClassBinder<AppInit>& b) {
    b.field("url", &AppInit::url)
        .field("isTenjin", &AppInit::isTenjin)
        .field("is_jisha_webview", &AppInit::is_jisha_webview)
        .field("isComplete", &AppInit::isComplete);
}

bool AppInit::ApplyReply(const std::string& text) {
    if (text.empty()) return false;
    std::optional<InitData> data = InitData::FromJson(text);
    // The numbers are parsed here just for the verdict, because Apply returns nothing that could
    // tell the caller of a refusal.
    if (!data || !parse(*data)) {
        engine::log("データが不正");
        return false;
    }
    Apply(*data);
    return true;
}

void AppInit::Apply(const InitData& data) {
    // Apply does not rely on its caller having checked the data, and this test comes before the
    // first write.
    std::optional<Parsed> p = parse(data);
    if (!p) {
        engine::log("データが不正");
        return;
    }
    // Only the exact text "1" switches a flag on; other text means off and does not refuse the
    // reply.
    MainController::APPLY_CHECK = data.apply == "1";
    isTenjin = data.tenjin == "1";
    is_jisha_webview = data.jisha_webview == "1";
    PreferenceKeys::PAUSE_LIMIT_SECOUND.write(p->pause);
    PreferenceKeys::MENU_LIMIT_SECOUND.write(p->menu);
    PreferenceKeys::MENU_LIMIT_COUNT.write(p->menuCount);
    PreferenceKeys::IRIGUTI_LIMIT_SECOUND.write(static_cast<float>(p->iriguti));
    PreferenceKeys::ADS_KIDOU.write(p->kidou);
    PreferenceKeys::ADS_RESTRANT.write(p->restrant);
    PreferenceKeys::ADS_IRIGUTI.write(p->irigutiAds);
    engine::log("init ads_kidou === " + std::to_string(p->kidou));
    engine::log("init ads_restrant === " + std::to_string(p->restrant));
    engine::log("init ads_iriguti === " + std::to_string(p->irigutiAds));
    PreferenceKeys::INSTALL.write(9);
    // Raised last, since AdManager takes it as the sign that the preferences above are written.
    isComplete = true;
}

engine::Routine AppInit::ConnectServer() {
    for (;;) {
        engine::log("自社サーバーへリクエスト送信");
        // Each try has a fresh slot, empty until the callback fills it. The callback shares
        // ownership, so an answer may arrive even after this routine has gone.
        auto reply = std::make_shared<std::optional<engine::HttpResponse>>();
        engine::HttpClient::instance().get(url, TimeoutSeconds, TimeoutSeconds,
                                           [reply](const engine::HttpResponse& r) { *reply = r; });
        engine::WaitUntil answered{[reply] { return reply->has_value(); }};
        co_await std::move(answered);
        const engine::HttpResponse& response = **reply;
        if (!response.successful()) {
            engine::log_warning("AppInit/ConnectServer: （例外・通常）" + std::string(engine::to_string(response.outcome)) +
                                " " + std::to_string(response.status) + " " + response.error);
        } else if (!response.body.empty() && ApplyReply(response.body)) {
            co_return;
        }
        // Failed, empty and refused replies all wait here before the next try. The number of tries
        // has no limit; AdManager::configurationWait limits only its own waiting.
        co_await engine::WaitForSeconds{RetrySeconds};
    }
}
