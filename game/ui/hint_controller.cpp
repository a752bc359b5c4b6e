/*
 * Looks up the hint window's parts, reads the hint table and switches between a cover and the hint
 * text. Data flows from the "HINT" text through the parsed rows in `res` to the row chosen by the
 * query manager, and `Init` then decides which of the two layers is visible. The watch button
 * starts a video whose answer ends in `Rewardok`, which records the unlock and runs `Init` again,
 * or in `Rewardng`, which opens the error window. `bindWindow` has to run before the listeners are
 * added and the text is filled in, because both use the handles it stores.
 */
#include "game/ui/hint_controller.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/io/archive_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/data/query_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/main_controller.h"
#include "game/flow/sound_manager.h"
#include "services/ads/game_ad_manager.h"

namespace {

void logError(const std::string& op, const std::string& message) {
    engine::log_error("HintController/" + op + ": " + message);
}

// Gives null both for a missing path and for a node without a button, so the caller has one case
// to check.
engine::Button* buttonAt(engine::Node* root, const std::string& path) {
    engine::Node* node = root ? root->find(path) : nullptr;
    return node ? node->get_component<engine::Button>() : nullptr;
}

void setActive(const engine::Weak<engine::Node>& node, bool active) {
    if (engine::Node* n = node.get()) n->set_active(active);
}

}  // namespace

void HintController::bind(engine::ClassBinder<HintController>& b) {
    b.field("gamecontroller", &HintController::gamecontroller)
        .field("HintWindow", &HintController::HintWindow)
        .field("querymanager", &HintController::querymanager)
        .field("HintErrWindow", &HintController::HintErrWindow)
        .method("HintLoad", &HintController::HintLoad)
        .method("CsVHintLoadedMake", &HintController::CsVHintLoadedMake)
        .method("RewardCall", &HintController::RewardCall)
        .method("HintErrWindowClose", &HintController::HintErrWindowClose)
        .method("CSVHintLoaded", &HintController::CSVHintLoaded)
        .method("HintMake", &HintController::HintMake);
}

void HintController::start() {
    bindWindow();
    engine::Weak<HintController> self(this);
    // Listeners hold the controller weakly, so a press after its destruction does nothing.
    if (engine::Button* watch = MiruBtn.get())
        watch->add_listener([self] {
            if (HintController* h = self.get()) h->RewardCall();
        });
    if (engine::Button* close = CloseBtn.get())
        close->add_listener([self] {
            HintController* h = self.get();
            if (GameController* gc = h ? h->gamecontroller.get() : nullptr) gc->HintWindowClose();
        });
    HintLoad();
}

void HintController::bindWindow() {
    engine::Node* window = HintWindow.get();
    if (!window) {
        logError("Start", "（例外）HintWindowがNULLです。");
        return;
    }
    Front = window->find("Front");
    Content = window->find("Front/body/Scroll View/Viewport/Content");
    HintText = Content ? Content->get_component<engine::Text>() : nullptr;
    box = window->find("Hint/box");
    MiruBtn = buttonAt(window, "Hint/box/yesbtn");
    CloseBtn = buttonAt(window, "Hint/bg/head/b4");
    // A missing part is only logged. Later uses test each handle, so the rest of the window goes
    // on working.
    if (!Front || !HintText || !box || !MiruBtn || !CloseBtn)
        logError("Start", "（例外）ヒントウィンドウの部品が見つかりませんでした。");
}

void HintController::HintLoad() {
    MainController::loadResource();
    std::optional<std::string> text;
    // With no resource name `text` stays unset and takes the same error path as a failed read.
    if (!MainController::myresources.empty())
        text = engine::Engine::current().archives().read_text(MainController::myresources, "HINT");
    if (!text) {
        logError("HintLoad", "（例外）ヒントデータ「HINT」を読み込めませんでした。");
        // Old rows are dropped so that the step below finds no row and shows an empty text instead
        // of stale data.
        res.clear();
    } else {
        res = CSVReader::ParseCSV(*text);
    }
    CsVHintLoadedMake();
}

void HintController::CSVHintLoaded(const std::string& csvtext) {
    res = CSVReader::ParseCSV(csvtext);
    engine::log("res == " + csvtext);
    CsVHintLoadedMake();
}

// A number without a row, or a row without its text, shows an empty text:
// the window never shows the hint of another step.
void HintController::CsVHintLoadedMake() {
    videoAskedAt_.reset();
    QueryManager* query = querymanager.get();
    if (!query) {
        logError("CsVHintLoadedMake", "（例外）querymanagerがNULLです。");
        return;
    }
    const int n = query->GetNoClearHintno();
    engine::log("aa == " + std::to_string(n));
    hintlist.clear();
    // The hint number is a zero-based row index and the text is the second field: number 3 reads
    // `res[3][1]`, so that row needs at least two fields.
    if (n >= 0 && n < static_cast<int>(res.size()) && res[n].size() >= 2) hintlist.push_back(res[n][1]);
    else logError("CsVHintLoadedMake", "（例外）ヒント番号「" + std::to_string(n) + "」のヒントがありません。");
    if (engine::Text* shown = HintText.get()) shown->set_text(hintlist.empty() ? std::string() : hintlist.front());
    Init();
}

// Takes the current hint number and its state from the query manager: 9 shows the cover `box`, 1
// shows the text in `Front`. With another value, or without a query manager, both layers stay as
// they were.
void HintController::Init() {
    QueryManager* query = querymanager.get();
    if (!query) return;
    hint_no = query->GetNoClearHintno();
    isHint = query->GetProgressHint(hint_no);
    if (isHint == 9) {
        setActive(Front, false);
        setActive(box, true);
    } else if (isHint == 1) {
        setActive(box, false);
        setActive(Front, true);
    }
}

namespace {
double realNow() { return engine::Engine::current().time().realtime_since_startup(); }
}  // namespace

// A video that never answers holds the button only so long, and not past
// the next opening of the window.
bool HintController::videoUnderWay() const {
    // Asked at 50 s, the video holds the button at 169 s (119 < 120) but no longer at 170 s.
    return videoAskedAt_ && realNow() - *videoAskedAt_ < VideoAnswerLimitSeconds;
}

// One video at a time: presses while one is under way are ignored.
void HintController::RewardCall() {
    if (videoUnderWay()) {
        engine::log("HintController/RewardCall: （例外・通常）動画再生中のため無視します。");
        return;
    }
    // Stamped before the request, since an answer given inside `ShowVideo` clears it; stamping
    // afterwards would leave the button held.
    videoAskedAt_ = realNow();
    engine::Weak<HintController> self(this);
    // A request the ad service refuses outright is a failed video: it must
    // not hold the button.
    try {
        GameAdManager::Instance().ShowVideo(
            [self] {
                if (HintController* h = self.get()) h->Rewardok();
            },
            [self] {
                if (HintController* h = self.get()) h->Rewardng();
            });
    } catch (const std::exception& e) {
        logError("RewardCall", std::string("（例外）動画を表示できませんでした。") + e.what());
        Rewardng();
    }
}

// Unlocks the number that `Init` last stored in `hint_no`. The layers are opened first, so without
// a query manager the hint still shows; with one, `Init` has the last word from the stored
// progress.
void HintController::Rewardok() {
    videoAskedAt_.reset();
    engine::log("Reward Sucess");
    setActive(Front, true);
    setActive(box, false);
    if (QueryManager* query = querymanager.get()) {
        query->UpdProgressHint(hint_no);
        hint_no = query->GetNoClearHintno();
    }
    Init();
}

void HintController::Rewardng() {
    videoAskedAt_.reset();
    setActive(HintErrWindow, true);
}

void HintController::HintErrWindowClose() {
    SoundManager::Instance()->playSE("keyboard1", 0);
    setActive(HintErrWindow, false);
}

std::pair<int, int> HintController::RowRange(const std::string& str) {
    int first = 0;
    int last = 0;
    for (int i = 0; i < static_cast<int>(res.size()); ++i) {
        // `rfind` from position 0 tests the prefix only: "ab" matches "abc" but not "cab". Empty
        // rows are skipped before their first field is read.
        if (res[i].empty() || res[i][0].rfind(str, 0) != 0) continue;
        if (first == 0) first = i;
        last = i;
    }
    if (first == 0 && last == 0) engine::log("CSVに" + str + "が見つかりません");
    return {first, last};
}
