#pragma once
#include "engine/core/math.h"

namespace engine {

class Node;

// Layout in canvas space. A node's rect is computed from its parent's rect
// with RectTransform::rect_in; a root (or a node carrying a Canvas) has the
// reference canvas as its parent rect. Scales accumulate down the hierarchy
// (a scaled parent scales its children about its pivot); rotation is not
// taken into account.
Rect world_rect(const Node& node);

// While one is alive on a thread, the layouts computed there are kept along
// the current path from a root, so that a pass over many objects in
// hierarchy order (a frame's drawing, a hit test) computes each ancestor
// once. Nothing may move or re-parent an object meanwhile.
class LayoutMemo {
public:
    LayoutMemo();
    ~LayoutMemo();
    LayoutMemo(const LayoutMemo&) = delete;
    LayoutMemo& operator=(const LayoutMemo&) = delete;
};

// The product of the scales of the node and its ancestors.
Vec2 world_scale(const Node& node);

// The node's rect before any scale, in its parent's unscaled space: what the
// node's children lay themselves out in (its width is a page width, etc.).
Rect local_rect(const Node& node);

// World positions are canvas units measured from the centre of the canvas
// (the camera looks at the centre): world (0, 0) is canvas (320, 568). The
// position of a node is its pivot point.
Vec2 canvas_to_world(Vec2 canvas_point);
Vec2 world_to_canvas(Vec2 world_point);
Vec2 world_position(const Node& node);
// Moves the node (through its anchored position) so that its pivot lands on
// `world`. Does nothing under a parent of scale 0.
void set_world_position(Node& node, Vec2 world);

}  // namespace engine
