/*
 * Turns the stored state word into the hit area's flag: InitByName unwraps the value and Init
 * finds the child and sets isGoogleUsed on its component.
 */
#include "room/gimmicks/w_c_sea.h"

#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/deferred_hand_over.h"
#include "room/pickups/c_in_sea_1_atari.h"

void w_c_sea::bind(engine::ClassBinder<w_c_sea>& b) {
    b.inject("itemController", &w_c_sea::itemController)
        .inject("upitemController", &w_c_sea::upitemController)
        .inject("QueryManager", &w_c_sea::queryManager, "queryManager")
        .inject("upwinController", &w_c_sea::upwinController)
        .method("Init", &w_c_sea::InitByName);
}

void w_c_sea::InitByName(const engine::Value& stat) { Init(statArgument(stat)); }

// Only a flag is set, so nothing needs the room to be ready.
void w_c_sea::Init(const std::optional<std::string>& stat) {
    // No word, or another one, leaves the flag untouched; it is not set back to false.
    if (!stat || *stat != "in_sea_2") return;
    engine::Node* area = node().find_child("c_in_sea_1_atari");
    // Without the child or its component nothing happens.
    if (auto* atari = area ? area->get_component<c_in_sea_1_atari>() : nullptr) atari->isGoogleUsed = true;
}
