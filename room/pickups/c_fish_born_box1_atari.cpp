/*
 * Takes the fish-bone parts into the box and then swaps the box's window for the code entry.
 * Check() makes the lasting changes at once: it spends the item, flags the table, shows the parts
 * and writes the records. waitMove() follows with the screen changes alone, blocking input for the
 * delay before it touches the windows.
 */
#include "room/pickups/c_fish_born_box1_atari.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/data/query_manager.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/pickups/c_table_atari.h"
#include "room/pickups/hit_area_button.h"

void c_fish_born_box1_atari::bind(engine::ClassBinder<c_fish_born_box1_atari>& b) {
    b.inject("itemController", &c_fish_born_box1_atari::itemController)
        .inject("upitemController", &c_fish_born_box1_atari::upitemController)
        .inject("upwinController", &c_fish_born_box1_atari::upwinController)
        .inject("screenController", &c_fish_born_box1_atari::screenController)
        .inject("QueryManager", &c_fish_born_box1_atari::queryManager, "queryManager")
        .inject("DenyScreen", &c_fish_born_box1_atari::DenyScreen)
        .field("DeleteObjects", &c_fish_born_box1_atari::DeleteObjects)
        .field("denti_use", &c_fish_born_box1_atari::denti_use)
        .field("c_table_atari", &c_fish_born_box1_atari::c_table_atari)
        .method("Check", &c_fish_born_box1_atari::Check);
}

void c_fish_born_box1_atari::start() { hit_area::onClick(*this, &c_fish_born_box1_atari::Check); }

void c_fish_born_box1_atari::Check() {
    // Unless the parts are selected, the tap changes nothing.
    if (!hit_area::selected(itemController.get(), "item_fishbone_parts")) return;
    itemController->ItemUsed(itemController->ItemFocusObj.get());
    // The field hides the class of the same name here, so the leading :: is needed to reach the
    // type. The flag makes the table open the code entry directly from now on.
    if (c_table_atari)
        if (auto* table = c_table_atari->get_component<::c_table_atari>()) table->isDentiUsed = true;
    if (denti_use) denti_use->set_active(true);
    if (queryManager) {
        queryManager->UpdObjectData("item_fishbone_parts", "USED");
        queryManager->UpdObjectData("c_table", "box2");
    }
    // Started after the records are written, so progress does not depend on the wait reaching its
    // end.
    start_routine(waitMove());
    // Turns off the button and image only; the component itself is not disabled while its routine
    // is under way.
    disableSelf();
}

// Taps are swallowed while the parts settle, so that nothing else can come
// on top; the box's window gives way only if it is still the one in view.
engine::Routine c_fish_born_box1_atari::waitMove() {
    engine::Weak<engine::Node> deny = DenyScreen;
    if (engine::Node* screen = deny.get()) screen->set_active(true);
    co_await engine::WaitForSeconds{MoveDelay};
    // Lifted before the window check, so that the early co_return cannot leave the blocker on.
    if (engine::Node* screen = deny.get()) screen->set_active(false);
    UpwinController* upwin = upwinController.get();
    if (!upwin || upwin->LIFO.empty() || upwin->LIFO.back() != "w_c_fish_born_box1") co_return;
    // Popping first puts the code entry in the box's place: a stack ending in "w_c_fish_born_box1"
    // then ends in "w_c_fish_born_input_box", with no box beneath it.
    upwin->pop();
    upwin->push("w_c_fish_born_input_box");
}

void c_fish_born_box1_atari::disableSelf() {
    if (auto* button = get_component<engine::Button>()) button->set_enabled(false);
    if (auto* image = get_component<engine::Image>()) image->set_enabled(false);
}
