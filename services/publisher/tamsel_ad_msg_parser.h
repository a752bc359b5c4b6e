#pragma once
#include <string>

#include "services/publisher/simple_webview.h"

// Turns a reply of the publisher's server into its record.
class TamselAdMsgParser {
public:
    // The record read from a text that starts with "{"; the defaults for any
    // other text, and for one that does not parse.
    static SimpleWebview::WebAdInfo ParseJson(const std::string& msg);
    // The items of the server's older HTML form: each "<a href=...><img
    // src=...></a>" with both parts gives an item whose picture lies on the
    // publisher's web address.
    static SimpleWebview::WebAdInfo ParseHtml(const std::string& msg);

    // The server's patterns, as documentation of the form (named groups
    // "link" and "imgur"); ParseHtml matches them lazily.
    static const char* const partten;
    static const char* const parttenLink;
    static const char* const parttenImgur;
};
