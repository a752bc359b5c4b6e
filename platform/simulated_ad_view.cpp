/*
 * Builds a full-canvas panel with a countdown and a close button, and separately a banner strip at
 * the bottom. Show creates the panel and hands its end callback to the view; update counts down in
 * unscaled time, and both running out and closing lead to Finish, which destroys the panel and
 * reports whether the ad was watched. The banner shares none of this state and is found again by
 * its node name.
 */
#include "platform/simulated_ad_view.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace platform {

namespace {

constexpr float banner_height = 50;

// The offsets are measured from the anchors: with both anchors at {1, 1}, offsets {-130, -130} and
// {-20, -20} give a 110 by 110 box, 20 units in from the top right corner.
engine::Node* child(engine::Node* parent, const std::string& name, engine::Vec2 anchor_min, engine::Vec2 anchor_max,
                    engine::Vec2 offset_min, engine::Vec2 offset_max) {
    engine::Node* node = engine::Engine::current().tree().create_node(name, parent);
    auto& r = node->rect();
    r.anchor_min = anchor_min;
    r.anchor_max = anchor_max;
    r.set_offsets(offset_min, offset_max);
    return node;
}

engine::Text* label(engine::Node* node, const std::string& text, int size) {
    auto* t = node->add_component<engine::Text>();
    t->text = text;
    t->font_size = size;
    t->alignment = engine::TextAlignment::MiddleCenter;
    t->color = {1, 1, 1, 1};
    // Text takes no taps, so a label on top of a button leaves them to the button's image.
    t->raycast_target = false;
    return t;
}

}  // namespace

void SimulatedAdView::bind(engine::ClassBinder<SimulatedAdView>& b) { b.method("Close", &SimulatedAdView::Close); }

SimulatedAdView& SimulatedAdView::Show(const std::string& kind, double seconds, Ended ended) {
    auto& tree = engine::Engine::current().tree();
    engine::Node* root = tree.create_node("SimulatedAd");
    tree.keep(root);
    root->add_component<engine::Canvas>();
    engine::Node* panel = child(root, "Panel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    panel->add_component<engine::Image>()->color = {0.08f, 0.08f, 0.12f, 0.96f};
    label(child(panel, "Title", {0, 0.5f}, {1, 0.5f}, {20, 60}, {-20, 160}),
          kind == "video" ? "模拟激励视频（看完可获得奖励）" : "模拟插屏广告", 36);
    engine::Text* countdown = label(child(panel, "Countdown", {0, 0.5f}, {1, 0.5f}, {20, -60}, {-20, 40}), "", 48);
    engine::Node* close = child(panel, "Close", {1, 1}, {1, 1}, {-130, -130}, {-20, -20});
    close->add_component<engine::Image>()->color = {0.85f, 0.85f, 0.85f, 1};
    label(child(close, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}), "×", 56)->color = {0.1f, 0.1f, 0.1f, 1};

    auto* view = root->add_component<SimulatedAdView>();
    view->kind_ = kind;
    view->remaining_ = seconds;
    view->ended_ = std::move(ended);
    view->countdown_ = countdown;
    // The listener holds a weak reference, so a tap that comes after the view is gone does
    // nothing.
    engine::Weak<SimulatedAdView> weak(view);
    close->add_component<engine::Button>()->add_listener([weak] {
        if (auto* v = weak.get()) v->Close();
    });
    // Needs countdown_ and remaining_ set above; it fills in the empty countdown text before the
    // first update.
    view->Refresh();
    return *view;
}

void SimulatedAdView::SetBannerVisible(bool visible) {
    auto& tree = engine::Engine::current().tree();
    engine::Node* banner = nullptr;
    tree.walk([&](engine::Node& n) {
        // A banner already marked for destruction is passed over, and a new one is built if
        // needed.
        if (!banner && n.name() == "SimulatedBanner" && !n.destroy_pending()) banner = &n;
    }, false);
    if (!banner) {
        if (!visible) return;
        banner = tree.create_node("SimulatedBanner");
        tree.keep(banner);
        banner->add_component<engine::Canvas>();
        // 320x50 at the bottom centre, in a band the screen keeps below the
        // game's canvas: it covers no control and takes no taps.
        engine::Node* strip = child(banner, "Strip", {0.5f, 0}, {0.5f, 0}, {-160, -banner_height}, {160, 0});
        auto* image = strip->add_component<engine::Image>();
        image->color = {0.95f, 0.8f, 0.2f, 1};
        image->raycast_target = false;
        label(child(strip, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}), "模拟横幅广告", 22)->color = {0.1f, 0.1f, 0.1f, 1};
    }
    banner->set_active(visible);
    engine::set_canvas_bottom_band(visible ? banner_height : 0);
}

void SimulatedAdView::Refresh() {
    // Rounds up, so 4.2 seconds left reads 5; the clamp keeps an overshoot from showing a negative
    // number.
    if (countdown_) countdown_->text = std::to_string(static_cast<int>(std::ceil(std::max(0.0, remaining_)))) + " 秒";
}

void SimulatedAdView::update() {
    if (finished_) return;
    remaining_ -= engine::Engine::current().time().unscaled_delta_time();
    Refresh();
    if (remaining_ <= engine::Time::kDueTolerance) Finish(true);
}

void SimulatedAdView::Close() {
    // Closing a 5 second ad after 2 seconds leaves 3, so it reports false.
    if (!finished_) Finish(remaining_ <= engine::Time::kDueTolerance);
}

void SimulatedAdView::Finish(bool watched) {
    // Set first, so a later update or Close cannot finish the ad twice.
    finished_ = true;
    engine::Engine::current().tree().destroy(&node());
    // The callback is moved out before it runs, leaving ended_ empty; an empty callback is
    // skipped.
    if (auto ended = std::exchange(ended_, nullptr)) ended(watched);
}

}  // namespace platform
