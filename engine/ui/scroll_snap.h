#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"

namespace engine {

class Node;
class ScrollRect;

// The paged view: the children of its scroll view's content are pages laid
// out side by side in sibling order, each as wide as the view. The layout is
// redone whenever the content's children (or their order) changed since the
// last one, checked every frame and before every snap; a page moved by hand
// stays where it was put until then. A snap moves the content to a
// page with an animation (on unscaled time, out-quad); the page index is set
// and the release event raised at once, inside the call. Without wrap-around
// a target beyond the ends is clamped to the first or last page; with it the
// pages go round. Needs a ScrollRect with a content on the same object.
class ScrollSnap : public Component {
public:
    int starting_page = 0;        // scene field "startingPage"
    bool wrap_around = false;     // scene field "wrapAround"
    float transition_time = 0.25f;  // scene field "transitionTime", seconds

    // Raised with the reached page index by every snap and by the jump to
    // the starting page.
    Signal<int> on_release;

    // Index of the page in view, always within 0 .. page_count() − 1 (0 with
    // no pages).
    int current_page() const;
    int page_count() const;

    // Snaps to `index` (clamped or wrapped); used with current_page() ± 1.
    void change_page(int index);
    void next_page() { change_page(current_page() + 1); }
    void previous_page() { change_page(current_page() - 1); }

    // After the pages changed: lays them out again, sizes the content for
    // the present page count and jumps, without animation, to the starting
    // page (raising the release event).
    void reinitialise();
    // Sizes the content for `count` pages (the pages are not moved).
    void size_content(int count);

    bool moving() const { return moving_; }
    float page_width() const;
    Node* content() const;
    ScrollRect* scroll_rect() const;

    void awake() override;
    void update() override;

    static void bind(ClassBinder<ScrollSnap>& b);

private:
    int wrap(int index) const;
    void lay_out_pages();
    // Lays the pages out again when the content's children changed.
    void ensure_layout();
    void jump_to(int index);
    float content_x_for(int index) const;

    int current_ = 0;
    bool moving_ = false;
    float move_from_ = 0;
    float move_to_ = 0;
    double move_elapsed_ = 0;
    std::vector<ObjectId> laid_out_;  // the pages of the last layout, in order
};

}  // namespace engine
