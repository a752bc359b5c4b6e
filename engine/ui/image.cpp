/*
 * Registers an image's scene fields on top of those inherited from Graphic.
 */
#include "engine/ui/image.h"

namespace engine {

void Image::bind(ClassBinder<Image>& b) {
    b.inherit<Graphic>().field("sprite", &Image::sprite).field("preserveAspect", &Image::preserve_aspect);
}

}  // namespace engine
