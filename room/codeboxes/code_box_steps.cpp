/*
 * Helpers the code boxes call around an entry: they fill the InputBox with its answer and symbols
 * during setup, and log and test the window stack at success. They keep no state of their own.
 * Symbols arrive asynchronously, so requestSymbols returns before the sprites are in place.
 */
#include "room/codeboxes/code_box_steps.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/sprite_store.h"
#include "game/flow/main_controller.h"
#include "game/ui/upwin_controller.h"

namespace code_box {

// Copies no more than the shorter of the two lists: {5, 2, 9} sets entries 0 to 2, and an answer
// longer than the array is cut.
void writeAnswer(InputBox& input, std::initializer_list<int> answer) {
    std::copy_n(answer.begin(), std::min<size_t>(answer.size(), input.answers.size()), input.answers.begin());
}

void requestSymbols(InputBox& input, const std::vector<std::string>& keys, const std::string& box) {
    auto* store = engine::Engine::current().system<engine::SpriteStore>();
    if (!store) {
        engine::log_error(box + ": （例外）no sprite store; the dial shows no symbols");
        return;
    }
    // A load may complete after the box is gone, so the target is held weakly and looked up again
    // on arrival.
    engine::Weak<InputBox> target(&input);
    const size_t count = std::min<size_t>(keys.size(), InputBox::SymbolCount);
    for (size_t k = 0; k < count; ++k) {
        // Each load carries its own k, so the order of completion does not matter.
        store->load_async(keys[k], [target, k, key = keys[k], box](std::shared_ptr<const engine::Sprite> sprite) {
            if (!sprite) {
                engine::log_error(box + ": （例外）symbol " + std::to_string(k) + " \"" + key +
                                  "\" did not load; the dial wraps before it");
                return;
            }
            if (InputBox* input = target.get()) input->AddressSprites[k] = std::move(sprite);
        });
    }
}

std::vector<std::string> numberedKeys(const std::string& prefix, int first, int count, int width) {
    std::vector<std::string> keys;
    for (int n = first; n < first + count; ++n) {
        std::string digits = std::to_string(n);
        // With width 2, 7 becomes "07" and 12 stays. The test also keeps the unsigned subtraction
        // from wrapping when the number is wider than width.
        if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
        keys.push_back(prefix + digits);
    }
    return keys;
}

void announceSuccess(const std::string& objectName, bool openEffect) {
    engine::log("正解");
    if (openEffect) MainController::PlaySE_mokuzai_open();
    engine::log(objectName + "のSTATを更新します。 === OPEN");
}

// False for a null controller, so callers may use it unchecked after true.
bool windowOnTop(UpwinController* upwin, const engine::Node& window) {
    if (!upwin) return false;
    if (upwin->isOnTop(window)) return true;
    engine::log(window.name() + ": （通常）ウィンドウが表示されていないため、閉じません。");
    return false;
}

void logMissing(const std::string& box, const std::string& service) {
    engine::log_error(box + ": （例外）" + service + " is not set");
}

}  // namespace code_box
