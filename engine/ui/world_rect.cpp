#include "engine/ui/world_rect.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

// p -> p * scale + offset (per axis).
struct Affine {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
    Vec2 apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
};

struct Layout {
    Rect local;         // unscaled rect in the parent's space
    Vec2 pivot;         // pivot point in the parent's space
    Affine parent;      // parent's space -> canvas
    Affine own;         // this node's space -> canvas
};

using Canvases = SceneTree::TypedList;

// The tree's list of canvases (a few) stands in for a cast of every
// component of every ancestor.
bool is_canvas(const Node& node, const Canvases& canvases) {
    for (size_t i = 0; i < canvases.nodes.size(); ++i)
        if (canvases.nodes[i] == &node)
            if (Component* c = canvases.list[i].get(); c && !c->destroy_pending()) return true;
    return false;
}

const Canvases& canvases_of(const Node& node) { return node.tree().typed_list<Canvas>(); }

// The layouts along the path from a root to the object last laid out,
// while a LayoutMemo is alive (its buffer kept from pass to pass).
struct Memo {
    int scopes = 0;
    std::vector<std::pair<const Node*, Layout>> path;
};
thread_local Memo memo;

Layout compute_layout(const Node& node, const Canvases& canvases);

Layout layout_of(const Node& node, const Canvases& canvases) {
    if (memo.scopes == 0) return compute_layout(node, canvases);
    for (size_t i = memo.path.size(); i-- > 0;)
        if (memo.path[i].first == &node) return memo.path[i].second;
    Layout l = compute_layout(node, canvases);
    // The parent, when it was laid out, is on the path now: cut after it.
    size_t keep = 0;
    if (const Node* p = node.parent())
        for (size_t i = memo.path.size(); i-- > 0;)
            if (memo.path[i].first == p) {
                keep = i + 1;
                break;
            }
    memo.path.resize(keep);
    memo.path.emplace_back(&node, l);
    return l;
}

Layout compute_layout(const Node& node, const Canvases& canvases) {
    if (is_canvas(node, canvases)) {
        Rect r = Canvas::reference_rect();
        return {r, r.center(), {}, {}};
    }
    Rect parent_rect = Canvas::reference_rect();
    Affine parent;
    if (Node* p = node.parent()) {
        Layout pl = layout_of(*p, canvases);
        parent_rect = pl.local;
        parent = pl.own;
    }
    RectTransform rt = node.rect();
    Vec2 s = rt.scale;
    rt.scale = {1, 1};
    Rect r = rt.rect_in(parent_rect);
    Vec2 pivot{r.x + r.width * rt.pivot.x, r.y + r.height * rt.pivot.y};
    // own = parent ∘ (scale about the pivot)
    Affine own;
    own.scale = {s.x * parent.scale.x, s.y * parent.scale.y};
    own.offset = {pivot.x * (1 - s.x) * parent.scale.x + parent.offset.x,
                  pivot.y * (1 - s.y) * parent.scale.y + parent.offset.y};
    return {r, pivot, parent, own};
}

Rect transform_rect(const Affine& a, const Rect& r) {
    Vec2 p0 = a.apply({r.x, r.y});
    Vec2 p1 = a.apply({r.x + r.width, r.y + r.height});
    // A negative scale swaps the corners; sorting them keeps width and height from turning
    // negative.
    float x0 = std::min(p0.x, p1.x), x1 = std::max(p0.x, p1.x);
    float y0 = std::min(p0.y, p1.y), y1 = std::max(p0.y, p1.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 canvas_centre() { return Canvas::reference_rect().center(); }

}  // namespace

LayoutMemo::LayoutMemo() {
    if (memo.scopes++ == 0) memo.path.clear();
}

LayoutMemo::~LayoutMemo() {
    if (--memo.scopes == 0) memo.path.clear();
}

Rect world_rect(const Node& node) {
    Layout l = layout_of(node, canvases_of(node));
    return transform_rect(l.own, l.local);
}

Vec2 world_scale(const Node& node) { return layout_of(node, canvases_of(node)).own.scale; }

Rect local_rect(const Node& node) { return layout_of(node, canvases_of(node)).local; }

Vec2 canvas_to_world(Vec2 canvas_point) { return canvas_point - canvas_centre(); }

Vec2 world_to_canvas(Vec2 world_point) { return world_point + canvas_centre(); }

Vec2 world_position(const Node& node) {
    Layout l = layout_of(node, canvases_of(node));
    return canvas_to_world(l.parent.apply(l.pivot));
}

void set_world_position(Node& node, Vec2 world) {
    if (node.get_component<Canvas>()) return;
    Layout l = layout_of(node, canvases_of(node));
    if (l.parent.scale.x == 0 || l.parent.scale.y == 0) return;
    Vec2 c = world_to_canvas(world);
    Vec2 wanted{(c.x - l.parent.offset.x) / l.parent.scale.x, (c.y - l.parent.offset.y) / l.parent.scale.y};
    node.rect().anchored_position = node.rect().anchored_position + (wanted - l.pivot);
}

}  // namespace engine
