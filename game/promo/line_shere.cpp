/*
 * Wires the two buttons of the LINE window once at start; a button that is missing simply gets no
 * listener.
 */
#include "game/promo/line_shere.h"

#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "game/flow/main_controller.h"
#include "game/promo/ad_banner.h"
#include "game/promo/utilitie.h"

void LineShere::bind(engine::ClassBinder<LineShere>&) {}

void LineShere::start() {
    LineWindow = &node();
    LinePush = get_component<engine::Button>();
    engine::Node* close = node().find_child("Close");
    CloseBtn = close ? close->get_component<engine::Button>() : nullptr;
    if (engine::Button* push = LinePush.get()) push->add_listener([] { Utilitie::sns_open("line"); });
    // The listeners capture a weak reference, so a click after the window is destroyed finds
    // nothing to hide instead of touching a dead node.
    engine::Weak<engine::Node> window = LineWindow;
    if (engine::Button* closeBtn = CloseBtn.get()) {
        closeBtn->add_listener([window] {
            if (engine::Node* w = window.get()) w->set_active(false);
        });
        closeBtn->add_listener([window] {
            MainController::PlaySE_UI_btn();
            if (engine::Node* w = window.get()) w->set_active(false);
            // The scene is checked at click time, so closing the window in another scene leaves
            // the banner alone.
            if (engine::Engine::current().scenes().active_scene_name() == "Game") AdBanner::Instance()->RectBannerShow();
        });
    }
}
