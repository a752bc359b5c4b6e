/*
 * Opens one of two windows for the table's box, depending on whether the fish-bone parts are in.
 * The flag is not worked out here: c_fish_born_box1_atari::Check sets it, and it is also bound as
 * a field.
 */
#include "room/pickups/c_table_atari.h"

#include "engine/core/log.h"
#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/pickups/hit_area_button.h"

void c_table_atari::bind(engine::ClassBinder<c_table_atari>& b) {
    b.inject("itemController", &c_table_atari::itemController)
        .inject("upitemController", &c_table_atari::upitemController)
        .inject("QueryManager", &c_table_atari::queryManager, "queryManager")
        .inject("upwinController", &c_table_atari::upwinController)
        .field("isDentiUsed", &c_table_atari::isDentiUsed)
        .method("Check", &c_table_atari::Check);
}

void c_table_atari::start() { hit_area::onClick(*this, &c_table_atari::Check); }

void c_table_atari::Check() {
    engine::log(std::string("Check == ") + (isDentiUsed ? "True" : "False"));
    if (!upwinController) return;
    // False leads to the box with the empty slot, true straight to the code entry, the same window
    // that the slot's routine ends on.
    upwinController->push(isDentiUsed ? "w_c_fish_born_input_box" : "w_c_fish_born_box1");
}
