#pragma once
#include <string>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "game/promo/init_data.h"

// The start-up configuration of the developer's server: it can switch the
// game's interstitial triggers on and set their limits. Nothing starts the
// request in this game (its address is empty), so it reports complete as
// soon as it exists and the triggers run on the built-in defaults.
class AppInit : public engine::Component {
public:
    static void bind(engine::ClassBinder<AppInit>& b);

    // Applies a reply of the server; false (logged) for an empty or
    // unreadable one, which changes nothing.
    bool ApplyReply(const std::string& text);
    void Apply(const InitData& data);
    // Asks the server at `url` until a readable reply has been applied,
    // every 10 s after an error or an empty or unreadable reply.
    engine::Routine ConnectServer();

    static constexpr double RetrySeconds = 10;
    static constexpr double TimeoutSeconds = 10;

    std::string url;
    bool isTenjin = false;
    bool is_jisha_webview = false;
    bool isComplete = true;
};
