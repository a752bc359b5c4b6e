/*
 * Carries the villa door from shut to open, both when its success arrives and when the room is
 * loaded. A success records "OPEN", takes the door off the wall, closes the window if it is on top
 * and starts a fade, whose callbacks switch the screen and then the music. On load, Init waits for
 * the UI controllers and InitTask then either shows the opened door or puts back the keys recorded
 * as "USED". The rows in the query manager are what links the two routes.
 */
#include "room/codeboxes/code_box_steps.h"
#include "room/codeboxes/a_window_input_box.h"

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "game/data/query_manager.h"
#include "game/flow/my_fade.h"
#include "game/flow/sound_manager.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/deferred_hand_over.h"
#include "room/codeboxes/a_window_atari.h"
#include "room/pickups/wall_objects.h"

namespace {

// Ties a key's stored row to its view node under the window and to its flag in a_window_atari, so
// one loop can restore the three keys.
struct KeyView {
    const char* row;
    const char* view;
    bool a_window_atari::*isIn;
};

constexpr KeyView Keys[] = {
    {"item_red_key", "red_key", &a_window_atari::isRedkey},
    {"item_blue_key", "blue_key", &a_window_atari::isBluekey},
    {"item_green_key", "green_key", &a_window_atari::isGreenkey},
};

}  // namespace

void a_window_input_box::bind(engine::ClassBinder<a_window_input_box>& b) {
    b.inject("itemController", &a_window_input_box::itemController)
        .inject("QueryManager", &a_window_input_box::queryManager, "queryManager")
        .inject("upwinController", &a_window_input_box::upwinController)
        .inject("screenController", &a_window_input_box::screenController)
        .inject("MyFade", &a_window_input_box::MyFade)
        .method("Init", &a_window_input_box::InitByName)
        .method("_Inputbox_success", &a_window_input_box::_Inputbox_success);
}

void a_window_input_box::_Inputbox_success() {
    // Read before pop() changes the stack. True also proves that upwinController is set, which is
    // why the pop below has no null check.
    const bool onTop = code_box::windowOnTop(upwinController.get(), node());
    engine::log("正解");
    engine::log(node().name() + "のSTATを更新します。 === OPEN");
    if (queryManager) queryManager->UpdObjectData("a_window_input_box", "OPEN");
    removeDoor();
    if (onTop) upwinController->pop();
    // The screen switch and the music change both hang on the fade's callbacks.
    if (MyFade) darkenAndSwitch();
    if (!onTop && upwinController) upwinController->reshowTop();
}

void a_window_input_box::removeDoor() {
    if (engine::Node* door = wall_objects::byName(screenController.get(), "A", "window_obj")) door->set_active(false);
}

void a_window_input_box::darkenAndSwitch() {
    SoundManager::Instance()->stopFadeBGM(1);
    // The callbacks run later, when this component may be gone, so they hold it weakly and test it
    // first.
    engine::Weak<a_window_input_box> self(this);
    MyFade->CoverAndChain(
        FadeDelay, FadeSpeed,
        [self] {
            if (self && self->screenController) self->screenController->SwitchScreen();
        },
        [self] {
            if (self) SoundManager::Instance()->playBGM("mainbgm2");
        });
}

void a_window_input_box::InitByName(const engine::Value& stat) { Init(statArgument(stat)); }

void a_window_input_box::Init(const std::optional<std::string>& stat) {
    if (!stat) return;
    engine::Weak<a_window_input_box> self(this);
    // The state is copied into the callback because the reference may not outlive this call.
    handOverWhenReady({upwinController, itemController}, [self, stat = *stat] {
        if (self) self->InitTask(stat);
    });
}

// Every state except "OPEN" goes to the keys, which have rows of their own and may be in while the
// door is still shut.
void a_window_input_box::InitTask(const std::string& stat) {
    if (stat == "OPEN") showOpened();
    else restoreKeys();
}

void a_window_input_box::showOpened() {
    if (engine::Node* atari = node().find_child("a_window_atari")) atari->set_active(false);
    removeDoor();
}

// Keys put in before a reload stay in. With all three in, the run ended
// between the third key and the door's own write: the door is opened now,
// as a load of the opened door shows it, or the room could not go on.
void a_window_input_box::restoreKeys() {
    if (!queryManager) return;
    engine::Node* atariNode = node().find_child("a_window_atari");
    a_window_atari* atari = atariNode ? atariNode->get_component<a_window_atari>() : nullptr;
    int keysIn = 0;
    for (const KeyView& key : Keys) {
        if (queryManager->GetObjectData(key.row) != "USED") continue;
        ++keysIn;
        if (engine::Node* view = node().find_child(key.view)) view->set_active(true);
        // For the red row this sets atari->isRedkey. The key was already counted above, so a
        // missing view or keyhole node does not lower keysIn.
        if (atari) atari->*key.isIn = true;
    }
    // With red and blue "USED" and green not, keysIn is 2 and the door stays shut.
    if (keysIn < 3) return;
    engine::log("室内がいけるようになる");
    queryManager->UpdObjectData("a_window_input_box", "OPEN");
    showOpened();
    SoundManager::Instance()->playBGM("mainbgm2");
}
