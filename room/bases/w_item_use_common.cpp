/*
 * Checks a tap on a gimmick's window against the selected inventory icon. The button's listener
 * calls the virtual Check; selectedIcon runs Exception when nothing is selected and NotSelect when
 * the name does not fit, and useIcon uses the icon up before it runs Select and Skip. While isSkip
 * is set a tap goes straight to Skip. Init registers the views and then hands the stored state to
 * InitTask, and the two state setters write rows through the QueryManager.
 */
#include "room/bases/w_item_use_common.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/data/query_manager.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/deferred_hand_over.h"
#include "room/bases/slot_icons.h"
#include "room/bases/view_swap.h"

void w_item_use_common::bind(engine::ClassBinder<w_item_use_common>& b) {
    b.inject("itemController", &w_item_use_common::itemController)
        .inject("upitemController", &w_item_use_common::upitemController)
        .inject("QueryManager", &w_item_use_common::queryManager, "queryManager")
        .inject("upwinController", &w_item_use_common::upwinController)
        .inject("screenController", &w_item_use_common::screenController)
        .field("Delobjctes", &w_item_use_common::Delobjctes)
        .field("w_open", &w_item_use_common::w_open)
        .method("Init", &w_item_use_common::InitByName);
}

// The tap goes through the virtual slot, so a subclass's own Check runs.
void w_item_use_common::start() {
    if (auto* button = node().get_component<engine::Button>()) {
        engine::Weak<w_item_use_common> self(this);
        button->add_listener([self] {
            if (self) self->Check();
        });
    }
}

void w_item_use_common::InitByName(const engine::Value& stat) { Init(statArgument(stat)); }

void w_item_use_common::Init(const std::optional<std::string>& stat) {
    if (!stat) return;
    // The window's own node joins the list, so dispose destroys it as well and replaceObj can
    // rename it. This and Dependencies come before the hand-over, so that InitTask finds the list
    // filled.
    Delobjctes.push_back(&node());
    Dependencies();
    engine::Weak<w_item_use_common> self(this);
    handOverWhenReady({upwinController, itemController}, [self, stat = *stat] {
        if (self) self->InitTask(stat);
    });
}

void w_item_use_common::Check() {
    // Tested before the selection is looked at, so a tap in this state uses up no item and runs
    // neither NotSelect nor Exception.
    if (isSkip) {
        Skip();
        return;
    }
    const std::string target = TargetItemName();
    if (engine::Node* selected = selectedIcon([&](const std::string& name) { return name == target; }))
        useIcon(selected);
}

// The counterpart of Check for several items: any name in TargetItemNames passes. The default list
// is empty, so a selected item then ends in NotSelect. start connects the tap to Check and not to
// this method.
void w_item_use_common::Checks() {
    if (isSkip) {
        Skip();
        return;
    }
    const std::vector<std::string> targets = TargetItemNames();
    if (engine::Node* selected = selectedIcon(
            [&](const std::string& name) { return std::find(targets.begin(), targets.end(), name) != targets.end(); }))
        useIcon(selected);
}

engine::Node* w_item_use_common::selectedIcon(const std::function<bool(const std::string&)>& accepts) {
    // Without the controller the error is logged and none of the outcome hooks run, so the tap has
    // no other effect.
    if (!itemController) {
        engine::log_error(type_name() + "/Check: （例外）itemController is not set");
        return nullptr;
    }
    engine::Node* selected = itemController->ItemFocusObj.get();
    if (!selected) {
        Exception();
        return nullptr;
    }
    if (!accepts(selected->name())) {
        NotSelect();
        return nullptr;
    }
    return selected;
}

// The icon used is the last slot's icon of the selected name; when no slot
// holds one (the selection outlived its slot), the selected icon itself, so
// that an icon from an earlier use is never consumed again.
void w_item_use_common::useIcon(engine::Node* selected) {
    box_item = nullptr;
    // Each match overwrites the one before: with matching icons in the second and fifth slots, the
    // fifth slot's icon is used.
    for (engine::Node* icon : slotIcons(*itemController, selected->name())) box_item = icon;
    if (!box_item) box_item = selected;
    itemController->ItemUsed(box_item.get());
    // The item is already used when Select runs. Skip follows on this successful tap too, not just
    // on taps made while isSkip is set.
    Select();
    Skip();
}

void w_item_use_common::dispose() { view_swap::dispose(Delobjctes); }

void w_item_use_common::replaceObj(const std::string& src, const std::string& dst, engine::Node* renameObject) {
    view_swap::replace(Delobjctes, src, dst, renameObject);
}

void w_item_use_common::setWinState(const std::string& state) {
    if (!queryManager) {
        engine::log_error(type_name() + "/setWinState: （例外）queryManager is not set");
        return;
    }
    queryManager->UpdObjectData(view_swap::removeAll(type_name(), "w_"), state);
}

void w_item_use_common::setItemState(const std::string& state) {
    if (!queryManager) {
        engine::log_error(type_name() + "/setItemState: （例外）queryManager is not set");
        return;
    }
    // The row comes from TargetItemName alone, so a gimmick that accepts several items through
    // Checks still writes this one row, whichever item was used.
    queryManager->UpdObjectData(TargetItemName(), state);
}
