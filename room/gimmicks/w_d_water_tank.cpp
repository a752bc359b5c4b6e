/*
 * Moves the tank from unfed to fed, either by a click or from a stat handed in. A click runs
 * Check, which spends the selected food, records both changes with the query manager and swaps the
 * view; Init instead passes its stat to InitTask through handOverWhenReady, and InitTask repeats
 * only the swap and then disposes of the listed objects. Both paths meet in showFed and share
 * Delobjctes.
 */
#include "room/gimmicks/w_d_water_tank.h"

#include "engine/ui/button.h"
#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/deferred_hand_over.h"
#include "room/bases/view_swap.h"
#include "room/gimmicks/gimmick_steps.h"

void w_d_water_tank::bind(engine::ClassBinder<w_d_water_tank>& b) {
    b.inject("itemController", &w_d_water_tank::itemController)
        .inject("QueryManager", &w_d_water_tank::queryManager, "queryManager")
        .inject("upwinController", &w_d_water_tank::upwinController)
        .field("Delobjctes", &w_d_water_tank::Delobjctes)
        .field("w_d_water_tank_feed_2", &w_d_water_tank::w_d_water_tank_feed_2)
        .method("Init", &w_d_water_tank::InitByName);
}

void w_d_water_tank::start() {
    auto* button = get_component<engine::Button>();
    if (!button) return;
    engine::Weak<w_d_water_tank> self(this);
    button->add_listener([self] {
        if (self) self->Check();
    });
}

// Without the food the push finds the window already open and changes
// nothing.
void w_d_water_tank::Check() {
    if (engine::Node* selected = gimmick_steps::selectedItem(itemController.get(), "item_fish_bait")) {
        engine::Node* icon = gimmick_steps::lastSlotIcon(*itemController, "item_fish_bait");
        // The icon from lastSlotIcon is preferred; the selected node stands in when there is none,
        // so ItemUsed has a node to work on.
        box_item_feed = icon ? icon : selected;
        itemController->ItemUsed(box_item_feed.get());
        if (queryManager) {
            queryManager->UpdObjectData("item_fish_bait", "USED");
            queryManager->UpdObjectData("d_water_tank", "feed_2");
        }
        // The window is closed before the swap and pushed again below, so it comes back with the
        // fed view.
        if (upwinController) upwinController->pop();
        showFed();
    }
    if (upwinController) upwinController->push("w_d_water_tank");
}

void w_d_water_tank::showFed() {
    view_swap::replace(Delobjctes, "w_d_water_tank", "w_d_water_tank_feed_2", w_d_water_tank_feed_2.get());
}

void w_d_water_tank::InitByName(const engine::Value& stat) { Init(statArgument(stat)); }

void w_d_water_tank::Init(const std::optional<std::string>& stat) {
    if (!stat) return;
    engine::Weak<w_d_water_tank> self(this);
    // The stat is copied into the callback, which may run after this call has returned; the weak
    // pointer covers a tank destroyed in the meantime.
    handOverWhenReady({upwinController, itemController}, [self, stat = *stat] {
        if (self) self->InitTask(stat);
    });
}

void w_d_water_tank::InitTask(const std::string& stat) {
    // This is the value Check records; any other stat leaves the unfed view alone.
    if (stat != "feed_2") return;
    showFed();
    view_swap::dispose(Delobjctes);
}
