/*
 * Opens the game's pages and the support mail through the platform's URL opener, shares the game's
 * message with a store link, and puts faders on image objects. Addresses and texts come from
 * MainController. Both share methods end in the same share step: the iOS one reaches it directly
 * with the packaged icon's path, the Android one through a routine that first copies the icon to
 * the persistent folder.
 */
#include "game/promo/utilitie.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/io/file_system.h"
#include "engine/io/packaged_assets.h"
#include "engine/platform/system_language.h"
#include "engine/platform/url_opener.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/graphic.h"
#include "framework/native/kv_core_utils.h"
#include "game/flow/main_controller.h"
#include "game/flow/my_fade.h"

namespace {

constexpr const char* kIcon = "icon.png";

void logError(const std::string& op, const std::string& message) {
    engine::log_error("Utilitie/" + op + ": " + message);
}

void open(const std::string& url) { engine::platform::UrlOpener::instance().open(url); }

// The share dialog gets the text and the link; the image is optional. The
// text ends in the blank before the link, and the framework puts one blank
// between text and link itself: without that blank the shared text is the
// message followed by the link.
void share(const std::string& op, const std::string& link, const std::string& imagePath) {
    std::string text = MainController::SNSMESSAGE;
    // The blank is removed from a local copy, so SNSMESSAGE itself stays unchanged for the next
    // share.
    if (text.ends_with(' ')) text.pop_back();
    try {
        com::tavrin::kelvos::KVCoreUtils::SocialShare("", text, link, imagePath);
    } catch (const std::exception& e) {
        logError(op, std::string("（例外）シェアできませんでした。") + e.what());
    }
}

// Each call adds a new myFade, and the two direction flags are always opposites.
void addFader(engine::Node& obj, bool fadeIn, bool destroyAtEnd) {
    auto* fader = obj.add_component<myFade>();
    fader->isFadeIn = fadeIn;
    fader->isFadeOut = !fadeIn;
    fader->isFinishDestroy = destroyAtEnd;
}

}  // namespace

void Utilitie::bind(engine::ClassBinder<Utilitie>& b) {
    b.method("iOS_sns_Send", &Utilitie::iOS_sns_Send).method("Android_sns_Send", &Utilitie::Android_sns_Send);
}

void Utilitie::awake() {
    // A duplicate takes its whole object with it, and the return keeps that object from being
    // registered as kept below.
    if (Instance() != this) {
        node().destroy();
        return;
    }
    node().tree().keep(&node());
}

// Keys are matched exactly, including case: "LINE" is logged as unknown.
void Utilitie::sns_open(const std::string& sns) {
    if (sns == "line") open(MainController::LINE_URL);
    else if (sns == "twitter") open(MainController::TWITTER_URL);
    else logError("sns_open", "（例外）不明なSNS「" + sns + "」のため何も開きません。");
}

void Utilitie::store_open() { open(MainController::ANDROID_STORE_URL); }

void Utilitie::privacy_open() { open(MainController::PRIVASY_URL); }

// The leading line breaks leave room for the player's message above the marker line. The language
// is read anew at each call.
std::string Utilitie::MailBody() {
    return "\n\n---------以下の内容はそのままで---------\n"
           "OS       : Android\n"
           "アプリ       : " +
           MainController::APPNAME +
           "\n"
           "version      : " +
           MainController::VERSION +
           "\n"
           "Language : " +
           engine::platform::system_language() + "\n";
}

std::string Utilitie::EscapeDataString(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned: as a negative char, c >> 4 would index outside the digit table.
    // "お" is the bytes E3 81 8A and becomes "%E3%81%8A".
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    return out;
}

std::string Utilitie::MailAddress() {
    // Subject and body are encoded because raw line breaks, blanks or "&" would break the link's
    // query. The address itself goes in as it is.
    return "mailto:" + MainController::MAIL_ADDRESS + "?subject=" + EscapeDataString("お問い合わせ") +
           "&body=" + EscapeDataString(MailBody());
}

void Utilitie::OpenMailer() { open(MailAddress()); }

void Utilitie::iOS_sns_Send() {
    auto& engine = engine::Engine::current();
    share("iOS_sns_Send", MainController::iOS_STORE_URL, (engine.paths().packaged_assets() / kIcon).string());
}

// This only starts the routine. The share dialog is requested after the frame wait inside it, not
// before this method returns.
void Utilitie::Android_sns_Send() { start_routine(android_send()); }

// The icon is copied out of the read-only folder for the share dialog. When
// it cannot be read the text is shared alone, and no empty file is written.
engine::Routine Utilitie::android_send() {
    auto& engine = engine::Engine::current();
    std::optional<std::vector<uint8_t>> icon = engine.packaged_assets().read_bytes(kIcon);
    co_await engine::WaitNextFrame{};
    // Stays empty unless the icon was both read and written, and an empty path makes share send
    // the text without an image.
    std::string imagePath;
    if (!icon || icon->empty()) {
        logError("android_send", "（例外・通常）「icon.png」を読み込めないため画像なしでシェアします。");
    } else {
        const std::filesystem::path target = engine.paths().persistent_data() / kIcon;
        // The folder has to exist before the file can be written into it.
        engine::files::create_directories(target.parent_path());
        if (engine::files::write_bytes(target, *icon)) imagePath = target.string();
        else logError("android_send", "（例外・通常）「icon.png」を書き込めないため画像なしでシェアします。");
    }
    share("android_send", MainController::ANDROID_STORE_URL, imagePath);
}

void Utilitie::FadeIn(engine::Node* obj) {
    // A null object or one without a Graphic is only logged and gets no fader. A fade-in never
    // asks for the object to be destroyed at its end; FadeOut leaves that to its caller.
    if (!obj || !obj->get_component<engine::Graphic>()) {
        engine::log("Fadein imageがついていない為FadeInできませんでした。");
        return;
    }
    addFader(*obj, true, false);
}

void Utilitie::FadeOut(engine::Node* obj, bool isdestroy) {
    if (!obj || !obj->get_component<engine::Graphic>()) {
        engine::log("Fadeout imageがついていない為FadeOutできませんでした。");
        return;
    }
    addFader(*obj, false, isdestroy);
}

void Utilitie::FireLog(const std::string&) {}
