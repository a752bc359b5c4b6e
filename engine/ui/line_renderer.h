#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"

namespace engine {

// A line through points in world units. No scene draws one: the renderer
// does not draw lines, and the points are held for whoever reads them.
class LineRenderer : public Component {
public:
    std::vector<Vec3> positions;

    void set_position(size_t index, Vec3 point);

    // Scene field: "positions".
    static void bind(ClassBinder<LineRenderer>& b);
};

}  // namespace engine
