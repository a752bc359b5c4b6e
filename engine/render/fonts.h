#pragma once
#include <filesystem>
#include <map>
#include <mutex>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// The text font, found on the system at first use: a CJK-capable font
// (the game's texts are Japanese), else any sans font. Without one, text is
// not drawn and that is logged once. Process-wide, like the fonts on disk.
class Fonts {
public:
    static Fonts& instance();

    // The font at `pixels` size, opened once per size; nullptr without a font.
    TTF_Font* at(int pixels);
    bool available();
    const std::filesystem::path& file() const { return file_; }

private:
    Fonts() = default;
    ~Fonts();
    void find();

    std::mutex mutex_;
    bool searched_ = false;
    bool started_ = false;
    std::filesystem::path file_;
    std::map<int, TTF_Font*> sizes_;
};

}  // namespace engine
