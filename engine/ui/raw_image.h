#pragma once
#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/texture.h"

namespace engine {

// A texture made in code (a decoded download, a screen capture), drawn
// stretched over the node's rect. The size is the layout's, set in code.
class RawImage : public Graphic {
public:
    std::shared_ptr<const Texture> texture;

    void set_texture(std::shared_ptr<const Texture> t) { texture = std::move(t); }
    void set_texture(Texture t) { texture = std::make_shared<const Texture>(std::move(t)); }
    // Sizes the node's rect to the texture's pixel size.
    void set_native_size();

    static void bind(ClassBinder<RawImage>& b);
};

}  // namespace engine
