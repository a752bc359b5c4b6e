/*
 * Reads the switch panel's row in checkState and turns the result into visibility and opacity on
 * each update. The result is kept in isLightup, so a panel opened later shows here once checkState
 * runs again.
 */
#include "room/codeboxes/f_lightup_obj.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "game/data/query_manager.h"

void f_lightup_obj::bind(engine::ClassBinder<f_lightup_obj>& b) {
    b.inject("QueryManager", &f_lightup_obj::queryManager, "queryManager")
        .method("checkState", &f_lightup_obj::checkState);
}

void f_lightup_obj::start() { checkState(); }

void f_lightup_obj::checkState() {
    node().set_active(true);
    isLightup = queryManager && queryManager->GetObjectData("f_swich_input_box") == "OPEN";
}

void f_lightup_obj::update() {
    if (!isLightup) {
        node().set_active(false);
        return;
    }
    node().set_active(true);
    if (auto* image = get_component<engine::Image>()) {
        const double t = engine::Engine::current().time().time();
        // From t of about 0.79 to 2.36 the cosine is negative and clamped to 0.
        image->set_alpha(static_cast<float>(std::clamp(std::cos(2 * t), 0.0, 1.0)));
    }
}
