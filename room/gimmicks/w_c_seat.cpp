#include "room/gimmicks/w_c_seat.h"

#include "engine/core/log.h"
#include "game/flow/fade_manager.h"
#include "game/flow/preference_keys.h"
#include "game/ui/upwin_controller.h"
#include "room/gimmicks/gimmick_steps.h"

void w_c_seat::start() {
    gimmick_steps::onChildClick(*this, "keylock", [this] { Check(); });
}

// A refused load leaves the seat as it was, to be tried again. The
// clearance is written to the store's file before the ending loads, so that
// it survives a run that ends during the fade or the load. Nothing is
// written to the database.
void w_c_seat::Select() {
    if (!FadeManager::Instance()->LoadScene("EndingScene", 1.0f)) return;
    if (upwinController) upwinController->pop();
    InitTask("unlock");
    PreferenceKeys::ENDING.write("CLEAR");
    PreferenceKeys::Save();
}

void w_c_seat::InitTask(const std::string& stat) {
    if (stat != "unlock") return;
    replaceObj("w_c_seat", "w_c_seat_close", w_open.get());
    dispose();
}

void w_c_seat::NotSelect() { engine::log("NotSelect"); }
void w_c_seat::Exception() { engine::log("Exception"); }
void w_c_seat::Skip() {}
void w_c_seat::Dependencies() {}
