#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/texture.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Engine;
class Node;
class Image;
class RawImage;
class Text;
class InputField;
struct Sprite;

// Draws a frame of the engine's UI on an SDL renderer: the camera's
// background, every graphic in hierarchy order (each object before its
// children, later siblings in front: the order the pointer's hit test
// follows) with its canvas groups' alpha, then the overlay pass's
// full-screen tints. The window and the
// headless captures use the same code; the latter on SDL's software
// renderer over a surface.
class Renderer {
public:
    explicit Renderer(SDL_Renderer* target);  // not owned
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A frame of width × height pixels (the target's output size).
    void draw_frame(Engine& engine, int width, int height);

private:
    struct CachedTexture {
        std::weak_ptr<const Texture> source;
        SDL_Texture* texture = nullptr;
    };
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool used = false;
    };

    void draw_node(Engine& engine, Node& node, const Rect& viewport);
    void draw_image(Engine& engine, const Image& image, const Rect& box, float alpha);
    void draw_raw_image(const RawImage& image, const Rect& box, float alpha);
    void draw_text(const Text& text, const Rect& box, float alpha, float scale);
    void draw_input_field(const InputField& field, const Rect& box, float alpha);
    void draw_placeholder(const Sprite& sprite, Color tint, const Rect& box, float alpha);
    void fill(const Rect& box, Color color, float alpha);
    void blit(const std::shared_ptr<const Texture>& texture, const Rect& box, Color tint, float alpha,
              float rotation, bool mirror_x = false, bool mirror_y = false);
    // Text laid out in `box`: horizontal 0 left, 1 centre, 2 right; vertical
    // 0 top, 1 middle, 2 bottom. Clipped to the box.
    void text_in(const std::string& text, int pixels, const Rect& box, int horizontal, int vertical, bool wrap,
                 Color color, float alpha);
    SDL_Texture* upload(const std::shared_ptr<const Texture>& texture);
    CachedText* rendered_text(const std::string& text, int pixels, int wrap_width, int horizontal);
    void end_frame_caches();

    SDL_Renderer* target_;
    std::map<const Texture*, CachedTexture> textures_;
    std::map<std::string, CachedText> texts_;
};

// Canvas units to a pixel rect (origin top-left, y down) of the canvas as it
// lies in `viewport`.
Rect canvas_rect_to_pixels(const Rect& canvas_rect, const Rect& viewport);

}  // namespace engine
