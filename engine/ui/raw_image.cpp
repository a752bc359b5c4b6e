/*
 * Sizes a raw image's rect from its texture, leaving the rect alone when there is none.
 */
#include "engine/ui/raw_image.h"

namespace engine {

void RawImage::set_native_size() {
    if (!texture) return;
    node().rect().size_delta = {float(texture->width), float(texture->height)};
}

void RawImage::bind(ClassBinder<RawImage>& b) { b.inherit<Graphic>(); }

}  // namespace engine
