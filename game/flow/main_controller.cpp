#include "game/flow/main_controller.h"

#include "engine/core/log.h"
#include "engine/io/archive_manager.h"
#include "game/flow/sound_manager.h"

MainController::~MainController() {
    // The archive belongs to the engine that opened it; a later engine in the
    // same process (one test after another) opens its own.
    if (_instance.id() == id()) {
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
}

void MainController::start() { loadResource(); }

void MainController::loadResource() {
    if (!myresources.empty()) return;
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
