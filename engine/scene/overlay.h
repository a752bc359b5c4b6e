#pragma once
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Immediate-mode full-screen drawing of the overlay pass (fades). Filled anew
// every frame; the renderer draws the quads above the scene.
class OverlayPainter {
public:
    void fill_screen(Color color) { quads_.push_back(color); }
    const std::vector<Color>& quads() const { return quads_; }
    void clear() { quads_.clear(); }

private:
    std::vector<Color> quads_;
};

}  // namespace engine
