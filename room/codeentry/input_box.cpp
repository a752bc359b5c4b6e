/*
 * Keeps one value per input in Locknums and takes each tap from step to comparison. Init empties
 * the state, finds the child nodes, wires the buttons and announces the set-up last, since
 * whatever is filled in earlier would be wiped. A tap goes through LockNo, which moves the value
 * on and shows it, to KeyCheck, which may start the wait that update counts down. The variants
 * replace Init and the step but end in the same KeyCheck. The verdict of getConditions is stored
 * in isClearconditions and read at each tap.
 */
#include "room/codeentry/input_box.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/data/query_manager.h"
#include "game/flow/main_controller.h"

void InputBox::bind(engine::ClassBinder<InputBox>& b) {
    b.inject("QueryManager", &InputBox::queryManager, "queryManager")
        .field("se_type", &InputBox::se_type)
        .field("isClearconditions", &InputBox::isClearconditions)
        .method("LockNo1", &InputBox::LockNo1)
        .method("LockNo2", &InputBox::LockNo2)
        .method("LockNo3", &InputBox::LockNo3)
        .method("LockNo4", &InputBox::LockNo4)
        .method("LockNo5", &InputBox::LockNo5)
        .method("LockNo6", &InputBox::LockNo6)
        .method("LockNo7", &InputBox::LockNo7)
        .method("LockNo8", &InputBox::LockNo8)
        .method("LockNo9", &InputBox::LockNo9);
}

void InputBox::awake() { Init(); }

void InputBox::Init() {
    collectInputs();
    // The buttons hold the handlers, so these keep a weak reference and do nothing once the
    // component is gone.
    engine::Weak<InputBox> self(this);
    for (int k = 1; k <= InputCount; ++k)
        wire(k, [self, k] {
            if (self) self->LockNo(k);
        });
    announceSetup();
}

void InputBox::collectInputs() {
    input_disps = {};
    input_btns = {};
    Locknums = {};
    answers = {};
    AddressSprites = {};
    // Node names count from 1 and the arrays from 0: "input_disp3" lands in slot 2. A missing node
    // leaves its slot empty.
    for (int n = 1; n <= InputCount; ++n) {
        if (engine::Node* disp = node().find_child("input_disp" + std::to_string(n))) input_disps[n - 1] = disp;
        if (engine::Node* input = node().find_child("input" + std::to_string(n)))
            input_btns[n - 1] = input->get_component<engine::Button>();
    }
}

void InputBox::wire(int input, std::function<void()> handler) {
    // An input without a button is passed over, so a box may have fewer than nine.
    if (engine::Button* button = input_btns[input - 1].get()) button->add_listener(std::move(handler));
}

void InputBox::announceSetup() { node().send_message("_Inputbox_setup_complete"); }

engine::Node* InputBox::display(int index) const {
    engine::Node* disp = input_disps[index].get();
    if (!disp)
        engine::log_error("InputBox: input_disp" + std::to_string(index + 1) + " is missing on " + node().name());
    return disp;
}

void InputBox::LockNo(int input) {
    const int index = input - 1;
    // The value wraps at the number of loaded symbols: with four loaded, 3 goes to 4 and so back
    // to 0. With none loaded it stays 0.
    int v = Locknums[index] + 1;
    if (v >= loadedSymbols()) v = 0;
    Locknums[index] = v;
    showSymbol(index, v);
    KeyCheck();
}

// Symbols may arrive in any order, so the count is of the loaded ones,
// wherever they stand.
int InputBox::loadedSymbols() const {
    return static_cast<int>(std::count_if(AddressSprites.begin(), AddressSprites.end(),
                                          [](const auto& sprite) { return sprite != nullptr; }));
}

void InputBox::showSymbol(int index, int value) {
    engine::Node* disp = display(index);
    if (!disp) return;
    if (auto* image = disp->get_component<engine::Image>()) {
        const auto& sprite = AddressSprites[value];
        image->sprite = sprite ? sprite->key : std::string();
    }
}

void InputBox::KeyCheck() {
    // Each tap first calls off a pending success, so a tap 0.6 seconds into the wait starts it
    // anew or, on a wrong value, ends it.
    addTime = 0;
    isadtime = false;

    std::string all;
    for (int i = 0; i < InputCount; ++i) {
        if (i < InputCount - 1) engine::log("input" + std::to_string(i + 1) + " == " + std::to_string(Locknums[i]));
        if (i > 0) all += ", ";
        all += std::to_string(Locknums[i]);
    }
    engine::log(all);

    playClick();

    // All nine values count. An input that is not wired stays at 0, so its answer must be 0 too.
    if (isClearconditions && Locknums == answers) isadtime = true;
}

void InputBox::playClick() const {
    switch (se_type) {
        case SE_TYPE::MOKUZAI: MainController::PlaySE_mokuzai_btn(); break;
        case SE_TYPE::PANEL: MainController::PlaySE_panel_btn(); break;
        case SE_TYPE::TETU: MainController::PlaySE_tetu_btn(); break;
        case SE_TYPE::UI: MainController::PlaySE_UI_keybord(); break;
    }
}

// Game time, so the wait stands still while the game is paused.
void InputBox::update() {
    if (!isadtime) return;
    addTime += static_cast<float>(engine::Engine::current().time().delta_time());
    // Frames of 0.4 seconds add up to 0.4, 0.8 and 1.2, so the third one sends the message. The
    // flag drops first, which limits it to one message per correct entry.
    if (addTime < 1.0f) return;
    isadtime = false;
    node().send_message("_Inputbox_success");
}

void InputBox::getConditions(const Conditions& conditions) {
    // The pairs are checked in order and the first mismatch ends the check with false. "none"
    // accepts at once and skips the pairs after it. An empty list leaves the flag as it was.
    for (const auto& [key, required] : conditions) {
        if (key == "none") {
            isClearconditions = true;
            return;
        }
        if (!queryManager) {
            engine::log_error("InputBox/getConditions: （例外）queryManager is not set on " + node().name());
            return;
        }
        const std::string stored = queryManager->GetObjectData(key);
        if (stored != required) {
            engine::log("クリア条件を満たしていません === " + key + " === " + stored);
            isClearconditions = false;
            return;
        }
        isClearconditions = true;
    }
}
