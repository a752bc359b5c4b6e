/*
 * Keeps the window's view and the wall's blind in step. Select records the new states, then calls
 * InitTask between a pop and a push so that the window reopens with the blind down.
 */
#include "room/gimmicks/w_g_window.h"

#include "game/screens/screen_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/pickups/wall_objects.h"

void w_g_window::Select() {
    setItemState("USED");
    setWinState("g_blind_2");
    if (upwinController) upwinController->pop();
    InitTask("g_blind_2");
    if (upwinController) upwinController->push("w_g_window");
}

void w_g_window::InitTask(const std::string& stat) {
    engine::Node* blind = wall_objects::byName(screenController.get(), "G", "blind_obj");
    if (stat == "g_blind_2") {
        if (blind) blind->set_active(true);
        replaceObj("w_g_window", "w_g_window_blind_1", w_open.get());
        dispose();
    } else if (stat == "g_blind_1") {
        // This stat only hides the wall's blind; the window keeps its view and nothing is disposed
        // of.
        if (blind) blind->set_active(false);
    }
}

void w_g_window::Dependencies() {}
void w_g_window::Skip() {}
void w_g_window::NotSelect() {}
void w_g_window::Exception() {}
