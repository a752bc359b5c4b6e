#include "game/flow/title.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/native/kv_core_utils.h"
#include "game/data/query_manager.h"
#include "game/flow/fade_manager.h"
#include "game/flow/main_controller.h"
#include "game/flow/preference_keys.h"
#include "game/flow/sound_manager.h"
#include "game/promo/ad_manager.h"
#include "game/promo/utilitie.h"

void Title::bind(engine::ClassBinder<Title>& b) {
    b.field("maincontroller", &Title::maincontroller)
        .field("appinitbg", &Title::appinitbg)
        .field("admanager", &Title::admanager)
        .field("StartBtn", &Title::StartBtn)
        .field("PrivacyBtn", &Title::PrivacyBtn)
        .field("LineBtn", &Title::LineBtn)
        .field("TwitterBtn", &Title::TwitterBtn)
        .field("LineWindow", &Title::LineWindow)
        .field("isClear", &Title::isClear)
        .field("playstart", &Title::playstart)
        .field("querymanager", &Title::querymanager)
        .method("GameStart", &Title::GameStart)
        .method("LoadGame", &Title::LoadGame)
        .method("PrivacyShow", &Title::PrivacyShow)
        .method("LineWindowOpen", &Title::LineWindowOpen);
}

void Title::awake() {
    SoundManager* sound = SoundManager::Instance();
    // The manager outlives this scene, so the level also applies to later music until something
    // sets it again.
    sound->volumeBGM.vol = 0.2f;
    // If the clip is not registered yet, the sound manager waits for it in a routine of its own.
    sound->playBGM("mainbgm");
}

// Any stored text other than exactly "CLEAR" leaves the flag false.
void Title::start() { isClear = PreferenceKeys::ENDING.read() == "CLEAR"; }

// The start takes a few seconds of fade: the button says it is under way.
void Title::GameStart() {
    if (!enterGame(StartFadeSeconds)) return;
    if (engine::Node* start = StartBtn.get())
        if (auto* button = start->get_component<engine::Button>()) button->set_interactable(false);
    if (engine::Text* label = playstart.get()) label->text = "正在进入…";
}

void Title::LoadGame() { enterGame(LoadFadeSeconds); }

// A press that reaches here while the title already leaves (a second
// button, a second press in the same frame) starts nothing more; one the
// fader refuses leaves the buttons as they were.
bool Title::enterGame(float seconds) {
    if (isStarting_) {
        engine::log("Title: （例外・通常）すでにゲームへ移動中です。");
        return false;
    }
    isStarting_ = FadeManager::Instance()->LoadScene("Game", seconds);
    return isStarting_;
}

void Title::PrivacyShow() { Utilitie::privacy_open(); }

void Title::LineWindowOpen() { com::tavrin::kelvos::KVCoreUtils::JoinQQGroup(); }

// Without a caller: loads the two sound archives and plays the title tune.
engine::Routine Title::titleMusic() {
    SoundManager* sound = SoundManager::Instance();
    sound->loadBGM("bgm");
    sound->loadSE("se");
    co_await engine::WaitNextFrame{};
    co_await engine::WaitNextFrame{};
    // Two frames may not be enough for the archives; playBGM itself waits for a clip that is still
    // loading.
    SoundManager::Instance()->playBGM("title03");
}
