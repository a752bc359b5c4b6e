#include "services/publisher/tamsel_ad_msg_parser.h"

#include <regex>

#include "framework/utils/framework_utils.h"
#include "services/publisher/tamsel_ad_adc.h"

// The original named groups ("link", "imgur") are the first groups here.
const char* const TamselAdMsgParser::partten = "<a (.*?)>(.*?)</a>";
const char* const TamselAdMsgParser::parttenLink = "href=\"(.*?)\"";
const char* const TamselAdMsgParser::parttenImgur = "src=\"(.*?)\">";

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
    static const std::regex anchor(partten), link(parttenLink), imgur(parttenImgur);
    std::string web = TamselAdAdc::ServerAddress().value_or("");
    SimpleWebview::WebAdInfo info;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), anchor); it != std::sregex_iterator(); ++it) {
        std::smatch l, i;
        std::string linkPart = (*it)[1].str(), imagePart = (*it)[2].str();
        std::string href = std::regex_search(linkPart, l, link) ? l[1].str() : "";
        std::string src = std::regex_search(imagePart, i, imgur) ? i[1].str() : "";
        if (!href.empty() && !src.empty()) info.Items.push_back({href, web + src});
    }
    return info;
}
