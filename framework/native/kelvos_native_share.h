#pragma once
#include <string>

#include "engine/reflect/class_binder.h"
#include "engine/routine/routine.h"
#include "engine/ui/texture.h"
#include "framework/singleton/singleton_mono.h"

namespace com::tavrin::kelvos {

// Shares a text, a link and an image through the native share dialog; the
// image (a given texture or a capture of the screen) is written first to
// "datas/screencapture.jpg" under the persistent data folder.
class KelvosNativeShare : public SingletonMono<KelvosNativeShare> {
public:
    static void bind(engine::ClassBinder<KelvosNativeShare>&) {}

    // Without a texture, shares a capture of the screen.
    void ShareTexture(const std::string& title, const std::string& desc, const std::string& url,
                      const engine::Texture* texture);
    void ShareScreenShot(const std::string& title, const std::string& desc, const std::string& url);
    void Share(const std::string& title, const std::string& desc, const std::string& url, const std::string& imagePath);

private:
    engine::Routine ShareRoutine(std::string title, std::string desc, std::string url, engine::Texture texture,
                                 bool capture);
};

}  // namespace com::tavrin::kelvos
