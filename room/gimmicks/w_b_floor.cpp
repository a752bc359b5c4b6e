/*
 * Select stores the used cloth and the clean floor, then lets InitTask exchange the window between
 * the pop and the push, so that the push by name comes after the exchange.
 */
#include "room/gimmicks/w_b_floor.h"

#include "engine/core/log.h"
#include "game/screens/screen_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/pickups/wall_objects.h"

void w_b_floor::Select() {
    setItemState("USED");
    setWinState("clean");
    if (upwinController) upwinController->pop();
    InitTask("clean");
    if (upwinController) upwinController->push("w_b_floor");
}

void w_b_floor::InitTask(const std::string& stat) {
    // Any word but "clean" leaves the floor as it is.
    if (stat != "clean") return;
    replaceObj("w_b_floor", "w_b_floor_dirty", w_open.get());
    dispose();
}

void w_b_floor::Dependencies() {
    if (engine::Node* oil = wall_objects::byName(screenController.get(), "B", "oil_obj")) Delobjctes.push_back(oil);
}

void w_b_floor::Skip() {}
void w_b_floor::NotSelect() {}
void w_b_floor::Exception() {}
