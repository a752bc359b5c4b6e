/*
 * Ties table rows to scene objects by name and turns presses on those objects into game actions.
 * Start-up fetches the rows of the wall's section into sourceStore, puts triggers on matching
 * objects on the wall and in its windows, then passes each row's state to the behaviours inside
 * those windows. A press later reaches the virtual action; the overrides resolve the object and
 * call dispatch, which looks the name up in sourceStore again and branches on the row's
 * action_data. The rows therefore have to be loaded before either the walks or a tap can do
 * anything.
 */
#include "game/screens/abcdefg.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/input/pointer_event.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/scroll_snap.h"
#include "game/data/query_manager.h"
#include "game/flow/game_controller.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"

const std::vector<std::string> ABCDEFG::STATUSLIST = {"OPEN", "AVAILABLE", "NOT_OPEN", "NOT_AVAILABLE"};
// The empty entry in this list and the next keeps the plain name among the candidates, so "box" is
// tried as "box" and "box_obj" here.
const std::vector<std::string> ABCDEFG::OBJCHECK = {"", "_obj"};
const std::vector<std::string> ABCDEFG::SUFIXLIST = {"", "_open", "_close"};

void ABCDEFG::bind(engine::ClassBinder<ABCDEFG>& b) {
    b.inject("gameController", &ABCDEFG::gameController)
        .inject("itemController", &ABCDEFG::itemController)
        .inject("upwinController", &ABCDEFG::upwinController)
        .inject("upitemController", &ABCDEFG::upitemController)
        .inject("screenController", &ABCDEFG::screenController)
        .inject("Screen", &ABCDEFG::Screen)
        .inject("UpWindow", &ABCDEFG::UpWindow)
        .inject("UpItem", &ABCDEFG::UpItem)
        .inject("QueryManager", &ABCDEFG::queryManager, "queryManager")
        .property("isCompleteStart", [](const ABCDEFG& w) { return w.isCompleteStart; });
}

// Constructor and destructor are defined here because the header only forward-declares
// ObjectDataSource, and destroying the vector in sourceStore needs the complete type.
ABCDEFG::ABCDEFG() = default;
ABCDEFG::~ABCDEFG() = default;

std::string ABCDEFG::section() const { return type_name(); }

void ABCDEFG::log(const std::string& op, const std::string& message) const {
    engine::log(std::string(TAG) + "/" + op + message);
}

// Writes at warning level; hitObject and the gimmick branch of dispatch call engine::log_error
// directly.
void ABCDEFG::logError(const std::string& op, const std::string& message) const {
    engine::log_warning(std::string(TAG) + "/" + op + message);
}

// The result points into sourceStore, so it must not be kept across a reassignment of that list.
// With duplicate names the first row wins.
const ObjectDataSource* ABCDEFG::findRow(const std::string& name) const {
    if (!sourceStore) return nullptr;
    for (const ObjectDataSource& row : *sourceStore)
        if (row.name == name) return &row;
    return nullptr;
}

bool ABCDEFG::hasObject(const std::string& name) const {
    for (auto& [key, obj] : objectStore)
        if (key == name) return true;
    return false;
}

// Null means either that the name was never recorded or that the recorded object is gone.
engine::Node* ABCDEFG::findObject(const std::string& name) const {
    for (auto& [key, obj] : objectStore)
        if (key == name) return obj.get();
    return nullptr;
}

// Start-up -----------------------------------------------------------------

void ABCDEFG::start() { startUp(); }

void ABCDEFG::startUp() {
    isCompleteStart = false;
    const std::string key = section();
    // Without a query manager sourceStore stays as it was, normally empty; the walks and objInit
    // then log the lack of data and start-up still completes.
    if (QueryManager* qm = queryManager.get()) sourceStore = qm->GetObjectWithSection(key);
    attachActions(&node(), sourceStore);
    // For section "A" this is the path "Hiddens/WinA". The wall is walked before its windows, so a
    // wall object takes the objectStore entry when a window holds one of the same name.
    engine::Node* container = UpWindow.get() ? UpWindow->find("Hiddens/Win" + key) : nullptr;
    attachActions(container, sourceStore, "w_");
    afterWalks();
    objInit();
    // The callback runs before the flag is set, so code called from it still reads isCompleteStart
    // as false.
    if (onCompleteStart) onCompleteStart();
    isCompleteStart = true;
}

// Triggers -------------------------------------------------------------------

void ABCDEFG::attachTrigger(engine::Node* child) {
    auto* trigger = child->add_component<engine::EventTrigger>();
    // An object that could not get a trigger is not recorded in objectStore either.
    if (!trigger) {
        logError("attachTrigger", ": （例外）「" + child->name() + "」にEventTriggerを追加できませんでした。");
        return;
    }
    // The trigger sits on another node and may outlive this wall, so the handler holds a weak
    // reference and does nothing once the wall is gone. A plain this would dangle.
    engine::Weak<ABCDEFG> self(this);
    trigger->add(engine::EventTriggerType::PointerDown, [self](const engine::PointerEvent& e) {
        if (ABCDEFG* wall = self.get()) wall->action(&e);
    });
    log("attachTrigger", ": （通常）「" + child->name() + "」にEventTriggerを追加しました。");
    // A second object of the same name still has its trigger; only the record is skipped, so
    // findObject keeps returning the first one.
    if (!hasObject(child->name())) objectStore.emplace_back(child->name(), child);
}

void ABCDEFG::attachActions(engine::Node* parent) {
    if (!parent) {
        logError("attachActions", ": （例外）引数'parent'が指定されていません。");
        return;
    }
    // This overload has no row filter, so every child gets a trigger, and a tap on one without a
    // row ends in the warning of dispatch.
    for (engine::Node* child : parent->children()) attachTrigger(child);
}

void ABCDEFG::attachActions(engine::Node* parent, const Sources& sources) {
    if (!parent || !sources) {
        logError("attachActions", ": （例外）引数'parent'が指定されていません。または'source'が指定されていません。");
        return;
    }
    // Rows without an object under this parent are passed over silently, since a section's rows
    // may also belong to its windows.
    for (const ObjectDataSource& row : *sources)
        if (engine::Node* child = parent->find_child(row.name)) attachTrigger(child);
}

void ABCDEFG::attachActions(engine::Node* parent, const Sources& sources, const std::string& winPrefix) {
    if (!parent || !sources) {
        logError("attachActions", ": （例外）引数'parent'が指定されていません。または'source'が指定されていません。");
        return;
    }
    for (const ObjectDataSource& row : *sources) {
        const std::string base = winPrefix.empty() ? row.name : winPrefix + row.name;
        // Row "a_window" with prefix "w_" is looked up as "w_a_window", "w_a_window_open" and
        // "w_a_window_close"; each variant that exists is wired separately. The log line below
        // names the base without the suffix.
        for (const std::string& sufix : SUFIXLIST) {
            engine::Node* window = parent->find_child(base + sufix);
            if (!window) {
                log("attachActions", ": （通常）親「" + parent->name() + "」の中に「" + base +
                                         "」というオブジェクトは存在しませんでした。スルーします。");
                continue;
            }
            // A window may hold objects of any row in the section, so each window found is checked
            // against the whole list and not just its own row.
            for (const ObjectDataSource& target : *sources)
                if (engine::Node* child = window->find_child(target.name)) attachTrigger(child);
        }
    }
}

void ABCDEFG::attachActionsUpitem(engine::Node* parent, const Sources& sources) {
    if (!parent || !sources) {
        logError("attachActionsUpitem",
                 ": （例外）引数'parent'が指定されていません。または'source'が指定されていません。");
        return;
    }
    if (!sourceStore) {
        logError("attachActionsUpitem", ": （例外）itemSourceStoreがNULLです。");
        return;
    }
    // The rows walked are those of the member sourceStore; the argument only has to be present.
    for (const ObjectDataSource& row : *sourceStore) {
        if (row.action_data != "Get") continue;
        // A "Get" row named "key" has up to two close-ups, "key" and "key_unlock", and either may
        // be absent.
        for (const std::string& name : {row.name, row.name + "_unlock"}) {
            engine::Node* closeUp = parent->find_child(name);
            if (!closeUp) {
                log("attachActionsUpitem", ": （例外・通常）「" + parent->name() + "」配下に「" + name +
                                               "」というオブジェクトは存在しませんでした。");
                continue;
            }
            // Filtering by row keeps purely decorative children free of triggers.
            for (engine::Node* child : closeUp->children())
                if (findRow(child->name())) attachTrigger(child);
        }
    }
}

// State hand-over --------------------------------------------------------------

void ABCDEFG::objInit() {
    // Missing rows are only logged here; the walk below then matches nothing and calls no Init.
    if (!sourceStore || sourceStore->empty())
        logError("objInit", ": （例外）「sourceStore」のデーターが取得できていない可能性があります。");
    const std::string key = section();
    engine::Node* container = UpWindow.get() ? UpWindow->find("Hiddens/Win" + key) : nullptr;
    if (!container) {
        logError("objInit", ": （例外）「UpWindow/Hiddens/Win" + key + "」が取得できませんでした。");
        return;
    }
    recursion(container);
}

// Visits the whole subtree below parent, depth first, but not parent itself. Each object is
// matched to a row by its name without the window prefix, and its behaviours get Init before those
// of its descendants.
void ABCDEFG::recursion(engine::Node* parent) {
    if (!parent) return;
    auto& registry = engine::TypeRegistry::instance();
    for (engine::Node* obj : parent->children()) {
        std::string key = obj->name();
        // Removes the first "w_" only: "w_a_window_input_box" becomes "a_window_input_box", and
        // the later "w_" inside "window_" stays.
        if (auto at = key.find("w_"); at != std::string::npos) key.erase(at, 2);
        const ObjectDataSource* row = findRow(key);
        if (row) {
            for (engine::Component* behaviour : obj->components()) {
                if (!registry.has_method(*behaviour, "Init")) continue;
                log("recursion", ": （通常）「" + obj->name() + "」にInitが存在します。");
                const engine::Value stat(row->stat);
                // Caught for each behaviour separately, so one failing Init does not keep the
                // remaining behaviours and objects from receiving their state.
                try {
                    registry.call(*behaviour, "Init", &stat);
                } catch (const std::exception& e) {
                    engine::log_warning(std::string(TAG) + "/recursion: （例外）「" + obj->name() +
                                        "」Initを実行できませんでした。e => " + e.what());
                } catch (...) {
                    engine::log_warning(std::string(TAG) + "/recursion: （例外）「" + obj->name() +
                                        "」Initを実行できませんでした。e => unknown");
                }
            }
        }
        // Descends even when obj has no row, because matching objects may sit below plain grouping
        // nodes.
        if (obj->child_count() > 0) recursion(obj);
    }
}

// Helpers without a caller in this room ----------------------------------------

std::vector<engine::Node*> ABCDEFG::searchDependencies(engine::Node* obj) {
    std::vector<engine::Node*> result;
    if (!obj) return result;
    // The object goes in first, so the result is never empty for a non-null obj and the search
    // below does not add it twice.
    result.push_back(obj);
    const std::string key = section();
    searchRoutine(obj, &node(), result, key);
    if (engine::Node* container = UpWindow.get() ? UpWindow->find("Hiddens/Win" + key) : nullptr)
        for (engine::Node* window : container->children()) searchRoutine(obj, window, result, key);
    std::string found;
    for (engine::Node* n : result) found += (found.empty() ? "" : ", ") + n->name();
    log("searchDependencies", ": （通常）依存オブジェクト => [" + found + "]");
    return result;
}

void ABCDEFG::searchRoutine(engine::Node* obj, engine::Node* parent, std::vector<engine::Node*>& result,
                            const std::string&) {
    for (const std::string& suffix : OBJCHECK) {
        engine::Node* match = parent->find_child(obj->name() + suffix);
        // The duplicate check matters because the search with the empty suffix can find obj itself
        // again.
        if (match && std::find(result.begin(), result.end(), match) == result.end()) result.push_back(match);
    }
}

void ABCDEFG::switchAround(bool around) {
    // Does nothing when the Screen node or its ScrollSnap is missing.
    if (auto* snap = Screen.get() ? Screen->get_component<engine::ScrollSnap>() : nullptr) snap->wrap_around = around;
}

// Tap dispatch -----------------------------------------------------------------

void ABCDEFG::action(const engine::PointerEvent*) {}

engine::Node* ABCDEFG::hitObject(const engine::PointerEvent* data, const DispatchStyle& style) const {
    if (!data) {
        engine::log_error(style.tag + "/" + style.op + ": （例外）PointerEventDataがNULLです。");
        return nullptr;
    }
    // The object that was pressed takes precedence; the current hit is only the fallback.
    engine::Node* obj = data->press_raw_hit.get();
    if (!obj) obj = data->raw_hit.get();
    if (!obj) engine::log_error(style.tag + "/" + style.op + ": （例外）PointerEventDataにオブジェクトがありません。");
    return obj;
}

std::optional<std::vector<engine::Weak<engine::Node>>> ABCDEFG::toDeleteList(const engine::Value& value) {
    // No value and an empty list are different results: a non-list gives nullopt, a list without
    // entries gives an empty list.
    if (!value.is_list()) return std::nullopt;
    std::vector<engine::Weak<engine::Node>> list;
    for (const engine::Value& entry : value.as_list()) {
        // One entry that is not a node discards the whole list, so callers never get a partial
        // one.
        if (!entry.is_node()) return std::nullopt;
        list.emplace_back(entry.as_node());
    }
    return list;
}

std::optional<std::vector<engine::Weak<engine::Node>>> ABCDEFG::deleteObjectsOf(engine::Node* obj) {
    auto& registry = engine::TypeRegistry::instance();
    // Starts as an empty list, the result when no behaviour has the property. A later behaviour
    // replaces an earlier result even with nullopt: a list of two nodes followed by a non-list
    // value ends as nullopt.
    std::optional<std::vector<engine::Weak<engine::Node>>> delobj{std::in_place};
    for (engine::Component* behaviour : obj->components())
        if (registry.has_property(*behaviour, "DeleteObjects"))
            delobj = toDeleteList(registry.get_property(*behaviour, "DeleteObjects"));
    return delobj;
}

void ABCDEFG::switchScreenLogged(const DispatchStyle& style) {
    ScreenController* sc = screenController.get();
    if (!sc) return;
    // Called before and after the switch, so it reads the active state afresh each time. A wall
    // whose node is gone is listed as OFF under its configured name.
    auto logSets = [&](const std::string& mark) {
        std::string on, off;
        for (auto& setting : sc->settings) {
            engine::Node* wall = setting.obj.get();
            std::string& list = wall && wall->active_in_hierarchy() ? on : off;
            list += (list.empty() ? "" : ", ") + (wall ? wall->name() : setting.name);
        }
        engine::log(style.tag + "/" + style.op + ": （通常）" + mark + " ON => [" + on + "]");
        engine::log(style.tag + "/" + style.op + ": （通常）" + mark + " OFF => [" + off + "]");
    };
    logSets("切り替え前");
    sc->SwitchScreen();
    logSets("切り替え後");
}

void ABCDEFG::useVerb(engine::Node*, const DispatchStyle& style) {
    engine::log(style.tag + "/" + style.op + ": （通常）アイテムユーズ");
}

// Requires a non-null obj, which the callers check first. An action_data value that matches none
// of the branches has no effect beyond the log lines.
void ABCDEFG::dispatch(engine::Node* obj, const DispatchStyle& style) {
    const std::string head = style.tag + "/" + style.op;
    const std::string name = obj->name();
    engine::log(head + ": （通常）オブジェクトがタップされました。オブジェクト名「" + name + "」");
    const ObjectDataSource* row = findRow(name);
    if (!row) {
        engine::log_warning(head + ": （例外）タッチされたオブジェクトはDBの中に存在しませんでした。");
        return;
    }
    // Copied out of the row, so the branches below do not depend on the row still being there
    // after redirect has run other code.
    const std::string verb = row->action_data;
    engine::log(head + ": （通常）オブジェクト名「" + name + "」のaction_dataは「" + verb + "」です。");
    // Asked before the check for an empty verb, so a row without an action can still be
    // redirected.
    if (style.redirect && style.redirect(*row)) return;
    if (verb.empty()) {
        engine::log_warning(head + ": （例外）SQLite上の指定されたデーターにはactionがありませんでした。");
        return;
    }

    if (verb == "Win") {
        engine::log(head + ": （通常）UpWindowを開く");
        // The "w_" prefix is the same one startUp uses to find the windows, so the two have to
        // change together.
        if (UpwinController* upwin = upwinController.get()) upwin->push(name, "w_");
    } else if (verb == "Get") {
        engine::log(head + ": （通常）アイテムゲット");
        // Collected before ItemGet is called, because the list is one of its arguments.
        auto delobj = deleteObjectsOf(obj);
        if (ItemController* items = itemController.get()) items->ItemGet(obj, delobj, true);
    } else if (verb == "Use") {
        useVerb(obj, style);
    } else if (verb == "Gimmick") {
        engine::log(head + ": （通常）ギミックを実行");
        // The component is looked up by the object's own name, so an object "box" needs a
        // component registered as "box"; a Gimmick method on any other component is not
        // considered.
        if (engine::Component* comp = obj->get_component(name)) {
            auto& registry = engine::TypeRegistry::instance();
            if (registry.has_method(*comp, "Gimmick")) registry.call(*comp, "Gimmick");
            else engine::log_error(head + ": （例外）GetMethod(Gimmick)できませんでした。");
        } else {
            engine::log_warning(head + ": （例外）objectname=" + name + "と一致したComponentがアタッチされていません。");
        }
        // Independent of the outcome above: with this option the window is pushed even if no
        // Gimmick method was run.
        if (style.gimmickOpensWindow)
            if (UpwinController* upwin = upwinController.get()) upwin->push(name, "w_");
    } else if (verb == "SwitchScreen") {
        engine::log(head + ": （通常）スクリーンの切り替え");
        switchScreenLogged(style);
    }
}
