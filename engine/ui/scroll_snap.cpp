/*
 * Lays pages out in a row and slides the content so that the chosen page fills the view.
 * change_page sets the index and the start and end of a move, which update then plays frame by
 * frame, while jump_to places the content at once. Both raise on_release before returning. The ids
 * recorded by the last layout tell when the children have changed.
 */
#include "engine/ui/scroll_snap.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/tween/ease.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/world_rect.h"

namespace engine {

ScrollRect* ScrollSnap::scroll_rect() const { return node().get_component<ScrollRect>(); }

Node* ScrollSnap::content() const {
    ScrollRect* s = scroll_rect();
    return s ? s->content.get() : nullptr;
}

int ScrollSnap::page_count() const {
    Node* c = content();
    return c ? int(c->child_count()) : 0;
}

// The stored index may exceed the range after pages were removed, so it is clamped on reading.
int ScrollSnap::current_page() const { return std::clamp(current_, 0, std::max(0, page_count() - 1)); }

float ScrollSnap::page_width() const { return local_rect(node()).width; }

int ScrollSnap::wrap(int index) const {
    int n = page_count();
    if (n <= 0) return 0;
    // The second modulo handles negative indices: with 3 pages, -1 % 3 is -1, and (-1 + 3) % 3
    // gives page 2.
    if (wrap_around) return ((index % n) + n) % n;
    return std::clamp(index, 0, n - 1);
}

// Pages run to the right, so the content shifts left: page 2 at width 640 needs x = -1280.
float ScrollSnap::content_x_for(int index) const { return -float(index) * page_width(); }

void ScrollSnap::change_page(int index) {
    ensure_layout();
    current_ = wrap(index);
    if (Node* c = content()) {
        // Starting from the present position lets a snap made during a move, or after a drag,
        // continue without a jump.
        move_from_ = c->rect().anchored_position.x;
        move_to_ = content_x_for(current_);
        move_elapsed_ = 0;
        moving_ = transition_time > 0 && move_from_ != move_to_;
        if (!moving_) c->rect().anchored_position.x = move_to_;
    }
    // Raised last, so a listener already sees the new index and move.
    on_release(current_);
}

void ScrollSnap::jump_to(int index) {
    current_ = wrap(index);
    moving_ = false;
    if (Node* c = content()) c->rect().anchored_position.x = content_x_for(current_);
    on_release(current_);
}

void ScrollSnap::size_content(int count) {
    Node* c = content();
    if (!c) return;
    c->rect().size_delta.x = float(std::max(0, count)) * page_width();
}

void ScrollSnap::lay_out_pages() {
    Node* c = content();
    if (!c) return;
    float w = page_width();
    // Anchored to the parent's left edge with the pivot on its own left edge, the content has its
    // first page in view at x = 0; vertically it stretches with the parent.
    RectTransform& cr = c->rect();
    cr.anchor_min = {0, 0};
    cr.anchor_max = {0, 1};
    cr.pivot = {0, 0.5f};
    cr.size_delta = {0, 0};
    cr.anchored_position.y = 0;
    auto pages = c->children();
    laid_out_.clear();
    // Ids rather than pointers are kept, so comparing them later does not touch a removed page.
    for (Node* page : pages) laid_out_.push_back(page->id());
    for (size_t i = 0; i < pages.size(); ++i) {
        RectTransform& r = pages[i]->rect();
        r.anchor_min = {0, 0};
        r.anchor_max = {0, 1};
        r.pivot = {0.5f, 0.5f};
        r.size_delta = {w, 0};
        // The pivot is the page's centre, hence the half: at width 640, page 1 sits at 960.
        r.anchored_position = {w * (float(i) + 0.5f), 0};
    }
    size_content(int(pages.size()));
}

void ScrollSnap::ensure_layout() {
    Node* c = content();
    if (!c) return;
    // Equal counts are checked first, which keeps child(i) within range below.
    bool same = c->child_count() == laid_out_.size();
    for (size_t i = 0; same && i < laid_out_.size(); ++i) same = c->child(i)->id() == laid_out_[i];
    if (!same) lay_out_pages();
}

void ScrollSnap::reinitialise() {
    // The layout comes first because jump_to does not check it.
    lay_out_pages();
    jump_to(starting_page);
}

void ScrollSnap::awake() {
    if (!content()) log_warning("ScrollSnap on \"" + node().name() + "\": no scroll view with a content");
    reinitialise();
}

void ScrollSnap::update() {
    ensure_layout();
    if (!moving_) return;
    Node* c = content();
    if (!c) {
        moving_ = false;
        return;
    }
    move_elapsed_ += Engine::current().time().unscaled_delta_time();
    // With 0.25 seconds, 0.125 elapsed gives 0.5. The cap at 1 makes a late frame end exactly on
    // the target.
    float t = float(std::min(1.0, move_elapsed_ / transition_time));
    c->rect().anchored_position.x = lerp(move_from_, move_to_, evaluate_ease(Ease::OutQuad, t));
    if (t >= 1) moving_ = false;
}

void ScrollSnap::bind(ClassBinder<ScrollSnap>& b) {
    b.field("startingPage", &ScrollSnap::starting_page)
        .field("wrapAround", &ScrollSnap::wrap_around)
        .field("transitionTime", &ScrollSnap::transition_time);
}

}  // namespace engine
