/*
 * Saves an image to one fixed path and passes that path to the native share dialog. Both public
 * entry points start the same coroutine, and ShareTexture turns to the screen capture when it has
 * no texture. The coroutine prepares the folder, waits for the frame to end, obtains and writes
 * the image, waits again and only then calls Share.
 */
#include "framework/native/kelvos_native_share.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/io/file_system.h"
#include "engine/platform/platform_identity.h"
#include "engine/render/image_codec.h"
#include "engine/render/screen_capture.h"
#include "framework/native/kv_core_utils.h"

namespace com::tavrin::kelvos {

void KelvosNativeShare::ShareTexture(const std::string& title, const std::string& desc, const std::string& url,
                                     const engine::Texture* texture) {
    if (!texture) {
        ShareScreenShot(title, desc, url);
        return;
    }
    start_routine(ShareRoutine(title, desc, url, *texture, false));
}

void KelvosNativeShare::ShareScreenShot(const std::string& title, const std::string& desc, const std::string& url) {
    start_routine(ShareRoutine(title, desc, url, {}, true));
}

// The arguments are taken by value because the coroutine outlives the call that starts it;
// references could dangle across the waits.
engine::Routine KelvosNativeShare::ShareRoutine(std::string title, std::string desc, std::string url,
                                                engine::Texture texture, bool capture) {
    auto folder = engine::Engine::current().paths().persistent_data() / "datas";
    if (!engine::files::exists(folder)) {
        engine::log("create temp screenshot directory");
        engine::files::create_directories(folder);
    }
    // The capture shows the finished frame.
    co_await engine::WaitForEndOfFrame{};
    if (capture) texture = engine::capture_screen(engine::Engine::current());
    auto imagePath = folder / "screencapture.jpg";
    if (!engine::save_jpg(texture, imagePath)) {
        engine::log_error("[KelvosNativeShare] the share image could not be written: " + imagePath.string());
        // Stops before Share, so the dialog is not given a path whose image failed to write.
        co_return;
    }
    co_await engine::WaitForEndOfFrame{};
    co_await engine::WaitForSecondsRealtime{0.2};
    Instance().Share(title, desc, url, imagePath.string());
}

void KelvosNativeShare::Share(const std::string& title, const std::string& desc, const std::string& url,
                              const std::string& imagePath) {
    // In the editor the image has been written by now, but no Java call is made.
    if (engine::platform::is_editor()) return;
    KVCoreUtils::SocialShare(title, desc, url, imagePath);
}

}  // namespace com::tavrin::kelvos
