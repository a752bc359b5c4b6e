#include "services/publisher/tamsel_ad_msg_parser.h"

#include <optional>
#include <string_view>

#include "framework/utils/framework_utils.h"
#include "services/publisher/tamsel_ad_adc.h"

// The server's patterns. Each is "open(.*?)close" with literal ends, matched
// lazily here without a regular-expression engine (the group is the first
// text between an open and the nearest close after it).
const char* const TamselAdMsgParser::partten = "<a (?<link>.*?)>(?<imgur>.*?)</a>";
const char* const TamselAdMsgParser::parttenLink = "href=\"(?<link>.*?)\"";
const char* const TamselAdMsgParser::parttenImgur = "src=\"(?<imgur>.*?)\">";

namespace {

// The text between `open` and the nearest `close` after it, from `from`;
// `end` is set past the close.
std::optional<std::string_view> between(std::string_view text, std::string_view open, std::string_view close,
                                        size_t from = 0, size_t* end = nullptr) {
    size_t start = text.find(open, from);
    if (start == std::string_view::npos) return std::nullopt;
    start += open.size();
    size_t stop = text.find(close, start);
    if (stop == std::string_view::npos) return std::nullopt;
    if (end) *end = stop + close.size();
    return text.substr(start, stop - start);
}

}  // namespace

SimpleWebview::WebAdInfo TamselAdMsgParser::ParseJson(const std::string& msg) {
    if (!msg.starts_with('{')) return {};
    try {
        return com::tavrin::kelvos::FrameworkUtils::JsonDeserialize<SimpleWebview::WebAdInfo>(msg).value_or(
            SimpleWebview::WebAdInfo{});
    } catch (const std::exception&) {
        return {};
    }
}

SimpleWebview::WebAdInfo TamselAdMsgParser::ParseHtml(const std::string& msg) {
    std::string text;
    for (char c : msg)
        if (c != '\r' && c != '\n') text += c;
    std::string web = TamselAdAdc::ServerAddress().value_or("");
    SimpleWebview::WebAdInfo info;
    size_t at = 0;
    for (;;) {
        // "<a (link)>(imgur)</a>"
        size_t after_link = 0;
        auto link = between(text, "<a ", ">", at, &after_link);
        if (!link) break;
        size_t after_anchor = 0;
        size_t close = text.find("</a>", after_link);
        if (close == std::string::npos) break;
        after_anchor = close + 4;
        std::string_view imgur(text.data() + after_link, close - after_link);
        auto href = between(*link, "href=\"", "\"");
        auto src = between(imgur, "src=\"", "\">");
        if (href && src && !href->empty() && !src->empty())
            info.Items.push_back({std::string(*href), web + std::string(*src)});
        at = after_anchor;
    }
    return info;
}
