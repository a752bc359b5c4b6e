/*
 * Resolves a tap to a scene object and hands it to the shared dispatch with a redirect hook of its
 * own. Once the query manager reports the input box as open, a tap on it is replayed as a tap on a
 * temporary node, which takes actionTask through a second, nested pass. During start-up afterWalks
 * logs the stored state of the recorded objects, and useVerb is the step dispatch takes for the
 * "Use" verb.
 */
#include "game/screens/a.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_tree.h"
#include "game/data/query_manager.h"
#include "game/ui/item_controller.h"

namespace {

bool registeredStat(const std::string& stat) {
    // The match is exact and case-sensitive, so "open" counts as unregistered.
    for (const char* known : {"OPEN", "AVAILABLE", "USE", "NOT_OPEN", "NOT_AVAILABLE"})
        if (stat == known) return true;
    return false;
}

}  // namespace

void A::bind(engine::ClassBinder<A>& b) {
    b.inherit<ABCDEFG>().order(20).method("w_a_parasol_box_gimic", &A::w_a_parasol_box_gimic);
}

void A::w_a_parasol_box_gimic() { engine::log("AAAA w_a_parasol_box_gimic"); }

void A::action(const engine::PointerEvent* data) {
    ABCDEFG::action(data);
    if (!data) {
        engine::log_error(std::string(TAG) + "/action: （例外）PointerEventDataがNULLです。");
        return;
    }
    // A null object is passed on deliberately, because actionTask logs that case itself.
    actionTask(data->press_raw_hit.get() ? data->press_raw_hit.get() : data->raw_hit.get());
}

void A::actionTask(engine::Node* obj) {
    DispatchStyle style{TAG, "actionTask"};
    if (!obj) {
        engine::log_error(style.tag + "/" + style.op + ": （例外）PointerEventDataにオブジェクトがありません。");
        return;
    }
    // Once the window box is open, a tap on it is the opened window's tap.
    style.redirect = [this](const ObjectDataSource& row) {
        // Also ends the recursion: the nested pass runs under the name a_window, fails this test
        // and goes on to its own verb.
        if (row.name != "a_window_input_box") return false;
        QueryManager* qm = queryManager.get();
        // Asks for the state at tap time instead of using row.stat, which comes from the list
        // fetched in startUp.
        if (!qm || qm->GetObjectData("a_window_input_box") != "OPEN") return false;
        auto& tree = engine::Engine::current().tree();
        engine::Node* stand = tree.create_node("a_window");
        // The stand-in exists for this tap only.
        struct Cleanup {
            engine::SceneTree& tree;
            engine::Weak<engine::Node> node;
            // Runs on a normal return and on an exception alike; the weak reference covers a node
            // already destroyed during the nested dispatch.
            ~Cleanup() {
                if (engine::Node* n = node.get()) tree.destroy(n);
            }
        } cleanup{tree, stand};
        actionTask(stand);
        return true;
    };
    dispatch(obj, style);
}

void A::useVerb(engine::Node* obj, const DispatchStyle& style) {
    const std::string head = style.tag + "/" + style.op;
    engine::log(head + ": （通常）アイテムユーズ");
    ItemController* items = itemController.get();
    if (!items) return;
    if (!items->ItemFocusObj.get()) {
        engine::log(head + ": （通常）アイテムがフォーカスされていません。");
        return;
    }
    if (itemUseStore.find(obj->name()) == itemUseStore.end())
        engine::log(head + ": （例外・通常）Dict「itemUseStore」の中に、「" + obj->name() + "」キーは存在しませんでした。");
}

void A::afterWalks() {
    const std::string head = std::string(TAG) + "/Start";
    // Only reads and logs, so skipping an object here takes away neither its trigger nor its place
    // in objectStore.
    for (auto& [name, object] : objectStore) {
        const ObjectDataSource* row = findRow(name);
        if (!row) {
            engine::log_warning(head + ": （例外）「sourceStore」の中にオブジェクト名「" + name + "」は存在しませんでした。");
            continue;
        }
        if (row->stat.empty()) {
            engine::log_warning(head + ": （例外）「" + name + "」に対応するstatがNULLまたは空文字です。");
            continue;
        }
        engine::log(head + ": （通常）「" + name + "」の今の状態は「" + row->stat + "」です。");
        if (!registeredStat(row->stat)) engine::log(head + ": （通常）登録されていないstatです。");
    }
}
