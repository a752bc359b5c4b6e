#pragma once
#include <cstdint>
#include <map>
#include <tuple>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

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
class Component;
struct Sprite;

// Draws a frame of the engine's UI on an SDL renderer: the camera's
// background, every graphic in hierarchy order (each object before its
// children, later siblings in front: the order the pointer's hit test
// follows) with its canvas groups' alpha, then the overlay pass's
// full-screen tints, all cut to the canvas (the rest of the screen is black
// bars). The window and the
// headless captures use the same code; the latter on SDL's software
// renderer over a surface.
class Renderer {
public:
    explicit Renderer(SDL_Renderer* target);  // not owned
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A frame of width × height pixels (the target's output size). False
    // when the frame is the one the target holds already: nothing was drawn
    // and there is nothing new to present. `force` draws it regardless.
    bool draw_frame(Engine& engine, int width, int height, bool force = false);
    // The target lost what it held (exposed, resized): the next frame draws.
    void invalidate() { drawn_.clear(); }

private:
    struct CachedTexture {
        std::weak_ptr<const Texture> source;
        SDL_Texture* texture = nullptr;
    };
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        uint64_t last_frame = 0;
    };
    // The size a placeholder's caption is written at and its lines.
    struct PlaceholderLabel {
        int pixels = 0;
        std::string lines;
        uint64_t last_frame = 0;
    };
    // One drawing call of a frame, recorded so that a frame like the last
    // one costs no drawing.
    struct Command {
        enum class Kind : uint8_t { fill, outline, copy, copy_turned } kind = Kind::fill;
        bool blend = true;
        bool clipped = false;
        bool operator==(const Command&) const = default;
        uint8_t r = 0, g = 0, b = 0, a = 0;
        SDL_Texture* texture = nullptr;
        float x = 0, y = 0, width = 0, height = 0;
        double angle = 0;
        int flip = 0;
        int clip_x = 0, clip_y = 0, clip_width = 0, clip_height = 0;
    };

    enum class Drawn : uint8_t { nothing, image, raw_image, text, input_field };
    Drawn drawn_as(Component& c);
    void draw_component(Engine& engine, Component& component, const Rect& viewport);
    void draw_image(Engine& engine, const Image& image, const Rect& box, float alpha);
    void draw_raw_image(const RawImage& image, const Rect& box, float alpha);
    void draw_text(const Text& text, const Rect& box, float alpha, float scale);
    void draw_input_field(const InputField& field, const Rect& box, float alpha);
    void draw_placeholder(const Sprite& sprite, Color tint, const Rect& box, float alpha, bool show_key);
    void fill(const Rect& box, Color color, float alpha);
    void blit(const std::shared_ptr<const Texture>& texture, const Rect& box, Color tint, float alpha,
              float rotation, bool mirror_x = false, bool mirror_y = false);
    // Text laid out in `box`: horizontal 0 left, 1 centre, 2 right; vertical
    // 0 top, 1 middle, 2 bottom. Clipped to the box.
    void text_in(const std::string& text, int pixels, const Rect& box, int horizontal, int vertical, bool wrap,
                 Color color, float alpha);
    SDL_Texture* upload(const std::shared_ptr<const Texture>& texture);
    CachedText* rendered_text(const std::string& text, int pixels, int wrap_width, int horizontal);
    const PlaceholderLabel* placeholder_label(const std::string& caption, const Rect& box, int largest);
    void end_frame_caches();
    void run(const Command& command);
    // Cuts the commands from `first` on to `area`.
    void clip_to(const Rect& area, size_t first);

    SDL_Renderer* target_;
    std::map<const Texture*, CachedTexture> textures_;
    std::map<std::string, CachedText> texts_;
    // By the area's width and height and the largest size allowed.
    using LabelsBySize = std::map<std::tuple<float, float, int>, PlaceholderLabel>;
    std::map<std::string, LabelsBySize, std::less<>> placeholder_labels_;
    std::string key_;  // reused for cache keys
    std::unordered_map<const std::type_info*, Drawn> kinds_;
    uint64_t frame_ = 0;
    // Counts the textures made: a recorded pointer means the same picture
    // only while no texture was made (which could reuse a freed address).
    uint64_t texture_changes_ = 0;
    uint64_t drawn_texture_changes_ = 0;
    std::vector<Command> commands_;
    std::vector<Command> drawn_;  // what the target holds
};

// Canvas units to a pixel rect (origin top-left, y down) of the canvas as it
// lies in `viewport`.
Rect canvas_rect_to_pixels(const Rect& canvas_rect, const Rect& viewport);

}  // namespace engine
