#include "game/flow/main_controller.h"

#include "engine/core/log.h"
#include "engine/io/archive_manager.h"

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

void MainController::PlaySE(const std::string& clip) {
    if (soundEffectPlayer) soundEffectPlayer(clip);
    else engine::log("MainController/PlaySE: （通常）サウンドマネージャーがないため再生しません。" + clip);
}

void MainController::PlaySE_mokuzai_btn() { PlaySE("hako_open2"); }
void MainController::PlaySE_mokuzai_open() { PlaySE("hako_open"); }
void MainController::PlaySE_panel_btn() { PlaySE("pura_btn"); }
void MainController::PlaySE_tetu_btn() { PlaySE("pura_btn"); }
void MainController::PlaySE_UI_btn() { PlaySE("serif_tap"); }
void MainController::PlaySE_UI_keybord() { PlaySE("keyboard1"); }

void MainController::bind(engine::ClassBinder<MainController>&) {}
