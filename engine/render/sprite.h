#pragma once
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/texture.h"

namespace engine {

// A sprite of the sprite store: the picture behind a key, or, for a known
// key without a picture, a placeholder the renderer draws from the key: a
// panel of the key's colour showing its caption, what the object is for a
// player (the key itself is for developers).
struct Sprite {
    std::string key;
    std::shared_ptr<const Texture> texture;  // null for a placeholder
    Color placeholder_color;
    std::string caption;
    // A backdrop (a wall, a window's back) is drawn without a frame, its
    // caption in a corner, so that it does not look like an object.
    bool backdrop = false;

    bool placeholder() const { return !texture; }
    int width() const { return texture ? texture->width : 0; }
    int height() const { return texture ? texture->height : 0; }
};

// A colour made from the key: the same key always gets the same colour,
// light enough for dark text on it.
Color placeholder_color(const std::string& key);

}  // namespace engine
