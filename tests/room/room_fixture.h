#pragma once
// A small room built in code for the room behaviours: the database with the
// rows a test adds, the inventory's twelve slots and icon store, the wall
// window containers, and the window stack and inventory parked on an
// inactive object, so they never start and a test sets their readiness
// flags itself.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/data/register_data_types.h"
#include "engine/data/sqlite_manager.h"
#include "engine/engine.h"
#include "engine/register_engine_types.h"
#include "engine/render/sprite_store.h"
#include "engine/scene/injector.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/data/query_manager.h"
#include "game/flow/sound_manager.h"
#include "game/register_game_types.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upitem_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/codeentry/input_box.h"
#include "room/register_room_types.h"
#include "tests/support/test_engine.h"

namespace room_test {

inline const char* const WaitMessage = "「upwinController.windowOK」, 「itemController.isCompleteInit」 未完了";

inline void register_types() {
    engine::register_engine_types();
    engine::register_data_types();
    register_game_types();
    engine::register_type<UpwinController>("UpwinController");
    engine::register_type<ItemController>("ItemController");
    engine::register_type<UpitemController>("UpitemController");
    engine::register_type<ScreenController>("ScreenController");
    register_room_types();
}

class Room {
public:
    explicit Room(const std::string& tag = "room") : eng(tag) {
        register_types();
        engine::add_engine_systems(*eng);
        sprites = &engine::install_sprites(*eng);
        // The sound manager is kept from playing, so that the effects asked
        // for stay in its queue for the test to read.
        SoundManager::Instance()->set_enabled(false);
        auto& t = tree();

        engine::Node* utili = t.create_node("Utili");
        engine::Node* db = t.create_node("DB Manager", utili);
        auto* sqlite = db->add_component<engine::SqliteManager>();
        query = db->add_component<QueryManager>();
        query->dbManager = sqlite;
        database = &sqlite->connection();
        database->create_table<ObjectDataSource>();
        database->create_table<ProgressDataSource>();

        parked = t.create_node("Parked");
        parked->set_active(false);
        upwin = t.create_node("UpwinController", parked)->add_component<UpwinController>();
        items = t.create_node("ItemController", parked)->add_component<ItemController>();
        upitem = t.create_node("UpitemController", parked)->add_component<UpitemController>();
        screens = t.create_node("ScreenController", parked)->add_component<ScreenController>();
        screen = t.create_node("Screen");

        engine::Node* ui = t.create_node("UI");
        engine::Node* itembox = t.create_node("Itembox", ui);
        for (int i = 0; i < ItemController::SlotCount; ++i) {
            engine::Node* slot = t.create_node("box" + std::to_string(i), itembox);
            slot->add_component<engine::Image>();
            slots.push_back(slot);
            items->ItemBoxs.emplace_back(slot);
        }
        iconStore = t.create_node("IconStore");
        items->Hiddenbox = iconStore;
        items->queryManager = query;
        items->isThutorial_syokai = 1;
        items->isThutorial_bottle = 1;

        engine::Node* hiddens = t.create_node("Hiddens", t.create_node("UpWindow", ui));
        const std::string walls = "ABCDEFG";
        engine::Weak<engine::Node>* members[] = {&upwin->WinA, &upwin->WinB, &upwin->WinC, &upwin->WinD,
                                                 &upwin->WinE, &upwin->WinF, &upwin->WinG};
        for (size_t i = 0; i < walls.size(); ++i) {
            containers[walls[i]] = t.create_node("Win" + walls.substr(i, 1), hiddens);
            *members[i] = containers[walls[i]];
        }
    }

    engine::SceneTree& tree() { return eng->tree(); }
    void frames(int n = 1) { eng.frames(n); }
    void seconds(double s) { eng.seconds(s); }

    void ready(bool windowOK = true, bool itemsReady = true) {
        upwin->windowOK = windowOK;
        items->isCompleteInit = itemsReady;
    }

    // An object row with one open solution step reaching `clear`.
    void row(const std::string& name, const std::string& stat, const std::string& clear = "OPEN") {
        database->execute(
            "INSERT INTO ObjectDataSource (name_jp, name, stat, section_data, action_data, trigger_data) "
            "VALUES ('', ?, ?, 'A', 'Win', '')",
            name, stat);
        database->execute(
            "INSERT INTO ProgressDataSource (object_name, clear_stat, is_hint, isclear, hint_no) VALUES (?, ?, 9, "
            "9, 1)",
            name, clear);
    }
    std::string stat(const std::string& key) { return query->GetObjectData(key); }
    int openSteps(const std::string& key) {
        return database
            ->query_value<int>("SELECT COUNT(*) FROM ProgressDataSource WHERE object_name = ? AND isclear = 9", key)
            .value_or(-1);
    }

    // Fills the component's injected fields from the room's services, as the
    // play scene's installer does.
    void inject(engine::Component& component) {
        engine::Injector injector;
        injector.bind("itemController", engine::Value(static_cast<engine::Component*>(items)));
        injector.bind("upwinController", engine::Value(static_cast<engine::Component*>(upwin)));
        injector.bind("QueryManager", engine::Value(static_cast<engine::Component*>(query)));
        injector.bind("upitemController", engine::Value(static_cast<engine::Component*>(upitem)));
        injector.bind("screenController", engine::Value(static_cast<engine::Component*>(screens)));
        injector.bind("Screen", engine::Value(screen));
        injector.inject(component);
    }

    // A behaviour of type T on a new object under `parent`, injected before
    // its creation step runs.
    template <class T>
    T* behaviour(const std::string& name, engine::Node* parent = nullptr) {
        engine::Node* n = node(name, parent);
        n->set_active(false);
        T* t = n->add_component<T>();
        inject(*t);
        n->set_active(true);
        return t;
    }

    engine::Node* node(const std::string& name, engine::Node* parent = nullptr) {
        return tree().create_node(name, parent);
    }
    // Moves `window` into the shown slot on top of the stack, as a push
    // does.
    void showOnTop(engine::Node* window) {
        if (!upwin->Show) upwin->Show = node("Show", tree().find("UI/UpWindow"));
        window->set_parent(upwin->Show.get());
        upwin->LIFO.push_back(window->name());
    }
    // A window of wall `wall`, with named (empty) children.
    engine::Node* window(char wall, const std::string& name, const std::vector<std::string>& children = {}) {
        engine::Node* w = node(name, containers[wall]);
        for (auto& c : children) node(c, w);
        return w;
    }
    // A code window: "input1".."inputN" buttons and "input_disp1".."input_dispN"
    // images, before any component is added.
    engine::Node* codeWindow(char wall, const std::string& name, int inputs) {
        engine::Node* w = window(wall, name);
        for (int n = 1; n <= inputs; ++n) {
            node("input" + std::to_string(n), w)->add_component<engine::Button>();
            node("input_disp" + std::to_string(n), w)->add_component<engine::Image>();
        }
        return w;
    }
    // A code box of type Box on a new code window, with the entry component
    // after it, both injected before their creation steps run.
    template <class Box, class Entry = InputBox>
    Box* codeBox(char wall, const std::string& name, int inputs) {
        engine::Node* w = codeWindow(wall, name, inputs);
        w->set_active(false);
        Box* box = w->add_component<Box>();
        Entry* input = w->add_component<Entry>();
        inject(*box);
        inject(*input);
        w->set_active(true);
        return box;
    }
    // Taps each dial of the window from 0 up to its value of `code`.
    static void enter(engine::Node* win, std::initializer_list<int> code) {
        int n = 1;
        for (int value : code) {
            engine::Node* input = win->find_child("input" + std::to_string(n++));
            for (int i = 0; i < value; ++i) tap(input);
        }
    }

    engine::Node* icon(const std::string& item) {
        engine::Node* n = node(item, iconStore);
        n->add_component<engine::Image>();
        n->add_component<engine::Button>();
        return n;
    }
    // Puts the item's icon straight into slot `index`.
    engine::Node* carry(const std::string& item, int index) {
        engine::Node* n = icon(item);
        n->set_parent(slots[static_cast<size_t>(index)]);
        return n;
    }
    static void tap(engine::Node* input) { input->get_component<engine::Button>()->click(); }

    // The effects asked for in this room, in request order (the queue holds
    // a name once).
    static std::vector<std::string> effects() {
        const auto& queue = SoundManager::Instance()->getSeRequestQueue();
        return {queue.begin(), queue.end()};
    }

    size_t runners() {
        size_t n = 0;
        tree().walk([&](engine::Node& node) { n += node.name() == "GlobalCoroutine" && !node.destroy_pending(); },
                    false);
        return n;
    }

    testing_support::TestEngine eng;
    engine::SpriteStore* sprites = nullptr;
    engine::Database* database = nullptr;
    QueryManager* query = nullptr;
    engine::Node* parked = nullptr;
    UpwinController* upwin = nullptr;
    ItemController* items = nullptr;
    UpitemController* upitem = nullptr;
    ScreenController* screens = nullptr;
    engine::Node* screen = nullptr;
    engine::Node* iconStore = nullptr;
    std::vector<engine::Node*> slots;
    std::map<char, engine::Node*> containers;
};

}  // namespace room_test
