#pragma once
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

// A sprite, by its key in the sprite store, drawn tinted with `color`. An
// empty key draws a plain rect of the colour.
class Image : public Graphic {
public:
    std::string sprite;
    bool preserve_aspect = false;

    // Scene fields: "color", "raycastTarget", "sprite", "preserveAspect".
    static void bind(ClassBinder<Image>& b);
};

}  // namespace engine
