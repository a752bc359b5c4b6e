/*
 * Fades in a picture together with everything drawn on it, over the same duration. execAnimation,
 * bound by name, finds the picture among the direct children, and fadeDrawnOn walks down its
 * subtree.
 */
#include "room/gimmicks/water_tank_animation.h"

#include "engine/tween/tweens.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"

void water_tank_animation::bind(engine::ClassBinder<water_tank_animation>& b) {
    b.method("execAnimation", &water_tank_animation::execAnimation);
}

void water_tank_animation::execAnimation() {
    struct Entry {
        const char* name;
        float from;
        float to;
    };
    static constexpr Entry entries[] = {{"after", 0, 1}};
    for (const Entry& entry : entries) {
        // If several children share the name, the last one is faded. Without an Image on it the
        // entry is skipped, including whatever is drawn on it.
        engine::Node* last = nullptr;
        for (engine::Node* child : node().children())
            if (child->name() == entry.name) last = child;
        auto* image = last ? last->get_component<engine::Image>() : nullptr;
        if (!image) continue;
        image->set_alpha(entry.from);
        engine::tween::fade(*image, entry.to, 1.0);
        // What is drawn on the picture (the fish's digits) comes in with it.
        fadeDrawnOn(*last, entry.from, entry.to);
    }
}

// Starts below the picture, whose own Image the caller has already faded, and recurses so that
// graphics at any depth keep pace with it.
void water_tank_animation::fadeDrawnOn(engine::Node& picture, float from, float to) {
    for (engine::Node* child : picture.children()) {
        for (engine::Graphic* graphic : child->get_components<engine::Graphic>()) {
            graphic->set_alpha(from);
            engine::tween::fade(*graphic, to, 1.0);
        }
        fadeDrawnOn(*child, from, to);
    }
}
