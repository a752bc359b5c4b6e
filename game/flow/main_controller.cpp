/*
 * Opens the game's asset archive and loads the address settings shared by the whole program. awake
 * lets a single controller stay, drops archive flags left by an earlier engine and reads
 * "AppLinks.json"; start then opens the archive. The archive state is static, so loadResource also
 * works without an instance, and stale flags have to be cleared before it runs. The sound
 * shortcuts pass fixed names to SoundManager.
 */
#include "game/flow/main_controller.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/archive_manager.h"
#include "engine/io/packaged_assets.h"
#include "game/flow/sound_manager.h"

MainController::~MainController() {
    // The archive belongs to the engine that opened it; a later engine in the
    // same process (one test after another) opens its own.
    if (_instance.id() == id()) {
        // A duplicate that awake rejected also ends here; the id test keeps it from clearing the
        // flags the surviving instance relies on.
        myresources.clear();
        isLoadResource = false;
    }
}

void MainController::awake() {
    if (Instance() != this) {
        node().destroy();
        return;
    }
    engine::Engine::current().tree().keep(&node());
    forgetOtherEnginesArchive();
    loadLinkSettings();
}

// The flags are static, the archive the engine's: what an earlier engine of
// the process (one test after another) left, including a hint window that
// opened the archive without a controller, does not hold for this one.
void MainController::forgetOtherEnginesArchive() {
    if (engine::Engine::current().archives().is_open("myresources")) return;
    myresources.clear();
    isLoadResource = false;
}

void MainController::loadLinkSettings() {
    std::optional<std::string> text = engine::Engine::current().packaged_assets().read_text("AppLinks.json");
    if (!text) {
        engine::log_warning("MainController/loadLinkSettings: （例外・通常）「AppLinks.json」がないため既定のアドレスを使います。");
        return;
    }
    // The last two arguments turn exceptions off and allow comments in the file. Malformed text
    // then gives a discarded value, which fails the object test below and leaves the defaults in
    // place.
    nlohmann::json conf = nlohmann::json::parse(*text, nullptr, false, true);
    if (!conf.is_object()) {
        engine::log_error("MainController/loadLinkSettings: （例外）「AppLinks.json」が不正なため既定のアドレスを使います。");
        return;
    }
    const std::pair<const char*, std::string*> settings[] = {
        {"MAIL_ADDRESS", &MAIL_ADDRESS},
        {"iOS_STORE_URL", &iOS_STORE_URL},
        {"ANDROID_STORE_URL", &ANDROID_STORE_URL},
        {"DEVELOPPER_iOS_URL", &DEVELOPPER_iOS_URL},
        {"DEVELOPPER_ANDROID_URL", &DEVELOPPER_ANDROID_URL},
        {"LINE_URL", &LINE_URL},
        {"TWITTER_URL", &TWITTER_URL},
        {"PRIVASY_URL", &PRIVASY_URL},
    };
    for (const auto& [key, field] : settings) {
        auto it = conf.find(key);
        if (it == conf.end()) continue;
        // A wrong type costs just its own key: with LINE_URL set to 5, that field keeps its value
        // and the other strings are still applied.
        if (it->is_string()) *field = it->get<std::string>();
        else engine::log_error(std::string("MainController/loadLinkSettings: （例外）「") + key + "」が文字列ではありません。");
    }
}

void MainController::start() { loadResource(); }

void MainController::loadResource() {
    // After a failed open the name stays empty, so a later call tries again even though
    // isLoadResource is already true.
    if (!myresources.empty() && engine::Engine::current().archives().is_open(myresources)) return;
    if (engine::Engine::current().archives().open("myresources")) {
        myresources = "myresources";
        engine::log("アセットバンドル読み込んだ");
    } else {
        engine::log_error("MainController/loadResource: （例外）アセットバンドル「myresources」を開けませんでした。");
    }
    isLoadResource = true;
}

void MainController::PlaySE_mokuzai_btn() { SoundManager::Instance()->playSE("hako_open2", 0); }
void MainController::PlaySE_mokuzai_open() { SoundManager::Instance()->playSE("hako_open", 0); }
void MainController::PlaySE_panel_btn() { SoundManager::Instance()->playSE("pura_btn", 0); }
void MainController::PlaySE_tetu_btn() { SoundManager::Instance()->playSE("pura_btn", 0); }
void MainController::PlaySE_UI_btn() { SoundManager::Instance()->playSE("serif_tap", 0); }
void MainController::PlaySE_UI_keybord() { SoundManager::Instance()->playSE("keyboard1", 0); }

void MainController::bind(engine::ClassBinder<MainController>&) {}
