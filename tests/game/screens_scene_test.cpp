// The play scene's frame as a scene file: the field names of the pager, the
// window stack and the inventory as the scene data spells them, the
// injection ids, and the start order that lets the first tap on wall A open
// its window without paging first.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/registration.h"
#include "engine/core/log.h"
#include "engine/data/sqlite_manager.h"
#include "engine/input/input.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "game/data/query_manager.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upwin_controller.h"
#include "tests/support/test_engine.h"

namespace {

// The JSON library turns a braced list into an object when its elements are pairs that begin with
// a string, and into an array otherwise. The outer braces here therefore give an object, while a
// braced list of node() results passed as children gives an array.
nlohmann::json node(const std::string& name, nlohmann::json components = nlohmann::json::array(),
                    nlohmann::json children = nlohmann::json::array()) {
    return {{"name", name}, {"components", components}, {"children", children}};
}
nlohmann::json comp(const std::string& type, nlohmann::json fields = nlohmann::json::object()) {
    return {{"type", type}, {"fields", fields}};
}
// The double braces matter: with a single pair, {"ref", path} would become an array of two strings
// instead of an object with the key "ref".
nlohmann::json pathRef(const std::string& path) { return {{"ref", path}}; }
// The type is needed besides the path because a node can carry several components: "Utili/DB
// Manager" holds both SqliteManager and QueryManager.
nlohmann::json componentRef(const std::string& path, const std::string& type) { return {{"ref", path}, {"component", type}}; }

// Collects the repeated parts in loops and then sets them into one tree. References are paths from
// the scene's root, so renaming or moving a node means changing the paths that name it. They may
// point forward: the installer on the first object names Screen and UI, which come later in the
// list.
nlohmann::json scene() {
    using nlohmann::json;
    json walls = json::array(), settings = json::array(), containers = json::array(), slots = json::array();
    // Walls, settings and window containers grow together, so index 4 is E in each of the three.
    // Wall A alone gets something to tap, and its names form a chain: a_table on the wall,
    // w_a_table in WinA, item_cork inside that window.
    for (std::string w : {"A", "B", "C", "D", "E", "F", "G"}) {
        json children = json::array();
        if (w == "A") children.push_back(node("a_table", {comp("Image")}));
        walls.push_back(node(w, {comp(w)}, children));
        // The path is the one at load time. The start later moves E, F and G under Evacuation, but
        // the reference must keep following the node itself, which the test checks with
        // settings[4].
        settings.push_back({{"obj", pathRef("Screen/Content/" + w)}, {"name", w}, {"bgs", ""}});
        json windows = json::array();
        if (w == "A") windows.push_back(node("w_a_table", json::array(), {node("item_cork", {comp("Image")})}));
        containers.push_back(node("Win" + w, json::array(), windows));
    }
    json fields = {{"Hiddenbox", pathRef("IconStore")},
                   {"gamecontroller", componentRef("Controller/GameController", "GameController")},
                   {"itemFocusOnSprite", "on"},
                   {"itemFocusOffSprite", "off"}};
    // Builds the slot node and the field that points to it from the same number, so field "box5"
    // leads to UI/Itembox/box5 and ends up as ItemBoxs[5].
    for (int i = 0; i < 12; ++i) {
        slots.push_back(node("box" + std::to_string(i), {comp("Image")}));
        fields["box" + std::to_string(i)] = pathRef("UI/Itembox/box" + std::to_string(i));
    }
    json installer = comp("ProviderInstaller", {{"gameController", componentRef("Controller/GameController", "GameController")},
                                                {"itemController", componentRef("Controller/ItemController", "ItemController")},
                                                {"hintController", componentRef("Controller/HintController", "HintController")},
                                                {"upwinController", componentRef("Controller/UpwinController", "UpwinController")},
                                                {"upitemController", componentRef("Controller/UpitemController", "UpitemController")},
                                                {"screenController", componentRef("Controller/ScreenController", "ScreenController")},
                                                {"Screen", pathRef("Screen")},
                                                {"UpWindow", pathRef("UI/UpWindow")},
                                                {"UpItem", pathRef("UI/UpItem")},
                                                {"DenyScreen", pathRef("DenyScreen")},
                                                {"QueryManager", componentRef("Utili/DB Manager", "QueryManager")}});
    json objects = json::array({
        node("Controller", {installer},
             {node("GameManager", {comp("GameManager")}),
              node("GameController", {comp("GameController", {{"bloker", componentRef("Bloker", "Bloker")}})}),
              node("ScreenController",
                   {comp("ScreenController",
                         {{"settings", settings}, {"LeftBtn", pathRef("LeftBtn")}, {"RightBtn", pathRef("RightBtn")}})}),
              node("UpitemController", {comp("UpitemController")}), node("UpwinController", {comp("UpwinController")}),
              node("ItemController", {comp("ItemController", fields)}),
              // Bound for its receivers; its window is not part of this frame.
              node("HintController", {json{{"type", "HintController"}, {"enabled", false}}})}),
        node("Utili", json::array(),
             {node("DB Manager", {comp("SqliteManager"), comp("QueryManager", {{"dbManager", componentRef("Utili/DB Manager", "SqliteManager")}})})}),
        node("Screen", {comp("ScrollRect", {{"content", pathRef("Screen/Content")}}), comp("ScrollSnap", {{"wrapAround", true}})},
             {node("Content", json::array(), walls), node("Evacuation")}),
        node("UI", json::array(),
             {{{"name", "Itembox"}, {"rect", {{"pos", {0, -450}}}}, {"children", slots}},
              node("UpWindow", json::array(),
                   {node("Show"), node("Hiddens", json::array(), containers), node("Back", {comp("Button")})}),
              node("UpItem", json::array(),
                   {node("Show"), node("Hiddens", json::array(), {node("item_cork")}), node("Close", {comp("Button")})})}),
        {{"name", "IconStore"},
         {"rect", {{"pos", {0, 450}}}},
         {"children", {node("item_cork", {comp("Image"), comp("Button")})}}},
        node("DenyScreen"), node("LeftBtn"), node("RightBtn"),
        {{"name", "Bloker"}, {"active", false}, {"components", {comp("Bloker")}}},
    });
    return {{"objects", objects}};
}

TEST(PlaySceneFrame, TheFirstTapOnWallAOpensItsWindowAndTheCorkGoesToTheFirstSlot) {
    // Types come first, since the scene names its components by strings that the loader has to
    // look up.
    app::register_all_types();
    testing_support::TestEngine eng{"screens-scene"};
    app::install_systems(*eng);
    // Capturing starts before the load, so the error count at the end covers loading as well as
    // play.
    engine::LogCapture logs;
    ASSERT_TRUE(eng->scenes().loader().load_scene_json(scene()));

    auto& tree = eng->tree();
    engine::Node* dbNode = tree.find("Utili/DB Manager");
    ASSERT_NE(dbNode, nullptr);
    auto* db = dbNode->get_component<engine::SqliteManager>();
    ASSERT_NE(db, nullptr);
    auto& database = db->connection();
    // Tables and rows have to be in place before the first frames, because the walls read their
    // rows when they start. Loading the scene has only created the objects so far.
    database.create_table<ObjectDataSource>();
    database.create_table<ProgressDataSource>();
    // The four values fill the question marks in this order: name, stat, section_data,
    // action_data. a_window_input_box has a row here but no node in the scene.
    for (auto [name, stat, section, verb] : {std::tuple{"a_window_input_box", "NOT_OPEN", "A", "Win"},
                                             std::tuple{"a_table", "NOT_OPEN", "A", "Win"},
                                             std::tuple{"item_cork", "NOT_AVAILABLE", "A", "Get"}})
        database.execute(
            "INSERT INTO ObjectDataSource (name_jp, name, stat, section_data, action_data, trigger_data) VALUES ('', ?, ?, ?, ?, '')",
            std::string(name), std::string(stat), std::string(section), std::string(verb));

    eng.frames(2);
    auto* sc = tree.find("Controller/ScreenController")->get_component<ScreenController>();
    auto* upwin = tree.find("Controller/UpwinController")->get_component<UpwinController>();
    auto* items = tree.find("Controller/ItemController")->get_component<ItemController>();
    // Stops the test on a short list, since the next line reads index 4.
    ASSERT_EQ(sc->settings.size(), 7u);
    EXPECT_EQ(sc->settings[4].obj.get(), tree.find("Screen/Evacuation/E"));
    EXPECT_EQ(upwin->currentScreen, "A");  // the first page reached the window stack
    EXPECT_TRUE(upwin->windowOK);
    EXPECT_TRUE(items->isCompleteInit);
    EXPECT_EQ(items->ItemBoxs[5].get(), tree.find("UI/Itembox/box5"));

    // Goes through the input system, so the result is read after some frames. The verb "Win" puts
    // "w_" before the tapped name, which gives w_a_table, and the window is taken from wall A's
    // container because A is already the current screen.
    engine::Input::instance().tap(*tree.find("Screen/Content/A/a_table"));
    eng.frames(2);
    EXPECT_EQ(upwin->LIFO, (std::vector<std::string>{"w_a_table"}));

    // The path runs through Show, no longer Hiddens/WinA: opening a window moves its node. The
    // cork's verb is "Get", so this one tap puts its icon in box0, turns NOT_AVAILABLE into
    // AVAILABLE and opens the close-up.
    engine::Input::instance().tap(*tree.find("UI/UpWindow/Show/w_a_table/item_cork"));
    eng.frames(2);
    EXPECT_EQ(tree.find("UI/Itembox/box0/item_cork") != nullptr, true);
    EXPECT_EQ(eng->tree().find("Utili/DB Manager")->get_component<QueryManager>()->GetObjectData("item_cork"), "AVAILABLE");
    EXPECT_NE(tree.find("UI/UpItem/Show/item_cork"), nullptr);  // its close-up is open

    // The close-up was opened from inside the window, so it is closed first and the window after
    // it.
    tree.find("UI/UpItem/Close")->get_component<engine::Button>()->click();
    tree.find("UI/UpWindow/Back")->get_component<engine::Button>()->click();
    eng.frames(1);
    // Relies on find passing over hidden nodes: null stands for a hidden layer here.
    EXPECT_FALSE(tree.find("UI/UpItem") != nullptr);  // both layers hidden again
    EXPECT_FALSE(tree.find("UI/UpWindow") != nullptr);
    EXPECT_TRUE(upwin->LIFO.empty());
    EXPECT_EQ(logs.count_at_least(engine::LogLevel::Error), 0u);
    // The count alone would not say what went wrong, so the text of each error line is added to
    // the test's output.
    for (const engine::LogLine& line : logs.lines())
        if (line.level >= engine::LogLevel::Error) ADD_FAILURE() << line.text;
}

}  // namespace
