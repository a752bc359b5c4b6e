/*
 * Draws an engine's scene by building a list of commands and running it only when the list or a
 * texture differs from what was last drawn. draw_frame walks the graphics and input fields in draw
 * order, turns their rects into pixels and appends fills, outlines and texture copies; the
 * overlay's tints come last, and everything after the two background fills is clipped to the shown
 * area. Uploaded textures, rendered texts and caption layouts are cached across frames. Commands
 * hold raw pointers to cached SDL textures, so the caches are pruned only after the list has run.
 */
#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <typeinfo>

#include "engine/engine.h"
#include "engine/render/fonts.h"
#include "engine/render/sprite_store.h"
#include "engine/render/text_wrap.h"
#include "engine/scene/overlay.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/ui/world_rect.h"

namespace engine {

namespace {

// Clamping first makes a value outside 0..1 saturate instead of wrap: 1.2 gives 255, -0.1 gives 0,
// and 0.5 gives 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

// Sums the rotations from the node up to its root: a node turned 30 degrees under a parent turned
// 15 gives 45.
float world_rotation(const Node& node) {
    float degrees = 0;
    for (const Node* n = &node; n; n = n->parent()) degrees += n->rect().rotation;
    return degrees;
}

// The camera's normalised viewport (origin bottom-left) on a frame.
Rect frame_viewport(int width, int height) {
    // Without a main camera the whole frame is the viewport. The edges are clamped one by one, so
    // a viewport that hangs over is cut, not shifted: x = 0.5 with width 1 spans 0.5 to 1. Pixels
    // count downwards, so the top edge y1 gives the pixel y: the lower half of a 600-pixel frame
    // starts at 300.
    Rect v{0, 0, 1, 1};
    if (Camera* camera = Camera::main()) v = camera->viewport;
    float x0 = std::clamp(v.x, 0.f, 1.f), x1 = std::clamp(v.x + v.width, 0.f, 1.f);
    float y0 = std::clamp(v.y, 0.f, 1.f), y1 = std::clamp(v.y + v.height, 0.f, 1.f);
    return {x0 * width, (1 - y1) * height, (x1 - x0) * width, (y1 - y0) * height};
}

// Both functions rely on the enum being numbered row by row, three to a row: value 5 is column 2
// (right) and row 1 (middle).
int horizontal_of(TextAlignment a) { return static_cast<int>(a) % 3; }
int vertical_of(TextAlignment a) { return static_cast<int>(a) / 3; }

// The largest rect of the picture's proportions centred in `box`.
Rect fit_aspect(const Rect& box, int width, int height) {
    // Without an area on either side there is no proportion to keep, and the divisions below need
    // a non-zero size.
    if (width <= 0 || height <= 0 || box.width <= 0 || box.height <= 0) return box;
    // The smaller ratio decides: a 200x100 picture in a 100x100 box is scaled by 0.5 to 100x50 and
    // placed 25 below the top.
    float scale = std::min(box.width / width, box.height / height);
    float w = width * scale, h = height * scale;
    return {box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h};
}

// Black or white, whichever reads better on `back`.
Color ink_on(Color back) {
    // Undoes the sRGB curve, because the luminance weights hold for linear light. A grey of 0.5
    // comes to about 0.214, above the threshold, and so gets the dark ink.
    auto linear = [](float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    float luminance = 0.2126f * linear(back.r) + 0.7152f * linear(back.g) + 0.0722f * linear(back.b);
    // Contrast against black (L + 0.05) / 0.05 and white 1.05 / (L + 0.05) meet at L = 0.179.
    return luminance > 0.179f ? Color{0.08f, 0.08f, 0.08f, 1} : Color{1, 1, 1, 1};
}

// The returned function keeps the font pointer and must not outlive the font. The piece is copied
// because SDL_ttf needs a terminated string; a piece that cannot be measured counts as 0 wide.
TextMeasure measure_with(TTF_Font* font) {
    return [font](std::string_view piece) {
        int w = 0, h = 0;
        std::string s(piece);
        return TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0 ? static_cast<float>(w) : 0.f;
    };
}

}  // namespace

// Canvas y grows upwards, so the top edge is y + height. Taking the minimum and the absolute
// difference keeps the pixel size from being negative whichever way the corners fall.
Rect canvas_rect_to_pixels(const Rect& canvas_rect, const Rect& viewport) {
    Vec2 top_left = canvas_to_screen({canvas_rect.x, canvas_rect.y + canvas_rect.height}, viewport);
    Vec2 bottom_right = canvas_to_screen({canvas_rect.x + canvas_rect.width, canvas_rect.y}, viewport);
    return {std::min(top_left.x, bottom_right.x), std::min(top_left.y, bottom_right.y),
            std::abs(bottom_right.x - top_left.x), std::abs(bottom_right.y - top_left.y)};
}

// The SDL renderer is borrowed: it is not destroyed here, and it has to outlive this object, whose
// cached textures belong to it.
Renderer::Renderer(SDL_Renderer* target) : target_(target) {}

Renderer::~Renderer() {
    for (auto& [key, cached] : textures_) SDL_DestroyTexture(cached.texture);
    for (auto& [key, cached] : texts_) SDL_DestroyTexture(cached.texture);
}

// Returns whether anything was drawn to the target; false means the list matched the last one
// drawn. `force` draws even then, for a target that no longer holds the last picture.
bool Renderer::draw_frame(Engine& engine, int width, int height, bool force) {
    // Advanced before any drawing, since cache entries used below are stamped with it and their
    // idle time is counted from it.
    ++frame_;
    commands_.clear();
    Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    // Filling the whole target is a command too, so a changed frame size alone makes the list
    // differ from the last one.
    Command clear{Command::Kind::fill, false};
    clear.a = 255;
    clear.width = screen.width;
    clear.height = screen.height;
    commands_.push_back(clear);

    // Only the canvas is shown: what lies beside it (the neighbouring walls
    // of a paged view, say) is cut off and the rest of the screen stays a
    // black bar.
    Rect viewport = frame_viewport(width, height);
    // The background and the tints fill the canvas rect, while the shown rect is what the scene is
    // clipped to.
    Rect canvas = canvas_screen_rect(viewport);
    Rect shown = shown_screen_rect(viewport);
    Color background{0, 0, 0, 1};
    if (Camera* camera = Camera::main()) background = camera->background;
    Command back{Command::Kind::fill, false};
    back.r = channel(background.r), back.g = channel(background.g), back.b = channel(background.b), back.a = 255;
    back.x = canvas.x, back.y = canvas.y, back.width = canvas.width, back.height = canvas.height;
    commands_.push_back(back);

    // Marks where the scene's commands begin; the two fills above stay out of the clip.
    size_t first = commands_.size();
    // What draws, in draw order, from the list the tree keeps between its
    // changes; each ancestor's layout computed once.
    LayoutMemo layouts;
    for (const Weak<Component>& weak : engine.tree().components_of_type<Graphic, InputField>()) {
        Component* c = weak.get();
        // The list holds weak references, so a component may be gone, waiting for destruction by
        // itself or with its node, or switched off since the list was made.
        if (!c || c->destroy_pending() || c->node().destroy_pending() || !c->is_active_and_enabled()) continue;
        guarded_lazy([&] { return "render " + c->node().name(); }, [&] { draw_component(engine, *c, viewport); });
    }

    // Added after the components so that the tints lie over them, and before clip_to so that they
    // are cut as well.
    for (const Color& tint : engine.overlay().quads()) fill(canvas, tint, tint.a);
    clip_to(shown, first);

    // Comparing pointers is not enough: SDL may place a new texture at the address of a destroyed
    // one, and the commands would look equal though the picture differs. The counter rises with
    // each new upload or rendered text and catches that.
    bool same = !force && commands_ == drawn_ && texture_changes_ == drawn_texture_changes_;
    if (!same) {
        for (const Command& command : commands_) run(command);
        // Swapping keeps the storage of both vectors; the older list left in commands_ is cleared
        // at the start of the next frame.
        std::swap(commands_, drawn_);
        drawn_texture_changes_ = texture_changes_;
    }
    // Runs on unchanged frames too, so that unused entries go on ageing.
    end_frame_caches();
    return !same;
}

// Narrows the commands from `first` on to `area`. The area is rounded outwards so that partly
// covered edge pixels stay: 10.4 to 20.2 becomes 10 to 21.
void Renderer::clip_to(const Rect& area, size_t first) {
    int x0 = static_cast<int>(std::floor(area.x)), y0 = static_cast<int>(std::floor(area.y));
    int x1 = static_cast<int>(std::ceil(area.x + area.width)), y1 = static_cast<int>(std::ceil(area.y + area.height));
    for (size_t i = first; i < commands_.size(); ++i) {
        Command& c = commands_[i];
        int cx0 = x0, cy0 = y0, cx1 = x1, cy1 = y1;
        // A clip the command already has, such as a text's box, is intersected with the area and
        // not replaced.
        if (c.clipped) {
            cx0 = std::max(cx0, c.clip_x), cy0 = std::max(cy0, c.clip_y);
            cx1 = std::min(cx1, c.clip_x + c.clip_width), cy1 = std::min(cy1, c.clip_y + c.clip_height);
        }
        c.clipped = true;
        c.clip_x = cx0, c.clip_y = cy0;
        // Clips that do not meet would give a negative size: an area of 0..100 and a clip of
        // 120..150 leave 120..100, which becomes width 0, and run skips the command.
        c.clip_width = std::max(0, cx1 - cx0), c.clip_height = std::max(0, cy1 - cy0);
    }
}

void Renderer::run(const Command& c) {
    SDL_SetRenderDrawBlendMode(target_, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_FRect r{c.x, c.y, c.width, c.height};
    SDL_Rect clip{c.clip_x, c.clip_y, c.clip_width, c.clip_height};
    // An empty clip leaves nothing of the command to see.
    if (c.clipped && (clip.w <= 0 || clip.h <= 0)) return;
    SDL_RenderSetClipRect(target_, c.clipped ? &clip : nullptr);
    switch (c.kind) {
        case Command::Kind::fill:
            SDL_SetRenderDrawColor(target_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(target_, &r);
            break;
        case Command::Kind::outline:
            SDL_SetRenderDrawColor(target_, c.r, c.g, c.b, c.a);
            SDL_RenderDrawRectF(target_, &r);
            break;
        case Command::Kind::copy:
        case Command::Kind::copy_turned: {
            // SDL keeps these settings on the texture, and several commands may share one, so they
            // are set before each copy. Texts are rendered in white and get their colour here.
            SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(c.texture, c.a);
            if (c.kind == Command::Kind::copy)
                SDL_RenderCopyF(target_, c.texture, nullptr, &r);
            else
                SDL_RenderCopyExF(target_, c.texture, nullptr, &r, c.angle, nullptr,
                                  static_cast<SDL_RendererFlip>(c.flip));
            break;
        }
    }
    // Later commands, and whoever draws on the target next, start without a clip.
    if (c.clipped) SDL_RenderSetClipRect(target_, nullptr);
}

// What a component draws as depends only on its type; the answer is kept by
// type so that a frame makes no casts for components it has seen the like of.
Renderer::Drawn Renderer::drawn_as(Component& c) {
    // Keyed by the address of the type's info. Should one type have two such addresses, it would
    // only take a second entry with the same answer.
    const std::type_info* type = &typeid(c);
    if (auto it = kinds_.find(type); it != kinds_.end()) return it->second;
    // A subclass is drawn as the first of these bases it matches; a graphic that is none of them
    // draws nothing.
    Drawn kind = dynamic_cast<InputField*>(&c) ? Drawn::input_field
                 : dynamic_cast<Image*>(&c)    ? Drawn::image
                 : dynamic_cast<RawImage*>(&c) ? Drawn::raw_image
                 : dynamic_cast<Text*>(&c)     ? Drawn::text
                                               : Drawn::nothing;
    kinds_.emplace(type, kind);
    return kind;
}

void Renderer::draw_component(Engine& engine, Component& c, const Rect& viewport) {
    Drawn kind = drawn_as(c);
    if (kind == Drawn::nothing) return;
    Rect box = canvas_rect_to_pixels(world_rect(c.node()), viewport);
    // Handled before the cast to Graphic below, which suits only images, raw images and texts. Its
    // opacity is taken from the canvas groups directly instead of from drawn_alpha.
    if (kind == Drawn::input_field) {
        draw_input_field(static_cast<InputField&>(c), box, CanvasGroup::combined_alpha(c.node()));
        return;
    }
    auto& graphic = static_cast<Graphic&>(c);
    float alpha = graphic.drawn_alpha();
    if (alpha <= 0) return;
    if (kind == Drawn::image) {
        draw_image(engine, static_cast<Image&>(graphic), box, alpha);
    } else if (kind == Drawn::raw_image) {
        draw_raw_image(static_cast<RawImage&>(graphic), box, alpha);
    } else {
        // Pixels per canvas unit: a canvas shown at half its reference width gives 0.5, and a font
        // size of 40 is then rendered at 20 pixels.
        float scale = canvas_screen_rect(viewport).width / Canvas::reference_width;
        draw_text(static_cast<Text&>(graphic), box, alpha, scale);
    }
}

// `alpha` is the final opacity (the colour's own alpha is already in it).
void Renderer::fill(const Rect& box, Color color, float alpha) {
    // An invisible fill adds no command, so a change to it does not cause a redraw.
    if (alpha <= 0 || box.width <= 0 || box.height <= 0) return;
    Command c{Command::Kind::fill};
    c.r = channel(color.r), c.g = channel(color.g), c.b = channel(color.b), c.a = channel(alpha);
    c.x = box.x, c.y = box.y, c.width = box.width, c.height = box.height;
    commands_.push_back(c);
}

void Renderer::blit(const std::shared_ptr<const Texture>& texture, const Rect& box, Color tint, float alpha,
                    float rotation, bool mirror_x, bool mirror_y) {
    SDL_Texture* t = upload(texture);
    if (!t || box.width <= 0 || box.height <= 0) return;
    Command c{Command::Kind::copy_turned};
    c.texture = t;
    c.r = channel(tint.r), c.g = channel(tint.g), c.b = channel(tint.b), c.a = channel(alpha);
    c.x = box.x, c.y = box.y, c.width = box.width, c.height = box.height;
    // The canvas turns counter-clockwise for a positive angle, the screen
    // (y down) clockwise.
    c.angle = -rotation;
    c.flip = (mirror_x ? SDL_FLIP_HORIZONTAL : 0) | (mirror_y ? SDL_FLIP_VERTICAL : 0);
    commands_.push_back(c);
}

void Renderer::draw_image(Engine& engine, const Image& image, const Rect& box, float alpha) {
    // The alpha of 1 is only a filler: the opacity travels separately in `alpha`.
    Color color{image.color.r * image.shade.r, image.color.g * image.shade.g, image.color.b * image.shade.b, 1};
    if (image.sprite.empty()) {
        fill(box, color, alpha);
        return;
    }
    // An engine without a sprite store is treated like a key that does not resolve.
    SpriteStore* store = engine.system<SpriteStore>();
    std::shared_ptr<const Sprite> sprite = store ? store->get(image.sprite) : nullptr;
    if (!sprite) {
        // A key that does not resolve (logged by the store) shows as a plain
        // rect of the colour, as an image without a sprite does.
        fill(box, color, alpha);
        return;
    }
    if (sprite->placeholder()) {
        draw_placeholder(*sprite, color, box, alpha, engine.options().dev);
        return;
    }
    Rect target = image.preserve_aspect ? fit_aspect(box, sprite->width(), sprite->height()) : box;
    // A negative scale mirrors the picture (the rect itself stays upright).
    Vec2 scale = world_scale(image.node());
    blit(sprite->texture, target, color, alpha, world_rotation(image.node()), scale.x < 0, scale.y < 0);
}

// Drawn over the whole box, with no fitting to the picture's proportions, and no mirroring is
// asked for, unlike in draw_image.
void Renderer::draw_raw_image(const RawImage& image, const Rect& box, float alpha) {
    if (!image.texture || image.texture->empty()) {
        fill(box, image.color, alpha);
        return;
    }
    blit(image.texture, box, image.color, alpha, world_rotation(image.node()));
}

// A panel of the key's colour (tinted like a picture would be) with its
// caption written across it, as large as fits; a backdrop has no frame and
// its caption in the top-left corner. Developers see the key as well.
void Renderer::draw_placeholder(const Sprite& sprite, Color tint, const Rect& box, float alpha, bool show_key) {
    Color panel = sprite.placeholder_color;
    Color back{panel.r * tint.r, panel.g * tint.g, panel.b * tint.b, 1};
    fill(box, back, alpha);
    // A panel this small stays a bare fill, without frame, key or caption.
    if (box.width < 8 || box.height < 6) return;
    Color ink = ink_on(back);
    if (!sprite.backdrop) {
        Color border{back.r * 0.6f, back.g * 0.6f, back.b * 0.6f, 1};
        Command outline{Command::Kind::outline};
        outline.r = channel(border.r), outline.g = channel(border.g), outline.b = channel(border.b);
        outline.a = channel(alpha);
        outline.x = box.x, outline.y = box.y, outline.width = box.width, outline.height = box.height;
        commands_.push_back(outline);
    }
    constexpr int key_pixels = 10;
    // Placed in the bottom-left corner and added before the caption, which therefore lies over it
    // where they meet.
    if (show_key) text_in(sprite.key, key_pixels, box, 0, 2, false, ink, alpha * 0.8f);
    // A sprite without a caption shows its key to developers and an unlabelled panel to others.
    const std::string& caption = sprite.caption.empty() && show_key ? sprite.key : sprite.caption;
    if (caption.empty()) return;
    Rect area = box;
    // 45% of the panel's height and never above 28: a panel 50 high starts at 22 pixels.
    int largest = static_cast<int>(std::min(box.height * 0.45f, 28.f));
    int horizontal = 1, vertical = 1;
    if (sprite.backdrop) {
        float margin = std::max(4.f, box.width * 0.02f);
        largest = static_cast<int>(std::clamp(box.width * 0.035f, 10.f, 22.f));
        // Room for two lines at 1.4 times the font size. A backdrop 500 wide gets a margin of 10,
        // a largest size of 17 and an area of 480 by 47.6.
        area = {box.x + margin, box.y + margin, box.width - 2 * margin, largest * 1.4f * 2};
        horizontal = 0, vertical = 0;
    }
    const PlaceholderLabel* label = placeholder_label(caption, area, largest);
    // Without a font the panel and its frame remain, only unlabelled.
    if (!label) return;
    // The label's lines are already broken, so wrapping is off.
    text_in(label->lines, label->pixels, area, horizontal, vertical, false, ink, alpha);
}

// The caption is laid out once for a panel's size, not every frame: the
// largest size at which its lines fit, broken between words or characters.
const Renderer::PlaceholderLabel* Renderer::placeholder_label(const std::string& caption, const Rect& box,
                                                              int largest) {
    auto by_key = placeholder_labels_.find(caption);
    // Labels are kept in two levels: by caption, then by box size and largest font size.
    if (by_key == placeholder_labels_.end()) by_key = placeholder_labels_.emplace(caption, LabelsBySize{}).first;
    LabelsBySize& labels = by_key->second;
    // The size has to match exactly, so a panel that is being resized gets a new label for each
    // size it passes through; end_frame_caches drops them once they fall out of use.
    if (auto it = labels.find({box.width, box.height, largest}); it != labels.end()) {
        it->second.last_frame = frame_;
        return &it->second;
    }
    // Below the smallest readable size the caption is cut off instead.
    constexpr int smallest = 10;
    PlaceholderLabel label;
    // Goes down in steps of 2 to the first size that fits: 22, 20, 18 and so on. If none fits, the
    // last one tried is kept, which from 17 is 11. Raising `largest` to the smallest size makes
    // the loop run at least once, so the label is filled in.
    for (int pixels = std::max(smallest, largest); pixels >= smallest; pixels -= 2) {
        TTF_Font* font = Fonts::instance().at(pixels);
        if (!font) return nullptr;
        // Using 92% of the width, and 96% of the height below, leaves a little space around the
        // caption.
        WrappedText wrapped = wrap_text(caption, box.width * 0.92f, measure_with(font));
        label = PlaceholderLabel{pixels, joined_lines(wrapped.lines), frame_};
        float height = static_cast<float>(wrapped.lines.size() * TTF_FontLineSkip(font));
        if (wrapped.fits && height <= box.height * 0.96f) break;
    }
    return &(labels[{box.width, box.height, largest}] = std::move(label));
}

void Renderer::draw_text(const Text& text, const Rect& box, float alpha, float scale) {
    if (text.text.empty()) return;
    // Rounding could give 0 on a very small canvas; the font needs at least 1 pixel.
    int pixels = std::max(1, static_cast<int>(std::lround(text.font_size * scale)));
    text_in(text.text, pixels, box, horizontal_of(text.alignment), vertical_of(text.alignment), true, text.color,
            alpha);
}

void Renderer::draw_input_field(const InputField& field, const Rect& box, float alpha) {
    // Only the entered text is drawn here, so an empty field adds no command.
    if (field.text().empty() || alpha <= 0) return;
    int pixels = std::max(6, static_cast<int>(box.height * 0.5f));
    // Inset by a fifth of the height on both sides: a field 200 by 40 gets text of 20 pixels in an
    // area 184 wide that starts 8 in.
    Rect inner{box.x + box.height * 0.2f, box.y, box.width - box.height * 0.4f, box.height};
    text_in(field.text(), pixels, inner, 0, 1, false, {0.196f, 0.196f, 0.196f, 1}, alpha);
}

void Renderer::text_in(const std::string& text, int pixels, const Rect& box, int horizontal, int vertical, bool wrap,
                       Color color, float alpha) {
    if (text.empty() || box.width <= 0 || box.height <= 0 || alpha <= 0) return;
    // 0 stands for no wrapping, so a wrapped text in a box under one pixel wide gets 1 to keep the
    // two apart.
    int wrap_width = wrap ? std::max(1, static_cast<int>(box.width)) : 0;
    CachedText* rendered = rendered_text(text, pixels, wrap_width, horizontal);
    if (!rendered) return;
    float w = static_cast<float>(rendered->width), h = static_cast<float>(rendered->height);
    // 0 is left or top, 1 the centre, 2 right or bottom. A centred text larger than its box hangs
    // over evenly: 120 wide in a box of 100 starts 10 before it, and the clip cuts both ends.
    float x = horizontal == 0 ? box.x : horizontal == 1 ? box.x + (box.width - w) / 2 : box.x + box.width - w;
    float y = vertical == 0 ? box.y : vertical == 1 ? box.y + (box.height - h) / 2 : box.y + box.height - h;
    Command c{Command::Kind::copy};
    c.texture = rendered->texture;
    c.r = channel(color.r), c.g = channel(color.g), c.b = channel(color.b), c.a = channel(alpha);
    c.x = x, c.y = y, c.width = w, c.height = h;
    // What overflows the box is cut off.
    c.clipped = true;
    c.clip_x = static_cast<int>(std::floor(box.x));
    c.clip_y = static_cast<int>(std::floor(box.y));
    // The extra pixel makes up for rounding the start down: a box from 10.6 to 20.4 is 9.8 wide,
    // and starting at 10 with width 10 + 1 it is covered up to 21.
    c.clip_width = static_cast<int>(std::ceil(box.width)) + 1;
    c.clip_height = static_cast<int>(std::ceil(box.height)) + 1;
    commands_.push_back(c);
}

SDL_Texture* Renderer::upload(const std::shared_ptr<const Texture>& texture) {
    if (!texture || texture->empty()) return nullptr;
    auto it = textures_.find(texture.get());
    if (it != textures_.end()) {
        // The cache is keyed by address, and a new texture may sit where a freed one was. The weak
        // reference tells them apart: for the freed one it locks to nothing.
        if (it->second.source.lock() == texture) return it->second.texture;
        SDL_DestroyTexture(it->second.texture);  // the address of a texture that is gone
        textures_.erase(it);
    }
    // The pixels are uploaded once per Texture object. Changing them in the same object later
    // would not reach the screen; new pixels need a new Texture.
    SDL_Texture* t = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture->width,
                                       texture->height);
    if (!t) {
        log_error(std::string("cannot upload a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, texture->rgba.data(), texture->width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Tells draw_frame that a texture is new even if its address is one the last list already
    // held.
    ++texture_changes_;
    textures_[texture.get()] = CachedTexture{texture, t};
    return t;
}

Renderer::CachedText* Renderer::rendered_text(const std::string& text, int pixels, int wrap_width, int horizontal) {
    // The text comes last, so slashes in it cannot be mistaken for separators: "Play" at 20
    // pixels, unwrapped and centred, has the key "20/0/1/Play". The colour is left out, as it is
    // applied when the command runs, so one rendering serves every colour.
    key_.assign(std::to_string(pixels)).append("/").append(std::to_string(wrap_width)).append("/");
    key_.append(std::to_string(horizontal)).append("/").append(text);
    if (auto it = texts_.find(key_); it != texts_.end()) {
        it->second.last_frame = frame_;
        return &it->second;
    }
    TTF_Font* font = Fonts::instance().at(pixels);
    if (!font) return nullptr;
    // The font is shared by all texts of its size and keeps this setting, so it is set before each
    // rendering.
    TTF_SetFontWrappedAlign(font, horizontal == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                  : horizontal == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                    : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Color white{255, 255, 255, 255};
    // Lines are broken here (between words or characters, never inside a
    // word); the font only stacks them.
    std::string lines = wrap_width > 0 ? joined_lines(wrap_text(text, static_cast<float>(wrap_width),
                                                                measure_with(font)).lines)
                                       : text;
    // The single-line call does not break at line feeds, so a text with any goes through the
    // wrapped one, where a width of 0 breaks at line feeds only.
    SDL_Surface* surface = lines.find('\n') != std::string::npos
                               ? TTF_RenderUTF8_Blended_Wrapped(font, lines.c_str(), white, 0)
                               : TTF_RenderUTF8_Blended(font, lines.c_str(), white);
    if (!surface) return nullptr;  // e.g. text of only line breaks
    SDL_Texture* t = SDL_CreateTextureFromSurface(target_, surface);
    // The size is read before the surface is freed; the check for a failed texture can wait until
    // after.
    CachedText cached{t, surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    ++texture_changes_;
    return &(texts_[key_] = cached);
}

// Keeps what was drawn lately (text that blinks is not rendered anew each
// time it shows), at most a bounded number of texts; drops the uploads of
// textures that are gone.
void Renderer::end_frame_caches() {
    constexpr uint64_t kept_frames = 120;
    constexpr size_t most_texts = 256;
    bool over = texts_.size() > most_texts;
    for (auto it = texts_.begin(); it != texts_.end();) {
        uint64_t idle = frame_ - it->second.last_frame;
        // Above the limit, the texts not used in this frame go at once, not just the surplus.
        // Those used in this frame have an idle count of 0 and stay, however many they are.
        if (idle > kept_frames || (over && idle > 0)) {
            // The entry holds a raw pointer, so erasing it alone would leak the SDL texture.
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto by_key = placeholder_labels_.begin(); by_key != placeholder_labels_.end();) {
        LabelsBySize& labels = by_key->second;
        for (auto it = labels.begin(); it != labels.end();)
            it = frame_ - it->second.last_frame > kept_frames ? labels.erase(it) : std::next(it);
        // A caption goes once none of its sizes is left.
        by_key = labels.empty() ? placeholder_labels_.erase(by_key) : std::next(by_key);
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Uploads have no idle limit: one stays as long as its Texture lives, even while nothing
        // draws it.
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
