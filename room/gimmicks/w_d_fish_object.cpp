/*
 * Two hit areas lead into Check, which takes the selected scale part, marks it in items, shows the
 * scale at the tapped place and calls Validate. Validate acts once both parts are in: it stores
 * the state and reopens the window as the code box. On load, Init defers to InitTask, which
 * repeats only the exchange of windows. The map items lives in memory and starts with both parts
 * missing.
 */
#include "room/gimmicks/w_d_fish_object.h"

#include "game/data/query_manager.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/deferred_hand_over.h"
#include "room/bases/view_swap.h"
#include "room/gimmicks/gimmick_steps.h"

void w_d_fish_object::bind(engine::ClassBinder<w_d_fish_object>& b) {
    b.inject("itemController", &w_d_fish_object::itemController)
        .inject("upitemController", &w_d_fish_object::upitemController)
        .inject("upwinController", &w_d_fish_object::upwinController)
        .inject("screenController", &w_d_fish_object::screenController)
        .inject("QueryManager", &w_d_fish_object::queryManager, "queryManager")
        .field("w_d_fish_object_input_box", &w_d_fish_object::w_d_fish_object_input_box)
        .field("Delobjctes", &w_d_fish_object::Delobjctes)
        .method("Init", &w_d_fish_object::InitByName);
}

void w_d_fish_object::start() {
    gimmick_steps::onChildClick(*this, "fish_atari1", [this] { Atari1(); });
    gimmick_steps::onChildClick(*this, "fish_atari2", [this] { Atari2(); });
    fish_parts4 = node().find_child("fish_parts4");
    fish_parts5 = node().find_child("fish_parts5");
    // Both scales start hidden; the hit areas show them one by one.
    if (fish_parts4) fish_parts4->set_active(false);
    if (fish_parts5) fish_parts5->set_active(false);
}

void w_d_fish_object::Atari1() {
    Check([this] {
        if (fish_parts4) fish_parts4->set_active(true);
    });
}

void w_d_fish_object::Atari2() {
    Check([this] {
        if (fish_parts5) fish_parts5->set_active(true);
    });
}

void w_d_fish_object::Check(const std::function<void()>& onComplete) {
    engine::Node* selected = itemController ? itemController->ItemFocusObj.get() : nullptr;
    if (!selected) return;
    // The part is looked up by its own name, not by the place tapped, so either fits either place.
    // Anything else selected is ignored.
    auto part = items.find(selected->name());
    if (part == items.end()) return;
    // Takes the icon from the last slot holding the part, or the selected one if no slot yields
    // any.
    engine::Node* icon = gimmick_steps::lastSlotIcon(*itemController, part->first);
    itemController->ItemUsed(icon ? icon : selected);
    // Must be marked before Validate reads the map. With part 1 put on the second place,
    // fish_parts5 shows, part 2 is still false and Validate returns.
    part->second = true;
    onComplete();
    Validate();
}

void w_d_fish_object::Validate() {
    for (const auto& [item, in] : items)
        if (!in) return;
    // This class stores nothing until both parts are in, so the three words are written together.
    if (queryManager) {
        queryManager->UpdObjectData("item_scale_parts_1", "USED");
        queryManager->UpdObjectData("item_scale_parts_2", "USED");
        queryManager->UpdObjectData("d_fish_object", "d_fish_object_2");
    }
    if (upwinController) upwinController->pop();
    // The exchange comes before the push, because the code box is opened under the fish's window
    // name.
    giveNameToCodeBox();
    if (upwinController) upwinController->push("w_d_fish_object");
}

void w_d_fish_object::giveNameToCodeBox() {
    view_swap::replace(Delobjctes, "w_d_fish_object", "w_d_fish_object_attached", w_d_fish_object_input_box.get());
}

void w_d_fish_object::InitByName(const engine::Value& stat) { Init(statArgument(stat)); }

void w_d_fish_object::Init(const std::optional<std::string>& stat) {
    if (!stat) return;
    engine::Weak<w_d_fish_object> self(this);
    handOverWhenReady({upwinController, itemController}, [self, stat = *stat] {
        if (self) self->InitTask(stat);
    });
}

void w_d_fish_object::InitTask(const std::string& stat) {
    if (!queryManager) return;
    if (stat != "d_fish_object_2") return;
    // The code box takes the name only while it is unopened and the screw is still attached. Once
    // the fish is detached, w_d_fish_object_screw::InitTask claims the same window name for its
    // own view.
    if (queryManager->GetObjectData("d_fish_object_input_box") != "NOT_OPEN") return;
    if (queryManager->GetObjectData("d_fish_object_screw") != "attach") return;
    giveNameToCodeBox();
}
