/*
 * Opens the PC's input window on a tap of "atari", and restores the PC from its stat. For
 * AVAILABLE the list of copies goes to carry and then to dispose; for USED it is only disposed of.
 */
#include "room/items/item_note_pc.h"

#include "game/ui/upwin_controller.h"
#include "room/bases/view_swap.h"
#include "room/items/item_button.h"

void item_note_pc::bind(engine::ClassBinder<item_note_pc>& b) {
    b.inherit<standalone_item>().field("DeleteObjects", &item_note_pc::DeleteObjects);
}

void item_note_pc::start() { item_button::onAtari(*this, &item_note_pc::onClick); }

void item_note_pc::onClick() {
    if (upwinController) upwinController->push("c_note_pc_input_box", "w_", true, "", "C");
}

void item_note_pc::restore(const std::string& stat) {
    if (stat != "AVAILABLE" && stat != "USED") return;
    // The copy may be absent, in which case the list keeps just what it already held.
    if (engine::Node* copy = windowObject('C', {"w_c_case", "item_note_pc"})) DeleteObjects.push_back(copy);
    if (stat == "AVAILABLE") carry("item_note_pc", DeleteObjects);
    view_swap::dispose(DeleteObjects);
}
