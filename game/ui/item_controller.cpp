/*
 * Keeps the twelve inventory slots, their selection and the icons that move through them. Icons
 * wait under Hiddenbox; ItemGet moves the one named after the item into the first empty slot,
 * ItemUse answers taps on it and ItemUsed destroys it. start finds the scene's nodes, then
 * InitItem fills ItemBoxs, on which the slot methods rely, and runs the queued callbacks. The
 * selection is held in a pair of flags per slot, in the slot's sprite and in ItemFocusObj, so a
 * change to one usually needs the others looked at too.
 */
#include "game/ui/item_controller.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/data/query_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/preference_keys.h"
#include "game/flow/sound_manager.h"
#include "game/screens/screen_controller.h"
#include "game/ui/upitem_controller.h"

namespace {

constexpr const char* PickupEffect = "decision28";

engine::SceneTree& tree() { return engine::Engine::current().tree(); }

}  // namespace

void ItemController::bind(engine::ClassBinder<ItemController>& b) {
    b.order(30)
        .inject("QueryManager", &ItemController::queryManager, "queryManager")
        .field("Hiddenbox", &ItemController::Hiddenbox)
        .field("gamecontroller", &ItemController::gamecontroller)
        .field("itemFocusOnSprite", &ItemController::itemFocusOnSprite)
        .field("itemFocusOffSprite", &ItemController::itemFocusOffSprite)
        .field("box0", &ItemController::box0)
        .field("box1", &ItemController::box1)
        .field("box2", &ItemController::box2)
        .field("box3", &ItemController::box3)
        .field("box4", &ItemController::box4)
        .field("box5", &ItemController::box5)
        .field("box6", &ItemController::box6)
        .field("box7", &ItemController::box7)
        .field("box8", &ItemController::box8)
        .field("box9", &ItemController::box9)
        .field("box10", &ItemController::box10)
        .field("box11", &ItemController::box11)
        .property("isCompleteInit", [](const ItemController& c) { return c.isCompleteInit; })
        .property("ItemFocusObj", [](const ItemController& c) { return c.ItemFocusObj.get(); })
        .method("ItemAllInteractableNO", &ItemController::ItemAllInteractableNO)
        .method("ItemAllInteractableYES", &ItemController::ItemAllInteractableYES)
        .method("hiddenCloseButton", &ItemController::hiddenCloseButton)
        .method("showCloseButton", &ItemController::showCloseButton)
        .method("UpWindowClose", &ItemController::UpWindowClose)
        .method("ItemGetOnStart", &ItemController::ItemGetOnStart);
}

void ItemController::log(const std::string& op, const std::string& message) const {
    engine::log("ItemController/" + op + ": " + message);
}

// The members are numbered from 1 and the slots from 0: index 0 gives isItem1_Stat and index 11
// gives isItem12_Stat. The index must lie within 0 to 11, so callers have to sort out the -1 of
// slotIndex themselves.
ItemController::SlotStat& ItemController::slotStat(int index) {
    static constexpr SlotStat ItemController::* pairs[SlotCount] = {
        &ItemController::isItem1_Stat,  &ItemController::isItem2_Stat,  &ItemController::isItem3_Stat,
        &ItemController::isItem4_Stat,  &ItemController::isItem5_Stat,  &ItemController::isItem6_Stat,
        &ItemController::isItem7_Stat,  &ItemController::isItem8_Stat,  &ItemController::isItem9_Stat,
        &ItemController::isItem10_Stat, &ItemController::isItem11_Stat, &ItemController::isItem12_Stat};
    return this->*pairs[index];
}

// Start -----------------------------------------------------------------

void ItemController::start() {
    if (engine::Node* controller = tree().find("Controller")) {
        ContorollerObject = controller;
        if (engine::Node* n = controller->find_child("UpitemController")) upitemcontroller = n->get_component<UpitemController>();
        if (engine::Node* n = controller->find_child("ScreenController")) screencontroller = n->get_component<ScreenController>();
    }
    if (engine::Node* ui = tree().find("UI")) {
        UI = ui;
        UpItem = ui->find_child("UpItem");
    }
    // Has to follow the lookup of UI, under which InitItem searches for the slots.
    InitItem();
    isThutorial_syokai = PreferenceKeys::THUTORIAL_SYOKAI.read();
    isThutorial_bottle = PreferenceKeys::THUTORIAL_BOTTLE.read();
}

void ItemController::InitItem() {
    isCompleteInit = false;
    // A slot that is not found stays null in its place, so position 5 still means "box5"; the
    // loops over ItemBoxs skip such gaps.
    ItemBoxs.assign(SlotCount, nullptr);
    engine::Node* itembox = UI.get() ? UI->find_child("Itembox") : nullptr;
    for (int i = 0; i < SlotCount; ++i)
        if (itembox) ItemBoxs[static_cast<size_t>(i)] = itembox->find_child("box" + std::to_string(i));

    allSlotsOff();
    clearAllStats();
    ItemFocusObj.reset();

    if (engine::Node* store = Hiddenbox.get()) {
        engine::Weak<ItemController> self(this);
        for (engine::Node* icon : store->children()) {
            auto* button = icon->get_component<engine::Button>();
            if (!button) continue;
            engine::Weak<engine::Node> tapped(icon);
            // The listener is added while the icon is in the store and stays on it when it moves
            // to a slot. Both handles are weak, so a tap that outlives the controller does
            // nothing, and a lost icon reaches ItemUse as null.
            button->add_listener([self, tapped] {
                if (ItemController* c = self.get()) c->ItemUse(tapped.get());
            });
        }
    }

    isCompleteInit = true;
    // The queue is moved out before anything runs, so a callback may queue another item without
    // disturbing this loop. The clear makes sure the member is empty, which a move alone does not
    // promise. isCompleteInit is already true when the callbacks look at it.
    auto queued = std::move(CompleteInitItems);
    CompleteInitItems.clear();
    for (auto& [key, action] : queued)
        if (action) engine::guarded("ItemController CompleteInitItems " + key, action);
}

// The first action under a key is kept and later ones with the same key are dropped. An action
// added after InitItem has run waits until InitItem runs again.
void ItemController::AddCompleteInitItem(const std::string& key, Action onComplete) {
    for (auto& [k, a] : CompleteInitItems)
        if (k == key) return;
    CompleteInitItems.emplace_back(key, std::move(onComplete));
}

// Slots -----------------------------------------------------------------------

void ItemController::setSlotSprite(engine::Node* slot, bool on) {
    if (!slot) return;
    if (auto* image = slot->get_component<engine::Image>()) image->sprite = on ? itemFocusOnSprite : itemFocusOffSprite;
}

void ItemController::allSlotsOff() {
    for (auto& slot : ItemBoxs) setSlotSprite(slot.get(), false);
}

void ItemController::clearAllStats() {
    for (int i = 0; i < SlotCount; ++i) slotStat(i) = {false, false};
}

// Leaves the pair at index alone, because ItemUse reads it next to see how far the taps on that
// slot have got.
void ItemController::StatMake(int index) {
    for (int i = 0; i < SlotCount; ++i)
        if (i != index) slotStat(i) = {false, false};
}

// Goes by the node's name and not by its place in ItemBoxs. Null, or a parent with another name
// such as the store, gives -1.
int ItemController::slotIndex(const engine::Node* slot) const {
    if (!slot) return -1;
    for (int i = 0; i < SlotCount; ++i)
        if (slot->name() == "box" + std::to_string(i)) return i;
    return -1;
}

// A slot is empty when it has no child nodes. The search starts at box0, so gaps are filled first:
// with box0 and box2 taken, box1 is returned. Null means that there is no room.
engine::Node* ItemController::firstEmptySlot() const {
    for (auto& handle : ItemBoxs)
        if (engine::Node* slot = handle.get(); slot && slot->child_count() == 0) return slot;
    return nullptr;
}

void ItemController::playDecision() {
    if (SoundManager* sound = SoundManager::Instance()) sound->playSE(PickupEffect);
}

// Taking an item -----------------------------------------------------------------

void ItemController::ItemGet(engine::Node* item, const DeleteList& delobj, bool openWin) {
    if (!item) {
        engine::log_warning("ItemController/ItemGet: （例外）itemがNULLです。");
        return;
    }
    // From here on the item matters mainly by its name, which selects the icon, the close-up and
    // the data entry. That is why the overload taking a string can pass a bare node.
    const std::string name = item->name();

    // The bottle tutorial waits until isThutorial_syokai is no longer 9. A bottle taken as the
    // very first item therefore starts only the general tutorial, and the bottle one can start
    // with a later "item_bottle".
    if (isThutorial_bottle == 9 && name == "item_bottle" && isThutorial_syokai != 9 && !bottlePending_)
        start_routine(bottleTutorial());
    if (isThutorial_syokai == 9 && !syokaiPending_) start_routine(syokaiTutorial());

    if (openWin) playDecision();

    engine::Node* icon = Hiddenbox.get() ? Hiddenbox->find_child(name) : nullptr;
    if (!icon)
        engine::log_warning("ItemController/ItemGet: （例外）アイコン「" + name + "」が隠しボックスにありません。");

    allSlotsOff();
    if (icon) {
        if (engine::Node* slot = firstEmptySlot()) {
            // A slot emptied by a behaviour that destroyed its icon keeps
            // the old icon's selection; the new icon starts unselected.
            slotStat(slotIndex(slot)) = {false, false};
            icon->set_parent(slot);
            icon->rect().anchored_position = {0, 0};
            if (auto* image = slot->get_component<engine::Image>()) image->set_alpha(1);
            // The slot lights up while its pair stays {false, false}, so the first tap on the new
            // icon selects it and the second opens its close-up.
            if (openWin) setSlotSprite(slot, true);
        }
    }
    if (openWin) {
        // With openWin the new icon takes the focus even if no slot was free for it; without
        // openWin the previous focus is kept.
        if (icon) ItemFocusObj = icon;
        if (UpitemController* upitem = upitemcontroller.get()) upitem->open(name);
    }

    if (QueryManager* qm = queryManager.get())
        if (qm->GetObjectData(name) == "NOT_AVAILABLE") qm->UpdObjectData(name, "AVAILABLE");

    // Comes after the last use of item, so the list may contain the picked-up object itself.
    // Entries that are already gone are skipped.
    if (delobj)
        for (auto& handle : *delobj)
            if (engine::Node* n = handle.get()) tree().destroy(n);

    if (ScreenController* sc = screencontroller.get())
        if (sc->isMoveBtnEnable) sc->MoveBtnInit();
}

void ItemController::ItemGet(const std::string& name, const DeleteList& delobj, bool openWin) {
    // The other overload only reads the node's name, so a temporary node is enough; it is
    // destroyed as soon as the call returns.
    engine::Node* stand = tree().create_node(name);
    ItemGet(stand, delobj, openWin);
    tree().destroy(stand);
}

// isThutorial_syokai stays 9 until the end of the wait, so the pending flag is what stops a second
// pickup within those 0.2 seconds from starting the tutorial twice. The 1 is also written to the
// preferences, from which start reads it next time.
engine::Routine ItemController::syokaiTutorial() {
    syokaiPending_ = true;
    co_await engine::WaitForSeconds{0.2};
    syokaiPending_ = false;
    if (GameController* gc = gamecontroller.get()) gc->TutotialShow();
    PreferenceKeys::THUTORIAL_SYOKAI.write(1);
    isThutorial_syokai = 1;
}

// Follows the steps of syokaiTutorial with its own pending flag and preference.
engine::Routine ItemController::bottleTutorial() {
    bottlePending_ = true;
    co_await engine::WaitForSeconds{0.2};
    bottlePending_ = false;
    if (GameController* gc = gamecontroller.get()) gc->TutotialShow2();
    PreferenceKeys::THUTORIAL_BOTTLE.write(1);
    isThutorial_bottle = 1;
}

// Slot taps -----------------------------------------------------------------------

void ItemController::ItemUse(engine::Node* obj) {
    // All slots go dark first, even for a null obj; the branches below light the tapped one again
    // where needed.
    allSlotsOff();
    if (!obj) return;
    engine::Node* hiddens = UpItem.get() ? UpItem->find_child("Hiddens") : nullptr;
    engine::Node* closeUp = hiddens ? hiddens->find_child(obj->name()) : nullptr;
    engine::Node* slot = obj->parent();
    const int index = slotIndex(slot);
    // An icon whose parent is not a slot, such as one still in the store, stops here with all
    // pairs unchanged.
    if (index < 0) return;
    StatMake(index);
    SlotStat& stat = slotStat(index);
    // Taps on one icon go round in three steps: {false, false} becomes {true, false} and selects
    // it, then {false, true} and opens the close-up, then {false, false} again and drops the
    // focus. StatMake has cleared the other slots, so changing to another icon starts there with
    // the first step.
    if (!stat[0] && !stat[1]) {
        stat = {true, false};
        setSlotSprite(slot, true);
        ItemFocusObj = obj;
    } else if (stat[0] && !stat[1]) {
        stat = {false, true};
        setSlotSprite(slot, true);
        // Only a name found under "Hiddens" is opened; for an item without a close-up the tap
        // still moves the pair on to {false, true}.
        if (closeUp)
            if (UpitemController* upitem = upitemcontroller.get()) upitem->open(closeUp->name());
    } else {
        stat = {false, false};
        setSlotSprite(slot, false);
        ItemFocusObj.reset();
    }
}

// Consuming an item ------------------------------------------------------------------

void ItemController::ItemUsed(engine::Node* obj) {
    if (!obj) {
        engine::log_warning("ItemController/ItemUsed: （例外）objがNULLです。");
        return;
    }
    // Read now, because the icon no longer has a parent once it is taken out of the slot below.
    engine::Node* slot = obj->parent();
    if (slotIndex(slot) < 0 || !slot) {
        engine::log_warning("ItemController/ItemUsed: （例外）「" + obj->name() + "」はどのスロットにもありません。");
        return;
    }
    playDecision();
    setSlotSprite(slot, false);
    clearAllStats();
    // Out of the slot at once, so a pickup in the same frame finds it free;
    // the icon itself stays readable until the end of the frame.
    obj->set_parent(nullptr);
    tree().destroy(obj);
    allSlotsOff();
}

// Operations kept for the room's scenes -------------------------------------------------

void ItemController::ItemAllInteractableNO() {
    // Reaches only the icons that are in slots at this moment; one picked up later keeps its own
    // setting.
    for (auto& handle : ItemBoxs)
        if (engine::Node* slot = handle.get())
            for (engine::Node* icon : slot->children())
                if (auto* button = icon->get_component<engine::Button>()) button->set_interactable(false);
}

void ItemController::ItemAllInteractableYES() {
    for (auto& handle : ItemBoxs)
        if (engine::Node* slot = handle.get())
            for (engine::Node* icon : slot->children())
                if (auto* button = icon->get_component<engine::Button>()) button->set_interactable(true);
}

// Opens the close-up by name without changing the selection, and without the check under "Hiddens"
// that ItemUse makes.
void ItemController::UpWindowOpen(engine::Node* obj) {
    if (!obj) return;
    if (UpitemController* upitem = upitemcontroller.get()) upitem->open(obj->name());
}

void ItemController::hiddenCloseButton() {
    if (UpitemController* upitem = upitemcontroller.get())
        if (engine::Node* close = upitem->Close.get()) close->set_active(false);
}

// index counts matches and not slots: with the same name in box1 and box4, 0 returns the icon in
// box1, 1 the one in box4, and 2 gives null. Only the first child of each slot is looked at.
engine::Node* ItemController::getItemInfoWithName(const std::string& objname, int index) const {
    int seen = 0;
    for (auto& handle : ItemBoxs) {
        engine::Node* slot = handle.get();
        if (!slot || slot->child_count() == 0) continue;
        engine::Node* icon = slot->child(0);
        if (icon->name() != objname) continue;
        if (seen == index) return icon;
        ++seen;
    }
    return nullptr;
}

bool ItemController::checkItemExistWithName(const std::string& objname, int index) const {
    return !objname.empty() && getItemInfoWithName(objname, index) != nullptr;
}

// A silent form of ItemGet: no sound, window, tutorial or data update, and the slot's pair and
// sprite are left alone. Icon and slot are both found before anything moves, so with a full
// inventory the icon stays in the store.
void ItemController::ItemGetOnStart(const std::string& name) {
    if (name.empty()) return;
    engine::Node* icon = Hiddenbox.get() ? Hiddenbox->find_child(name) : nullptr;
    engine::Node* slot = firstEmptySlot();
    if (!icon || !slot) return;
    icon->set_parent(slot);
    icon->rect().anchored_position = {0, 0};
}

// The new node is neither put into a slot nor destroyed here; that is left to the caller.
engine::Node* ItemController::createItemWithName(const std::string& name) {
    if (name.empty()) return nullptr;
    return tree().create_node(name);
}

// Ends the selection but leaves the icon in its slot. With a null obj the sound still plays and
// the pairs are still cleared.
void ItemController::ItemUsedWithoutConsume(engine::Node* obj) {
    playDecision();
    if (obj) setSlotSprite(obj->parent(), false);
    clearAllStats();
}

void ItemController::ItemUsedWithoutDestroy(engine::Node* obj) {
    // Must run before the icon moves, because it finds the slot whose sprite it turns off through
    // the icon's parent.
    ItemUsedWithoutConsume(obj);
    if (!obj || !Hiddenbox.get()) return;
    // Back in the store the icon can be found by name again, so the same item can be picked up a
    // second time.
    obj->set_parent(Hiddenbox.get());
    obj->rect().anchored_position = {0, 0};
}

// The item passed in is neither moved nor destroyed; its name selects the icon to place. The sound
// plays even if there is no such icon or no free slot.
void ItemController::ItemGetWithoutDestroy(engine::Node* item) {
    playDecision();
    if (!item || !Hiddenbox.get()) return;
    engine::Node* icon = Hiddenbox->find_child(item->name());
    engine::Node* slot = firstEmptySlot();
    if (!icon || !slot) return;
    icon->set_parent(slot);
    icon->rect().anchored_position = {0, 0};
}

void ItemController::ItemGetWithoutUpWindow(engine::Node* item) {
    engine::log("item === " + (item ? item->name() : std::string("null")));
    ItemGetWithoutDestroy(item);
}
