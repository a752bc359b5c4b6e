/*
 * Shows one item close-up at a time by moving its node from Hiddens to Show and back, with
 * currentObjectName recording which node is out. start finds these containers by name among the
 * children of the UpItem layer, wires the close button and the tap actions, then hides the layer.
 * open puts the previous close-up back before it brings out the new one. action finds the tapped
 * object's row by name and dispatches on its action_data: a further window, a pickup, a gimmick
 * call or a screen switch.
 */
#include "game/ui/upitem_controller.h"

#include "engine/core/log.h"
#include "engine/input/pointer_event.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/button.h"
#include "game/data/query_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/main_controller.h"
#include "game/screens/bloker.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upwin_controller.h"

namespace {

using Member = engine::Weak<engine::Node> UpitemController::*;

// Maps a child's name to the member that holds it, so start can fill Show, Hiddens and Close in
// one loop; null means the child is not one of them.
const Member* findMember(const std::string& name) {
    static const std::vector<std::pair<std::string, Member>> table = {
        {"Show", &UpitemController::Show}, {"Hiddens", &UpitemController::Hiddens}, {"Close", &UpitemController::Close}};
    for (auto& [key, m] : table)
        if (key == name) return &m;
    return nullptr;
}

}  // namespace

void UpitemController::bind(engine::ClassBinder<UpitemController>& b) {
    b.inherit<ABCDEFG>()
        .order(21)
        .method("open", &UpitemController::open)
        .method("close", &UpitemController::close)
        .property("Show", [](const UpitemController& c) { return c.Show.get(); })
        .property("Hiddens", [](const UpitemController& c) { return c.Hiddens.get(); })
        .property("Close", [](const UpitemController& c) { return c.Close.get(); })
        .property("currentObjectName", [](const UpitemController& c) { return c.currentObjectName; });
}

void UpitemController::uplog(const std::string& op, const std::string& message) const {
    engine::log("UpitemController/" + op + ": " + message);
}

// Start -----------------------------------------------------------------

void UpitemController::start() {
    if (QueryManager* qm = queryManager.get()) sourceStore = qm->GetObjectWithNone();
    engine::Node* layer = UpItem.get();
    if (layer)
        for (engine::Node* child : layer->children())
            if (const Member* m = findMember(child->name())) this->*(*m) = child;

    if (engine::Node* close = Close.get()) {
        if (auto* button = close->get_component<engine::Button>()) {
            engine::Weak<UpitemController> self(this);
            // The sound plays even if the controller has gone, since only close needs it.
            button->add_listener([self] {
                if (UpitemController* c = self.get()) c->close();
                MainController::PlaySE_UI_btn();
            });
        }
    }
    if (engine::Node* hiddens = Hiddens.get()) attachActionsUpitem(hiddens, sourceStore);
    if (layer) layer->set_active(false);
    objInit();
}

void UpitemController::objInit() {
    if (!sourceStore || sourceStore->empty())
        engine::log_warning("UpitemController/objInit: （例外）「sourceStore」のデーターが取得できていない可能性があります。");
    engine::Node* hiddens = UpItem.get() ? UpItem->find_child("Hiddens") : nullptr;
    if (!hiddens) {
        engine::log_warning("UpitemController/objInit: （例外）「UpItem/Hiddens」が取得できませんでした。");
        return;
    }
    recursion(hiddens);
}

// Showing a close-up -----------------------------------------------------------

void UpitemController::open(const std::string& objectName) {
    // All four checks come before any change, so a refused call leaves the current close-up and
    // the blocker as they were.
    if (objectName.empty()) {
        engine::log_warning("UpitemController/open: （例外）オブジェクト名がNULLです。");
        return;
    }
    if (objectName == currentObjectName) {
        engine::log_warning("UpitemController/open: （例外）このアイテム名はすでにopenしています。");
        return;
    }
    if (!Hiddens.get()) {
        engine::log_warning("UpitemController/open: （例外）HiddensがNULLです。");
        return;
    }
    if (!Show.get()) {
        engine::log_warning("UpitemController/open: （例外）ShowがNULLです。");
        return;
    }
    if (GameController* gc = gameController.get())
        if (Bloker* bloker = gc->bloker.get()) bloker->BlokerShow();
    // Must run while currentObjectName still holds the old name, because move looks the node up by
    // it. With "a" on show, open("b") sends a back to Hiddens, clears the name, then brings b out.
    close();
    currentObjectName = objectName;
    move(Hiddens.get(), Show.get());
    if (engine::Node* layer = UpItem.get()) layer->set_active(true);
}

void UpitemController::close() {
    if (engine::Node* layer = UpItem.get()) layer->set_active(false);
    // With nothing on show the name is empty and move returns early, so a repeated close moves
    // nothing.
    move(Show.get(), Hiddens.get());
    // Cleared last, after move has used it; this also lets open accept the same item again.
    currentObjectName.clear();
}

void UpitemController::move(engine::Node* src, engine::Node* dst) {
    if (!src || !dst) {
        engine::log_warning("UpitemController/move: （例外）「src」, または「dst」がNULLです。");
        return;
    }
    if (currentObjectName.empty()) {
        uplog("move", "（例外・通常）currentObjectNameはNULLまたは空文字なのでスルーします。");
        return;
    }
    uplog("move", "（通常）遷移元「" + src->name() + "」からオブジェクト「" + currentObjectName + "」を遷移先「" +
                      dst->name() + "」へ移します。");
    engine::Node* target = src->find_child(currentObjectName);
    if (!target) {
        engine::log_warning("UpitemController/move: （例外）遷移元「" + src->name() + "」に指定のオブジェクト「" +
                            currentObjectName + "」が存在しません。");
        return;
    }
    target->set_parent(dst);
    // Fitted again after each move, as the size has to follow the new parent.
    target->rect().stretch_to_parent();
}

void UpitemController::rename(const std::string& src, const std::string& dst) {
    engine::Node* hiddens = Hiddens.get();
    if (!hiddens) return;
    engine::Node* from = hiddens->find_child(src);
    engine::Node* to = hiddens->find_child(dst);
    // Both nodes must be found under Hiddens; if either is on show, nothing is renamed.
    if (!from || !to) return;
    // The old holder gives up the name first, so the two nodes don't share it. After rename("a",
    // "b") the former b is b_backup and the former a is b, so open("b") shows the former a.
    to->set_name(dst + "_backup");
    from->set_name(dst);
}

// Tap dispatch -------------------------------------------------------------------

void UpitemController::action(const engine::PointerEvent* data) {
    // press_raw_hit wins over raw_hit, which serves only when the press has no object.
    engine::Node* obj = data ? (data->press_raw_hit.get() ? data->press_raw_hit.get() : data->raw_hit.get()) : nullptr;
    if (!obj) {
        engine::log_error("UpitemController/action: （例外）PointerEventDataがNULLか、オブジェクトがありません。");
        return;
    }
    const std::string key = obj->name();
    uplog("action", "（通常）オブジェクトがタップされました。オブジェクト名「" + key + "」");
    const ObjectDataSource* row = findRow(key);
    if (!row) {
        engine::log_warning("UpitemController/action: （例外）タッチされたオブジェクトはDBの中に存在しませんでした。");
        return;
    }
    if (row->action_data.empty()) {
        engine::log_warning("UpitemController/action: （例外）SQLite上の指定されたデーターにはactionがありませんでした。");
        return;
    }
    const std::string verb = row->action_data;
    uplog("action", "（通常）オブジェクト名「" + key + "」のaction_dataは「" + verb + "」です。");

    auto& registry = engine::TypeRegistry::instance();
    if (verb == "Win") {
        if (UpwinController* upwin = upwinController.get()) upwin->push(key, "w_", true);
    } else if (verb == "Get") {
        // Starts as a present but empty list, for the case where no behaviour has DeleteObjects;
        // if several have it, the last one's list replaces the others.
        ItemController::DeleteList delobj{std::in_place};
        for (engine::Component* behaviour : obj->components()) {
            if (registry.has_property(*behaviour, "DeleteObjects"))
                delobj = toDeleteList(registry.get_property(*behaviour, "DeleteObjects"));
            if (registry.has_method(*behaviour, "OptionalTask")) registry.call(*behaviour, "OptionalTask");
        }
        // Called after the loop, so each OptionalTask has run before the item is taken.
        if (ItemController* items = itemController.get()) items->ItemGet(obj, delobj, true);
    } else if (verb == "Use") {
        uplog("action", "（通常）アイテムユーズ");
    } else if (verb == "Gimmick") {
        // The component is looked up by the object's own name: an object called "box" needs a
        // component "box" with a Gimmick method.
        engine::Component* comp = obj->get_component(key);
        if (!comp) {
            engine::log_warning("UpitemController/action: （例外）objectname=" + key + "と一致したComponentがアタッチされていません。");
        } else if (registry.has_method(*comp, "Gimmick")) {
            registry.call(*comp, "Gimmick");
        } else {
            engine::log_error("UpitemController/action: （例外）GetMethod(Gimmick)できませんでした。");
        }
    } else if (verb == "SwitchScreen") {
        if (ScreenController* sc = screenController.get()) sc->SwitchScreen();
    }
}
