/*
 * Handles two separate paths: a click on the blue key hands it to the inventory, and Init brings
 * the table to the stage its state word names. Init passes the work to InitTask through
 * handOverWhenReady, which is given the window and item controllers to wait for.
 */
#include "room/gimmicks/w_c_table.h"

#include "engine/ui/button.h"
#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/deferred_hand_over.h"
#include "room/pickups/c_table_atari.h"

void w_c_table::bind(engine::ClassBinder<w_c_table>& b) {
    b.inject("itemController", &w_c_table::itemController)
        .inject("upitemController", &w_c_table::upitemController)
        .inject("QueryManager", &w_c_table::queryManager, "queryManager")
        .inject("upwinController", &w_c_table::upwinController)
        .field("Bluekeyobj", &w_c_table::Bluekeyobj)
        .field("Delobjctes", &w_c_table::Delobjctes)
        .method("Init", &w_c_table::InitByName);
}

void w_c_table::start() {
    engine::Node* key = Bluekeyobj.get();
    auto* button = key ? key->get_component<engine::Button>() : nullptr;
    if (!button) return;
    engine::Weak<w_c_table> self(this);
    button->add_listener([self] {
        if (self) self->onBlueKey();
    });
}

void w_c_table::onBlueKey() {
    // The key joins the list before ItemGet receives it, so it is among the nodes handed over.
    Delobjctes.push_back(Bluekeyobj);
    if (itemController) itemController->ItemGet("item_blue_key", Delobjctes, true);
}

void w_c_table::InitByName(const engine::Value& stat) { Init(statArgument(stat)); }

void w_c_table::Init(const std::optional<std::string>& stat) {
    if (!stat) return;
    engine::Weak<w_c_table> self(this);
    // The task may run later, so it holds its own copy of the word and a weak reference to the
    // table.
    handOverWhenReady({upwinController, itemController}, [self, stat = *stat] {
        if (self) self->InitTask(stat);
    });
}

void w_c_table::InitTask(const std::string& stat) {
    c_table_atari = node().find_child("c_table_atari");
    c_table_open = node().find_child("c_table_open");
    // The leading :: is needed because the member of the same name hides the class.
    auto* area = c_table_atari ? c_table_atari->get_component<::c_table_atari>() : nullptr;
    if (stat == "box2_open") {
        if (c_table_atari) c_table_atari->set_active(false);
        if (c_table_open) c_table_open->set_active(true);
    } else if (area) {
        // "box2" sets the flag and any other word reaching this branch clears it; "box2_open"
        // swaps the nodes instead and leaves the flag alone.
        area->isDentiUsed = stat == "box2";
    }
}
