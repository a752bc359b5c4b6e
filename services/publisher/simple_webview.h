#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The publisher's recommendation panel. Here: the reply record of the
// publisher's ad server, which the ad service and the panel share.
class SimpleWebview {
public:
    // A missing key keeps its default.
    struct WebAdInfo {
        struct AdItem {
            std::string Link;   // opened when the item is tapped
            std::string Image;  // the item's picture

            friend void from_json(const nlohmann::json& j, AdItem& item);
        };

        std::vector<AdItem> Items;
        std::string Layout = "layout_normal";
        std::string cfg_show_rate = "0";
        std::string inst_interval = "0";
        bool fcm = true;

        friend void from_json(const nlohmann::json& j, WebAdInfo& info);
    };
};
