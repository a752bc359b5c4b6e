/*
 * Draws the engine's current frame into a memory surface and hands it back as an RGBA texture, or
 * writes it out as a PNG. save_screenshot calls capture_screen, which works out the pixel size and
 * passes it to render_frame, where the drawing is done. Failure travels back as an empty texture,
 * with the reason already logged.
 */
#include "engine/render/screen_capture.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/render/image_codec.h"
#include "engine/render/renderer.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"

namespace engine {

Texture render_frame(Engine& engine, int width, int height) {
    Texture frame;
    if (width <= 0 || height <= 0) {
        log_error("cannot render a frame of " + std::to_string(width) + "x" + std::to_string(height) + " pixels");
        return frame;
    }
    // RGBA32 means the bytes lie in R, G, B, A order on any machine, so rows can be copied into
    // the texture unconverted.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* target = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!target) {
        log_error(std::string("cannot make an off-screen renderer: ") + SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return frame;
    }
    {
        // The inner scope ends the Renderer, which holds textures made on target but does not own
        // it, before target is destroyed.
        Renderer renderer(target);
        renderer.draw_frame(engine, width, height);
        // SDL may batch drawing calls; the flush carries them out before the pixels are read.
        SDL_RenderFlush(target);
    }
    frame.width = width;
    frame.height = height;
    frame.rgba.resize(static_cast<size_t>(width) * height * 4);
    SDL_LockSurface(surface);
    // Copied row by row because the surface's pitch may exceed width * 4.
    for (int y = 0; y < height; ++y)
        std::memcpy(frame.rgba.data() + static_cast<size_t>(y) * width * 4,
                    static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    static_cast<size_t>(width) * 4);
    SDL_UnlockSurface(surface);
    SDL_DestroyRenderer(target);
    SDL_FreeSurface(surface);
    // The surface is opaque: nothing behind the frame shows through.
    for (size_t i = 3; i < frame.rgba.size(); i += 4) frame.rgba[i] = 255;
    return frame;
}

// A band kept below the canvas lengthens the picture instead of shrinking
// the canvas in it.
Texture capture_screen(Engine& engine) {
    int width = std::max(1, Screen::width()), height = std::max(1, Screen::height());
    // The smaller ratio lets the whole canvas fit. Were the reference 1280x720, a 1920x1080 screen
    // would give 1.5, and a band of 40 would add 60 rows.
    float scale = std::min(static_cast<float>(width) / Canvas::reference_width,
                           static_cast<float>(height) / Canvas::reference_height);
    float band = canvas_bottom_band() * scale;
    return render_frame(engine, width, height + static_cast<int>(std::lround(band)));
}

bool save_screenshot(Engine& engine, const std::filesystem::path& png) {
    Texture frame = capture_screen(engine);
    if (frame.empty()) return false;
    if (!save_png(frame, png)) {
        log_error("cannot write the screenshot " + png.string());
        return false;
    }
    return true;
}

}  // namespace engine
