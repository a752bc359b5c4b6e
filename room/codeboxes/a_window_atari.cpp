/*
 * Takes the keys one tap at a time and keeps a flag for each. Check matches the selected icon's
 * name to a key, and insert uses the icon up, shows the key in the door, sets its flag and stores
 * it. Once all three flags are set, Check calls _Inputbox_success on the parent's
 * a_window_input_box. That class also sets these flags on load, so keys from an earlier run count
 * towards the three.
 */
#include "room/codeboxes/a_window_atari.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/slot_icons.h"
#include "room/codeboxes/a_window_input_box.h"

void a_window_atari::bind(engine::ClassBinder<a_window_atari>& b) {
    b.inject("itemController", &a_window_atari::itemController)
        .inject("upitemController", &a_window_atari::upitemController)
        .inject("QueryManager", &a_window_atari::queryManager, "queryManager")
        .inject("upwinController", &a_window_atari::upwinController)
        .field("red_key", &a_window_atari::red_key)
        .field("blue_key", &a_window_atari::blue_key)
        .field("green_key", &a_window_atari::green_key)
        .field("isRedkey", &a_window_atari::isRedkey)
        .field("isBluekey", &a_window_atari::isBluekey)
        .field("isGreenkey", &a_window_atari::isGreenkey);
}

void a_window_atari::start() {
    if (auto* button = get_component<engine::Button>()) {
        engine::Weak<a_window_atari> self(this);
        button->add_listener([self] {
            if (self) self->Check();
        });
    }
}

void a_window_atari::Check() {
    if (!itemController) return;
    engine::Node* selected = itemController->ItemFocusObj.get();
    // A tap with nothing selected, or with an item that is no key, ends without any feedback.
    if (!selected) return;
    const std::string& name = selected->name();
    if (name == "item_red_key") insert("item_red_key", box_item_red_key, red_key, isRedkey);
    else if (name == "item_blue_key") insert("item_blue_key", box_item_blue_key, blue_key, isBluekey);
    else if (name == "item_green_key") insert("item_green_key", box_item_green_key, green_key, isGreenkey);
    else return;
    // Just the flags count, not the order: with red and green in and blue missing, the tap ends
    // here.
    if (!(isRedkey && isBluekey && isGreenkey)) return;
    engine::log("室内がいけるようになる");
    if (engine::Node* door = node().parent())
        if (auto* input = door->get_component<a_window_input_box>()) input->_Inputbox_success();
    // The keyholes are hidden last, after the parent has been told, and also when no
    // a_window_input_box was found there.
    node().set_active(false);
}

// The icon used is the last slot's; when no slot holds one the selected
// icon itself, so that an earlier key's icon is never used again.
void a_window_atari::insert(const char* key, engine::Weak<engine::Node>& box_item, engine::Weak<engine::Node>& view,
                            bool& isIn) {
    box_item = itemController->ItemFocusObj;
    for (engine::Node* icon : slotIcons(*itemController, key)) box_item = icon;
    itemController->ItemUsed(box_item.get());
    if (engine::Node* shown = view.get()) shown->set_active(true);
    isIn = true;
    // Stored key by key, so a load with one or two keys in can put them back:
    // a_window_input_box::restoreKeys looks for "USED" in these same rows.
    if (queryManager) queryManager->UpdObjectData(key, "USED");
}
