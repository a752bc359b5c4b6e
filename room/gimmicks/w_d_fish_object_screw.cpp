/*
 * A click on fish_parts2 starts the item check, and Select stores the result and exchanges the
 * window between a pop and a push. InitTask makes that exchange from the word "detach" alone, so
 * it needs nothing from Select.
 */
#include "room/gimmicks/w_d_fish_object_screw.h"

#include "game/ui/upwin_controller.h"
#include "room/gimmicks/gimmick_steps.h"

void w_d_fish_object_screw::start() {
    gimmick_steps::onChildClick(*this, "fish_parts2", [this] { Check(); });
}

void w_d_fish_object_screw::Select() {
    setItemState("USED");
    setWinState("detach");
    if (upwinController) upwinController->pop();
    InitTask("detach");
    if (upwinController) upwinController->push("w_d_fish_object");
}

// The fish cover in the restaurant is registered whatever the word; it goes
// with the detached fish.
void w_d_fish_object_screw::InitTask(const std::string& stat) {
    engine::Node* container = upwinController ? upwinController->member("WinD") : nullptr;
    // The cover has to be on the list before replaceObj runs.
    if (engine::Node* store = container ? container->find_child("w_d_store") : nullptr)
        if (engine::Node* cover = store->find_child("fish_cover")) Delobjctes.push_back(cover);
    if (stat != "detach") return;
    // The old fish gives up its name first, so that it does not share it with the view replaceObj
    // puts in its place.
    if (engine::Node* fish = container ? container->find_child("w_d_fish_object") : nullptr)
        fish->set_name("w_d_fish_object_old2");
    replaceObj("w_d_fish_object", "w_d_fish_object_detach", w_open.get());
    dispose();
}

void w_d_fish_object_screw::Dependencies() {}
void w_d_fish_object_screw::Skip() {}
void w_d_fish_object_screw::NotSelect() {}
void w_d_fish_object_screw::Exception() {}
