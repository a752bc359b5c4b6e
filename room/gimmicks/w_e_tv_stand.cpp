/*
 * Swaps the locked stand for the opened one. A click on "keylock" goes to the inherited Check;
 * Select then records the key and the window as done and runs the swap between a pop and a push of
 * the window. InitTask called with "unlock" makes the same swap without touching those states.
 */
#include "room/gimmicks/w_e_tv_stand.h"

#include "engine/core/log.h"
#include "game/ui/upwin_controller.h"
#include "room/gimmicks/gimmick_steps.h"

void w_e_tv_stand::start() {
    gimmick_steps::wireTurtle(*this);
    gimmick_steps::onChildClick(*this, "keylock", [this] { Check(); });
}

void w_e_tv_stand::Select() {
    setItemState("USED");
    setWinState("unlock");
    if (upwinController) upwinController->pop();
    InitTask("unlock");
    if (upwinController) upwinController->push("w_e_tv_stand");
}

void w_e_tv_stand::InitTask(const std::string& stat) {
    if (stat != "unlock") return;
    replaceObj("w_e_tv_stand", "w_e_tv_stand_lock", w_open.get());
    dispose();
}

void w_e_tv_stand::NotSelect() { engine::log(type_name() + "/NotSelect"); }
void w_e_tv_stand::Exception() { engine::log(type_name() + "/Exception"); }
void w_e_tv_stand::Skip() {}
void w_e_tv_stand::Dependencies() {}
