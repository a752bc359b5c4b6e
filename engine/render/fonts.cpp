/*
 * Picks one font file from a fixed list of system paths and hands out SDL_ttf fonts opened from
 * it, one per pixel size. at() and available() take the mutex and then run find(), which searches
 * once. An empty file_ after that means no text, whatever step failed.
 */
#include "engine/render/fonts.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

namespace {

// In order of preference. The first is what the project's dependency script
// installs.
constexpr const char* candidates[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

}  // namespace

Fonts& Fonts::instance() {
    static Fonts fonts;
    return fonts;
}

Fonts::~Fonts() {
    // SDL_ttf must still be running while its fonts are closed, so TTF_Quit comes last.
    for (auto& [size, font] : sizes_) TTF_CloseFont(font);
    if (started_) TTF_Quit();
}

// The caller holds mutex_.
void Fonts::find() {
    if (searched_) return;
    // Set before the work, so a failed search is neither repeated nor logged again.
    searched_ = true;
    std::error_code ec;
    for (const char* candidate : candidates)
        if (std::filesystem::is_regular_file(candidate, ec)) {
            file_ = candidate;
            break;
        }
    if (file_.empty()) {
        log_error("no font found (install fonts-wqy-microhei): text is not drawn");
        return;
    }
    if (TTF_Init() != 0) {
        log_error(std::string("cannot start the font renderer, text is not drawn: ") + TTF_GetError());
        file_.clear();
        return;
    }
    started_ = true;
}

bool Fonts::available() {
    std::lock_guard lock(mutex_);
    find();
    return !file_.empty();
}

TTF_Font* Fonts::at(int pixels) {
    std::lock_guard lock(mutex_);
    find();
    if (file_.empty()) return nullptr;
    // Clamped before the lookup, so sizes 2 and 3 share the entry for 4.
    pixels = std::clamp(pixels, 4, 512);
    if (auto it = sizes_.find(pixels); it != sizes_.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(file_.c_str(), pixels, 0);
    if (!font) {
        log_error("cannot open the font " + file_.string() + ": " + TTF_GetError() + "; text is not drawn");
        // From now on every size gives nullptr without another attempt, even sizes opened earlier.
        file_.clear();
        return nullptr;
    }
    sizes_[pixels] = font;
    return font;
}

}  // namespace engine
