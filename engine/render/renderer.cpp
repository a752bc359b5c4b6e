/*
 * Draws one frame of an engine's scene through SDL: black, the camera's background inside its
 * viewport, the nodes' graphics and input fields, then the overlay tints across the whole screen.
 * A node's rect is worked out in canvas units and turned into pixels before anything is drawn.
 * Uploaded textures and rendered strings are kept between frames as SDL textures; drawing fills
 * these caches and the last step of the frame prunes them. The SDL_Renderer comes from outside and
 * is not destroyed here.
 */
#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/render/fonts.h"
#include "engine/render/sprite_store.h"
#include "engine/scene/overlay.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/ui/world_rect.h"

namespace engine {

namespace {

// Clamps, then rounds: 0.5 gives 128 and 1.7 gives 255.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

SDL_FRect to_sdl(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

// Adds up the angles from the node to its root, so a child turns with its parents.
float world_rotation(const Node& node) {
    float degrees = 0;
    for (const Node* n = &node; n; n = n->parent()) degrees += n->rect().rotation;
    return degrees;
}

// The camera's normalised viewport (origin bottom-left) on a frame.
Rect frame_viewport(int width, int height) {
    Rect v{0, 0, 1, 1};
    if (Camera* camera = Camera::main()) v = camera->viewport;
    // Clamps the edges, not the size, so a viewport hanging over the frame is cut at the border: x
    // -0.2 with width 1 spans 0 to 0.8.
    float x0 = std::clamp(v.x, 0.f, 1.f), x1 = std::clamp(v.x + v.width, 0.f, 1.f);
    float y0 = std::clamp(v.y, 0.f, 1.f), y1 = std::clamp(v.y + v.height, 0.f, 1.f);
    // Pixels count downwards, so the upper edge gives y: on a frame 400 high, y 0.25 with height
    // 0.5 starts at (1 - 0.75) * 400 = 100 and is 200 high.
    return {x0 * width, (1 - y1) * height, (x1 - x0) * width, (y1 - y0) * height};
}

// Both helpers rely on TextAlignment running row by row from the top left, three to a row: value 5
// is column 2 (right) in row 1 (middle).
int horizontal_of(TextAlignment a) { return static_cast<int>(a) % 3; }
int vertical_of(TextAlignment a) { return static_cast<int>(a) / 3; }

// The largest rect of the picture's proportions centred in `box`.
Rect fit_aspect(const Rect& box, int width, int height) {
    // Without an area there are no proportions to keep, and the division below would fail.
    if (width <= 0 || height <= 0 || box.width <= 0 || box.height <= 0) return box;
    // The smaller ratio makes both sides fit: a 200x100 picture in a 100x100 box is scaled by 0.5
    // to 100x50 and starts 25 below the box's top.
    float scale = std::min(box.width / width, box.height / height);
    float w = width * scale, h = height * scale;
    return {box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h};
}

}  // namespace

// Canvas y grows upwards, so the top edge is y + height. Taking min and abs of the two corners
// keeps the size from going negative.
Rect canvas_rect_to_pixels(const Rect& canvas_rect, const Rect& viewport) {
    Vec2 top_left = canvas_to_screen({canvas_rect.x, canvas_rect.y + canvas_rect.height}, viewport);
    Vec2 bottom_right = canvas_to_screen({canvas_rect.x + canvas_rect.width, canvas_rect.y}, viewport);
    return {std::min(top_left.x, bottom_right.x), std::min(top_left.y, bottom_right.y),
            std::abs(bottom_right.x - top_left.x), std::abs(bottom_right.y - top_left.y)};
}

Renderer::Renderer(SDL_Renderer* target) : target_(target) {}

// Must run while the SDL_Renderer still exists, because destroying that also frees its textures.
Renderer::~Renderer() {
    for (auto& [key, cached] : textures_) SDL_DestroyTexture(cached.texture);
    for (auto& [key, cached] : texts_) SDL_DestroyTexture(cached.texture);
}

void Renderer::draw_frame(Engine& engine, int width, int height) {
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    // Clears the whole frame, so what lies outside the viewport stays black.
    SDL_RenderClear(target_);

    Rect viewport = frame_viewport(width, height);
    Color background{0, 0, 0, 1};
    if (Camera* camera = Camera::main()) background = camera->background;
    SDL_SetRenderDrawColor(target_, channel(background.r), channel(background.g), channel(background.b), 255);
    SDL_FRect vp = to_sdl(viewport);
    SDL_RenderFillRectF(target_, &vp);

    // The background replaced what was there; nodes and tints are mixed over it by their alpha.
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    // There is no depth test: a node visited later covers the earlier ones.
    engine.tree().walk(
        [&](Node& node) {
            if (!node.destroy_pending()) guarded("render " + node.name(), [&] { draw_node(engine, node, viewport); });
        },
        true);

    // The overlay's tints cover the whole screen, letterbox included.
    Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    for (const Color& tint : engine.overlay().quads()) fill(screen, tint, tint.a);
    // Has to follow the drawing, which marks the texts that are still in use.
    end_frame_caches();
}

void Renderer::draw_node(Engine& engine, Node& node, const Rect& viewport) {
    std::vector<Component*> components = node.components();
    // Nodes with nothing to draw leave here, before their rect is computed.
    bool drawable = std::any_of(components.begin(), components.end(), [](Component* c) {
        return dynamic_cast<Graphic*>(c) || dynamic_cast<InputField*>(c);
    });
    if (!drawable) return;
    Rect box = canvas_rect_to_pixels(world_rect(node), viewport);
    // Pixels per canvas unit, applied to font sizes: a canvas shown at half its reference width
    // turns size 40 into 20 pixels.
    float scale = canvas_screen_rect(viewport).width / Canvas::reference_width;
    for (Component* c : components) {
        if (!c->is_active_and_enabled() || c->destroy_pending()) continue;
        // An input field does not go through drawn_alpha(), so its opacity is taken from the
        // canvas groups directly.
        if (auto* field = dynamic_cast<InputField*>(c)) {
            draw_input_field(*field, box, CanvasGroup::combined_alpha(node));
            continue;
        }
        auto* graphic = dynamic_cast<Graphic*>(c);
        if (!graphic) continue;
        float alpha = graphic->drawn_alpha();
        if (alpha <= 0) continue;
        if (auto* image = dynamic_cast<Image*>(graphic)) draw_image(engine, *image, box, alpha);
        else if (auto* raw = dynamic_cast<RawImage*>(graphic)) draw_raw_image(*raw, box, alpha);
        else if (auto* text = dynamic_cast<Text*>(graphic)) draw_text(*text, box, alpha, scale);
    }
}

// `alpha` is the final opacity (the colour's own alpha is already in it).
void Renderer::fill(const Rect& box, Color color, float alpha) {
    if (alpha <= 0 || box.width <= 0 || box.height <= 0) return;
    SDL_SetRenderDrawColor(target_, channel(color.r), channel(color.g), channel(color.b), channel(alpha));
    SDL_FRect r = to_sdl(box);
    SDL_RenderFillRectF(target_, &r);
}

void Renderer::blit(const std::shared_ptr<const Texture>& texture, const Rect& box, Color tint, float alpha,
                    float rotation, bool mirror_x, bool mirror_y) {
    SDL_Texture* t = upload(texture);
    if (!t || box.width <= 0 || box.height <= 0) return;
    // Tint and opacity stay on the SDL texture, which several images may share, so they are set
    // again for each copy.
    SDL_SetTextureColorMod(t, channel(tint.r), channel(tint.g), channel(tint.b));
    SDL_SetTextureAlphaMod(t, channel(alpha));
    SDL_FRect r = to_sdl(box);
    // The canvas turns counter-clockwise for a positive angle, the screen
    // (y down) clockwise.
    int flip = (mirror_x ? SDL_FLIP_HORIZONTAL : 0) | (mirror_y ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(target_, t, nullptr, &r, -rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void Renderer::draw_image(Engine& engine, const Image& image, const Rect& box, float alpha) {
    if (image.sprite.empty()) {
        fill(box, image.color, alpha);
        return;
    }
    // An engine without a SpriteStore takes the same path as a key that does not resolve.
    SpriteStore* store = engine.system<SpriteStore>();
    std::shared_ptr<const Sprite> sprite = store ? store->get(image.sprite) : nullptr;
    if (!sprite) {
        // A key that does not resolve (logged by the store) shows as a plain
        // rect of the colour, as an image without a sprite does.
        fill(box, image.color, alpha);
        return;
    }
    if (sprite->placeholder()) {
        draw_placeholder(*sprite, image.color, box, alpha);
        return;
    }
    Rect target = image.preserve_aspect ? fit_aspect(box, sprite->width(), sprite->height()) : box;
    // A negative scale mirrors the picture (the rect itself stays upright).
    Vec2 scale = world_scale(image.node());
    blit(sprite->texture, target, image.color, alpha, world_rotation(image.node()), scale.x < 0, scale.y < 0);
}

void Renderer::draw_raw_image(const RawImage& image, const Rect& box, float alpha) {
    if (!image.texture || image.texture->empty()) {
        fill(box, image.color, alpha);
        return;
    }
    blit(image.texture, box, image.color, alpha, world_rotation(image.node()));
}

// A panel of the key's colour (tinted like a picture would be) with the key
// written across it, as large as fits.
void Renderer::draw_placeholder(const Sprite& sprite, Color tint, const Rect& box, float alpha) {
    Color panel = sprite.placeholder_color;
    fill(box, {panel.r * tint.r, panel.g * tint.g, panel.b * tint.b, 1}, alpha);
    // Too small for a border and a label, so the plain panel is all that shows.
    if (box.width < 8 || box.height < 6) return;
    Color border{panel.r * tint.r * 0.6f, panel.g * tint.g * 0.6f, panel.b * tint.b * 0.6f, 1};
    SDL_SetRenderDrawColor(target_, channel(border.r), channel(border.g), channel(border.b), channel(alpha));
    SDL_FRect r = to_sdl(box);
    SDL_RenderDrawRectF(target_, &r);
    // Below the smallest readable size the key wraps instead of shrinking.
    constexpr int smallest = 10;
    // Starts at 30% of the box height, within 10 to 28: a box 60 high starts at 18, one 200 high
    // at 28.
    int pixels = std::max(smallest, static_cast<int>(std::min(box.height * 0.3f, 28.f)));
    bool fits = false;
    for (; pixels >= smallest && !fits; pixels -= 2) {
        TTF_Font* font = Fonts::instance().at(pixels);
        int w = 0, h = 0;
        if (!font || TTF_SizeUTF8(font, sprite.key.c_str(), &w, &h) != 0) return;
        fits = w <= box.width * 0.92f;
    }
    // The loop takes 2 off once more after the last size it tried, so that is added back. A fit at
    // 18 arrives as 16 and becomes 18 again; no fit down to 10 arrives as 8, becomes 10 and is
    // wrapped.
    pixels = std::max(smallest, pixels + 2);
    text_in(sprite.key, pixels, box, 1, 1, !fits, {0.1f, 0.1f, 0.1f, 1}, alpha);
}

void Renderer::draw_text(const Text& text, const Rect& box, float alpha, float scale) {
    if (text.text.empty()) return;
    int pixels = std::max(1, static_cast<int>(std::lround(text.font_size * scale)));
    text_in(text.text, pixels, box, horizontal_of(text.alignment), vertical_of(text.alignment), true, text.color,
            alpha);
}

void Renderer::draw_input_field(const InputField& field, const Rect& box, float alpha) {
    if (field.text().empty() || alpha <= 0) return;
    // Half the box height, with a margin of a fifth of the height on each side: a 200x40 box gets
    // 20-pixel text in an area 184 wide that starts 8 in.
    int pixels = std::max(6, static_cast<int>(box.height * 0.5f));
    Rect inner{box.x + box.height * 0.2f, box.y, box.width - box.height * 0.4f, box.height};
    text_in(field.text(), pixels, inner, 0, 1, false, {0.196f, 0.196f, 0.196f, 1}, alpha);
}

// `horizontal` and `vertical` are 0 for left or top, 1 for the middle, and 2 for right or bottom.
void Renderer::text_in(const std::string& text, int pixels, const Rect& box, int horizontal, int vertical, bool wrap,
                       Color color, float alpha) {
    if (text.empty() || box.width <= 0 || box.height <= 0 || alpha <= 0) return;
    // 0 asks for no wrapping, so a wrapped text in a box narrower than one pixel still gets 1.
    int wrap_width = wrap ? std::max(1, static_cast<int>(box.width)) : 0;
    CachedText* rendered = rendered_text(text, pixels, wrap_width, horizontal);
    if (!rendered) return;
    float w = static_cast<float>(rendered->width), h = static_cast<float>(rendered->height);
    // Centred text may be wider than its box: 120 in a box of 100 starts 10 to the left and loses
    // 10 at each end to the clip.
    float x = horizontal == 0 ? box.x : horizontal == 1 ? box.x + (box.width - w) / 2 : box.x + box.width - w;
    float y = vertical == 0 ? box.y : vertical == 1 ? box.y + (box.height - h) / 2 : box.y + box.height - h;
    SDL_SetTextureColorMod(rendered->texture, channel(color.r), channel(color.g), channel(color.b));
    SDL_SetTextureAlphaMod(rendered->texture, channel(alpha));
    // What overflows the box is cut off.
    SDL_Rect clip{static_cast<int>(std::floor(box.x)), static_cast<int>(std::floor(box.y)),
                  static_cast<int>(std::ceil(box.width)) + 1, static_cast<int>(std::ceil(box.height)) + 1};
    SDL_RenderSetClipRect(target_, &clip);
    SDL_FRect r{x, y, w, h};
    SDL_RenderCopyF(target_, rendered->texture, nullptr, &r);
    // The clip is state of the renderer; left in place it would cut whatever is drawn next.
    SDL_RenderSetClipRect(target_, nullptr);
}

SDL_Texture* Renderer::upload(const std::shared_ptr<const Texture>& texture) {
    if (!texture || texture->empty()) return nullptr;
    auto it = textures_.find(texture.get());
    if (it != textures_.end()) {
        // The key is an address, which a new texture can get once the old one is freed, so the
        // entry counts only if its source is still this very object.
        if (it->second.source.lock() == texture) return it->second.texture;
        SDL_DestroyTexture(it->second.texture);  // the address of a texture that is gone
        textures_.erase(it);
    }
    SDL_Texture* t = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture->width,
                                       texture->height);
    if (!t) {
        log_error(std::string("cannot upload a texture: ") + SDL_GetError());
        return nullptr;
    }
    // The pixels are copied once per texture object, so a later change to them would not reach the
    // screen.
    SDL_UpdateTexture(t, nullptr, texture->rgba.data(), texture->width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // The source is held weakly: the cache does not keep a texture alive, and end_frame_caches()
    // can tell when it is gone.
    textures_[texture.get()] = CachedTexture{texture, t};
    return t;
}

// The cache owns the result's SDL texture. Returns nullptr when there is no font or the text
// cannot be rendered.
Renderer::CachedText* Renderer::rendered_text(const std::string& text, int pixels, int wrap_width, int horizontal) {
    // The text goes last because it may hold slashes itself, while the numbers before it cannot;
    // so two different requests never share a key. "OK" at 18 pixels, wrapped at 200 and centred,
    // is 18/200/1/OK.
    std::string key = std::to_string(pixels) + "/" + std::to_string(wrap_width) + "/" + std::to_string(horizontal) +
                      "/" + text;
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.used = true;
        return &it->second;
    }
    TTF_Font* font = Fonts::instance().at(pixels);
    if (!font) return nullptr;
    // Alignment is state of the font, which texts of one size share, so it is set for each
    // rendering. It lines up the lines within the block; text_in() places the block in its box.
    TTF_SetFontWrappedAlign(font, horizontal == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                  : horizontal == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                    : TTF_WRAPPED_ALIGN_RIGHT);
    // White lets the colour mod in text_in() produce the final colour, so one rendering serves
    // texts that differ just in colour or opacity.
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = wrap_width > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, wrap_width)
                                          : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (!surface) return nullptr;  // e.g. text of only line breaks
    SDL_Texture* t = SDL_CreateTextureFromSurface(target_, surface);
    // The size is taken before the surface is freed, and the entry starts as used so that it
    // outlives this frame.
    CachedText cached{t, surface->w, surface->h, true};
    SDL_FreeSurface(surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return &(texts_[key] = cached);
}

// Keeps what this frame drew; drops text nobody shows any more and the
// uploads of textures that are gone.
void Renderer::end_frame_caches() {
    // The flag is cleared here and set again by rendered_text(), so a text goes at the end of the
    // first frame that does not draw it.
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (!it->second.used) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
    // Uploads are kept for as long as their source lives, even through frames that do not draw
    // them.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
