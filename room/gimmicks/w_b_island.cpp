#include "room/gimmicks/w_b_island.h"

#include "game/ui/upwin_controller.h"

void w_b_island::Select() {
    setItemState("USED");
    setWinState("palm_1");
    isSkip = true;
}

void w_b_island::InitTask(const std::string& stat) {
    if (stat == "palm_1") isSkip = true;
}

// Opens the palm over the island: right after the telescope's use, and on
// every later tap.
void w_b_island::Skip() {
    if (upwinController) upwinController->push("w_b_palm_1");
}

void w_b_island::Dependencies() {}
void w_b_island::NotSelect() {}
void w_b_island::Exception() {}
