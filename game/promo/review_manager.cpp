/*
 * Gives callers a single review hook, found or created on first use and cached in a weak
 * reference.
 */
#include "game/promo/review_manager.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_tree.h"

void ReviewManager::bind(engine::ClassBinder<ReviewManager>& b) {
    b.method("RequestReview", &ReviewManager::RequestReview);
}

void ReviewManager::awake() { node().tree().keep(&node()); }

ReviewManager* ReviewManager::Instance() {
    // The weak reference reads as null once its object is destroyed, so a later call searches the
    // scene again instead of returning a dead pointer.
    if (ReviewManager* cached = instance.get()) return cached;
    auto& tree = engine::Engine::current().tree();
    ReviewManager* found = tree.find_object_of_type<ReviewManager>();
    if (!found) found = tree.create_node("ReviewManager")->add_component<ReviewManager>();
    if (!found) engine::log_error("Not Found ReviewManager.");
    instance = found;
    return found;
}
