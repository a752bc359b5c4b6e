#include "services/publisher/simple_webview.h"

namespace {

// A text member; a whole number stands for its decimal text. Anything
// else is a reply that does not fit the record.
void read_text(const nlohmann::json& j, const char* key, std::string& field) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (it->is_number_integer()) field = std::to_string(it->get<long long>());
    else field = it->get<std::string>();
}

}  // namespace

void from_json(const nlohmann::json& j, SimpleWebview::WebAdInfo::AdItem& item) {
    read_text(j, "Link", item.Link);
    read_text(j, "Image", item.Image);
}

void from_json(const nlohmann::json& j, SimpleWebview::WebAdInfo& info) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "the reply is not an object", &j);
    if (auto it = j.find("Items"); it != j.end() && !it->is_null()) it->get_to(info.Items);
    read_text(j, "Layout", info.Layout);
    read_text(j, "cfg_show_rate", info.cfg_show_rate);
    read_text(j, "inst_interval", info.inst_interval);
    if (auto it = j.find("fcm"); it != j.end() && !it->is_null()) info.fcm = it->get<bool>();
}
