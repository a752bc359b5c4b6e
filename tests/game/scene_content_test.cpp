// The play scene "Game" as the built application folder ships it: every
// window, close-up, icon and tap target the room's data names sits where the
// behaviours look for it, with the parts the start order and the tap
// dispatch depend on; and a play through the scene (boot, title, the four
// walls, the side table's cork) leaves no error in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/registration.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/io/file_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "game/data/http_csv_loader.h"
#include "game/data/query_manager.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upwin_controller.h"
#include "tests/support/test_engine.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// ---------------------------------------------------------------------------
// The scene file as a tree of paths

struct Row {
    // These are fields 1 to 4 of a table line. The section is compared with the wall letters, and
    // the verb tells what a tap does: "Get" marks an item to pick up, "Win" a target that opens a
    // window.
    std::string name, stat, section, verb;
};

class SceneFile {
public:
    // Flattens the nested objects into a map from slash-separated path to json node, so that the
    // tests can ask for "UI/UpWindow/Back" directly. The walk goes depth first, a parent before
    // its children.
    explicit SceneFile(const json& scene) {
        for (const json& root : scene.at("objects")) add(root, "");
    }

    // Returns null for a path that names no node. The component helper accepts that null, so a
    // missing node ends in a failed expectation with its path and not in a crash.
    const json* at(const std::string& path) const {
        auto it = nodes_.find(path);
        return it == nodes_.end() ? nullptr : it->second;
    }
    // Names come in file order, which the tests use as the sibling order, and a repeated name is
    // listed each time. A missing path and a node without children both give an empty list.
    std::vector<std::string> children(const std::string& path) const {
        const json* n = at(path);
        std::vector<std::string> names;
        if (n && n->contains("children"))
            for (const json& c : n->at("children")) names.push_back(c.value("name", ""));
        return names;
    }
    // Every node on the path is authored active.
    bool authoredActive(const std::string& path) const {
        // Climbs from the node to its root: "UI/UpWindow/Back", then "UI/UpWindow", then "UI",
        // then the empty string that ends the loop. A node without an "active" entry counts as
        // active, and a path that names no node gives false.
        for (std::string p = path; !p.empty(); p = parentOf(p)) {
            const json* n = at(p);
            if (!n || !n->value("active", true)) return false;
        }
        return true;
    }
    const std::vector<std::string>& paths() const { return order_; }

    // "A/exit/arrow" gives "A/exit", and a root name without a slash gives the empty string.
    static std::string parentOf(const std::string& path) {
        auto slash = path.rfind('/');
        return slash == std::string::npos ? std::string() : path.substr(0, slash);
    }

private:
    // The address of n is stored, so n has to be a reference into the caller's json, here and in
    // the loops that lead here. A copy made in a loop would leave the map pointing at a dead
    // object.
    void add(const json& n, const std::string& parent) {
        std::string path = (parent.empty() ? "" : parent + "/") + n.value("name", "");
        // The first child of a name wins, as in a lookup by path.
        if (nodes_.emplace(path, &n).second) order_.push_back(path);
        if (n.contains("children"))
            for (const json& c : n.at("children")) add(c, path);
    }
    // The nodes belong to the json given to the constructor; changing that json afterwards could
    // move them and leave these pointers stale.
    std::map<std::string, const json*> nodes_;
    std::vector<std::string> order_;
};

// Finds the first component of a type, or null. A null node is allowed, so it can be fed directly
// from a path lookup.
const json* component(const json* node, const std::string& type) {
    if (!node || !node->contains("components")) return nullptr;
    for (const json& c : node->at("components"))
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// Returns a copy of the field, or a json null when the component, its "fields" or the name is
// absent. Through refPath that null becomes an empty path, which then fails the comparison in the
// test.
json field(const json* comp, const std::string& name) {
    if (!comp || !comp->contains("fields") || !comp->at("fields").contains(name)) return nullptr;
    return comp->at("fields").at(name);
}

// A reference is written as an object with a "ref" path; any other value gives an empty string.
std::string refPath(const json& value) { return value.is_object() ? value.value("ref", "") : std::string(); }

// Hit-testable: an image or a text that is a raycast target.
bool hitTestable(const json* node) {
    // A component without a raycastTarget entry counts as a target. An image with the entry set to
    // false does not settle the matter, since a text on the same node can still take the tap.
    for (const char* type : {"Image", "Text"})
        if (const json* c = component(node, type)) {
            json r = field(c, "raycastTarget");
            if (r.is_null() || r.get<bool>()) return true;
        }
    return false;
}

// An unreadable file gives a json null and a text that does not parse gives a discarded value,
// because exceptions are switched off. Neither is an object, so callers need just one is_object
// check.
json readJson(const fs::path& file) {
    auto text = engine::files::read_text(file);
    if (!text) return nullptr;
    return json::parse(*text, nullptr, false);
}

// Reads the object table with the game's own line and field splitters. Index 0 is skipped as the
// header, the first field of each line is dropped, and a line with fewer than five fields is
// passed over; the fixture's count of 74 would reveal lines lost that way.
std::vector<Row> objectRows() {
    auto text = engine::files::read_text(testing_support::source_dir() / "assets" / "myresources" / "OBJECTDATA.csv");
    std::vector<Row> rows;
    if (!text) return rows;
    auto lines = HttpCsvLoader::SplitLines(*text);
    for (size_t i = 1; i < lines.size(); ++i) {
        auto f = HttpCsvLoader::SplitFields(lines[i]);
        if (f.size() >= 5) rows.push_back({f[1], f[2], f[3], f[4]});
    }
    return rows;
}

// This prefix takes the wall letter directly, so WIN + "A" is "UI/UpWindow/Hiddens/WinA". WALL
// already ends in a slash, so WALL + "A" is "Screen/Content/A".
const std::string WIN = "UI/UpWindow/Hiddens/Win";
const std::string WALL = "Screen/Content/";
const std::vector<std::string> LETTERS = {"A", "B", "C", "D", "E", "F", "G"};

class SceneContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The scene, its path index and the rows are loaded once and shared by the tests of this
        // fixture, which only read them. The order matters, as the index is built from the scene
        // and points into it.
        scene_ = new json(readJson(testing_support::app_dir() / "scenes" / "Game.json"));
        file_ = new SceneFile(*scene_);
        rows_ = new std::vector<Row>(objectRows());
    }
    static void TearDownTestSuite() {
        // The index goes before the json it points into.
        delete file_;
        delete scene_;
        delete rows_;
    }
    void SetUp() override {
        ASSERT_TRUE(scene_->is_object()) << "Game.json is missing from the application folder or does not parse";
        ASSERT_EQ(rows_->size(), 74u) << "the object table's seeding text";
    }

    const SceneFile& scene() const { return *file_; }
    const json* at(const std::string& path) const { return file_->at(path); }
    const std::vector<Row>& rows() const { return *rows_; }
    // Gives the first row with this name, or null for a name that is not in the table; callers use
    // the null to tell plain scenery from wired objects.
    const Row* row(const std::string& name) const {
        for (const Row& r : *rows_)
            if (r.name == name) return &r;
        return nullptr;
    }
    // The path of the icon store is read from the item controller's own Hiddenbox reference, so
    // the tests look in the very place the controller is pointed at.
    std::string iconStore() const {
        return refPath(field(component(at("Controller/ItemController"), "ItemController"), "Hiddenbox"));
    }

    static json* scene_;
    static SceneFile* file_;
    static std::vector<Row>* rows_;
};

json* SceneContent::scene_ = nullptr;
SceneFile* SceneContent::file_ = nullptr;
std::vector<Row>* SceneContent::rows_ = nullptr;

// ---------------------------------------------------------------------------

TEST_F(SceneContent, TheFixedFrameCarriesItsBehavioursWhereTheyAreLookedUp) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"Controller/ScreenController", "ScreenController"}, {"Controller/UpitemController", "UpitemController"},
        {"Controller/GameController", "GameController"},     {"Controller/UpwinController", "UpwinController"},
        {"Controller/ItemController", "ItemController"},     {"Controller/GameManager", "GameManager"},
        {"Controller/ProviderInstaller", "ProviderInstaller"}, {"Utili/DB Manager", "SqliteManager"},
        {"Utili/DB Manager", "QueryManager"},                {"Screen", "ScrollRect"},
        {"Screen", "ScrollSnap"},                            {"UI", "Canvas"},
        {"UI/UpWindow/Back", "Button"},                      {"UI/UpItem/Close", "Button"},
        {"UI/WaitAdview", "WaitAdview"},                     {"UI/Bloker", "Bloker"},
        {"UI/MyFade", "myFade"},                             {"UI/MyFade", "Image"},
        {"UI/DenyScreen", "Image"},                          {"EventSystem", "EventSystem"},
        {"UI/LeftBtn", "Button"},                            {"UI/RightBtn", "Button"},
        {"UI/HintWindow/Front/body/Scroll View/Viewport/Content", "Text"},
        {"UI/HintWindow/Hint/box/yesbtn", "Button"},         {"UI/HintWindow/Hint/bg/head/b4", "Button"},
        {"UI/MenuWindow/SoundonBtn", "Button"},              {"UI/MenuWindow/SoundoffBtn", "Button"},
        {"UI/HintErrWindow", "Image"},
    };
    // A path may occur twice with different types, as "UI/MyFade" does for its fade and its image.
    // Expectations are used instead of assertions so that one run reports every missing part.
    for (auto& [path, type] : table) EXPECT_NE(component(at(path), type), nullptr) << path << " [" << type << "]";
    for (int i = 0; i < 12; ++i) EXPECT_NE(component(at("UI/Itembox/box" + std::to_string(i)), "Image"), nullptr) << i;
    for (const std::string& w : LETTERS) EXPECT_NE(component(at(WALL + w), w), nullptr) << "wall " << w;

    // The layers bind their children by name: nothing else may sit there.
    EXPECT_EQ(scene().children("UI/UpWindow"), (std::vector<std::string>{"Show", "Hiddens", "Back"}));
    EXPECT_EQ(scene().children("UI/UpWindow/Hiddens"),
              (std::vector<std::string>{"WinA", "WinB", "WinC", "WinD", "WinE", "WinF", "WinG"}));
    EXPECT_EQ(scene().children("UI/UpItem"), (std::vector<std::string>{"Show", "Hiddens", "Close"}));
    EXPECT_EQ(scene().children("Screen/Content"), LETTERS);
    EXPECT_NE(at("Screen/Evacuation"), nullptr);

    // Later siblings are in front: the close-up layer starts in front of the
    // window layer, and the inventory bar in front of both.
    auto ui = scene().children("UI");
    // Gives the position among the children of "UI". A name that is absent gets the position past
    // the last child.
    auto index = [&](const std::string& name) { return std::find(ui.begin(), ui.end(), name) - ui.begin(); };
    EXPECT_LT(index("UpWindow"), index("UpItem"));
    EXPECT_LT(index("UpItem"), index("Itembox"));
    EXPECT_LT(index("Itembox"), index("DenyScreen"));

    // The blockers and the fader swallow taps while shown, so they are
    // authored hidden; the wait-ad view is opened by its triggers.
    for (const char* path : {"UI/DenyScreen", "UI/Bloker", "UI/MyFade", "UI/WaitAdview", "UI/MenuWindow",
                             "UI/HintWindow", "UI/HintErrWindow"})
        EXPECT_FALSE(scene().authoredActive(path)) << path;
}

TEST_F(SceneContent, TheControllersAreWiredToTheFrame) {
    const json* sc = component(at("Controller/ScreenController"), "ScreenController");
    // The order of this list is part of the contract: entry 0 is wall A and entry 6 is wall G. The
    // play test below relies on it when it takes settings[4] as wall E.
    json settings = field(sc, "settings");
    ASSERT_EQ(settings.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(settings[i].value("name", ""), LETTERS[i]);
        EXPECT_EQ(refPath(settings[i].at("obj")), WALL + LETTERS[i]);
    }
    EXPECT_EQ(refPath(field(sc, "LeftBtn")), "UI/LeftBtn");
    EXPECT_EQ(refPath(field(sc, "RightBtn")), "UI/RightBtn");
    // Right pages forward, left back; the view wraps round, or wall G
    // (right arrow only) would be a trap.
    EXPECT_EQ(field(component(at("UI/RightBtn"), "Button"), "onClick")[0].value("method", ""), "Next");
    EXPECT_EQ(field(component(at("UI/LeftBtn"), "Button"), "onClick")[0].value("method", ""), "Previous");
    EXPECT_EQ(field(component(at("Screen"), "ScrollSnap"), "wrapAround"), true);
    EXPECT_EQ(refPath(field(component(at("Screen"), "ScrollRect"), "content")), "Screen/Content");

    // The twelve bindings, in binding order.
    const std::vector<std::pair<std::string, std::string>> bindings = {
        {"gameController", "Controller/GameController"}, {"itemController", "Controller/ItemController"},
        {"hintController", "Controller/HintController"},
        {"upwinController", "Controller/UpwinController"}, {"upitemController", "Controller/UpitemController"},
        {"screenController", "Controller/ScreenController"}, {"Screen", "Screen"},
        {"UpWindow", "UI/UpWindow"}, {"UpItem", "UI/UpItem"}, {"DenyScreen", "UI/DenyScreen"},
        {"QueryManager", "Utili/DB Manager"}, {"MyFade", "UI/MyFade"},
    };
    // Each binding is a field of the installer with the same name as the id, and it must point at
    // the node that carries the part. Binding the wrong node would still resolve as a reference,
    // so the exact path is compared.
    const json* installer = component(at("Controller/ProviderInstaller"), "ProviderInstaller");
    for (auto& [id, path] : bindings) EXPECT_EQ(refPath(field(installer, id)), path) << id;

    const json* items = component(at("Controller/ItemController"), "ItemController");
    // The numbers have to agree: field box0 points at "UI/Itembox/box0", and so on up to box11. A
    // swapped pair would put an item into another slot than the one the controller counts.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(refPath(field(items, "box" + std::to_string(i))), "UI/Itembox/box" + std::to_string(i));
    const json* gc = component(at("Controller/GameController"), "GameController");
    EXPECT_EQ(refPath(field(gc, "bloker")), "UI/Bloker");
    EXPECT_EQ(refPath(field(gc, "WaitAdView")), "UI/WaitAdview");
    // Two controllers hold a reference to the wait-ad view, and both must name the same node.
    EXPECT_EQ(refPath(field(component(at("Controller/GameManager"), "GameManager"), "WaitAdView")), "UI/WaitAdview");
}

TEST_F(SceneContent, EveryWallHoldsItsTapTargetsAndWorldCopies) {
    const std::map<std::string, std::vector<std::string>> walls = {
        {"A", {"a_window_input_box", "window_obj", "a_parasol_base", "a_reclining_chair", "a_table", "item_cork_obj"}},
        {"B", {"b_sea", "b_table", "b_desk", "b_floor", "b_island", "item_bottle_obj", "item_goggles_obj",
               "item_screwdriver_obj", "oil_obj"}},
        {"C", {"c_seat", "c_body", "c_bag", "c_table", "c_sea"}},
        {"D", {"d_entrance", "d_shell", "d_water_tank"}},
        {"E", {"e_tv_stand", "e_table_receipts", "e_wall_strage", "e_wine_cellar", "exit", "exit/arrow"}},
        {"F", {"f_swich_input_box", "f_wall_object", "f_wall_switch_input_box", "f_lightup_obj"}},
        {"G", {"g_window", "g_bathtub", "g_reheater_input_box", "blind_obj", "bathtub_obj"}},
    };
    // The names are paths below the wall, so "exit/arrow" on wall E checks a nested child as well.
    // The test is for presence only; components and tap behaviour are checked in the tests further
    // down.
    for (auto& [wall, names] : walls)
        for (const std::string& name : names) EXPECT_NE(at(WALL + wall + "/" + name), nullptr) << wall << "/" << name;
    EXPECT_NE(component(at(WALL + "E/exit"), "Button"), nullptr);
    // The blind on wall G is present in the file but must not be visible at load.
    EXPECT_FALSE(scene().authoredActive(WALL + "G/blind_obj"));
}

TEST_F(SceneContent, EveryWindowSitsInItsWallsContainerWithItsNamedChildren) {
    // container → window → children (paths below the window)
    const std::vector<std::tuple<std::string, std::string, std::vector<std::string>>> windows = {
        {"A", "w_a_window_input_box", {"a_window_atari", "red_key", "blue_key", "green_key"}},
        {"A", "w_a_parasol_base", {"a_parasol_box_close/a_parasol_box_atari", "a_parasol_box_open/greenkey"}},
        {"A", "w_a_parasol_box_inputbox", {"input1", "input4", "input_disp1", "input_disp4"}},
        {"A", "w_a_reclining_chair", {"item_cloth", "a_airplane_toys_atari", "a_airplane_toys_open", "item_scale_parts_1"}},
        {"A", "w_a_airplane_toys_input_box", {"input1", "input3", "input_disp1", "input_disp3"}},
        {"A", "w_a_table", {"item_cork"}},
        {"B", "w_b_sea", {"item_bottle"}},
        {"B", "w_b_table", {"item_goggles", "item_screwdriver"}},
        {"B", "w_b_floor", {}},
        {"B", "w_b_floor_clean", {}},
        {"B", "w_b_island", {}},
        {"B", "w_b_palm_1", {}},
        {"B", "w_b_desk", {"b_desk_atari"}},
        {"B", "w_b_desk_open", {"item_wood_box"}},
        {"B", "w_b_desk_input_box", {"input1", "input4", "input_disp1", "input_disp4"}},
        {"B", "w_b_wood_box_input_box", {"input1", "input4", "mask/input_disp1", "mask/input_disp4"}},
        {"C", "w_c_seat", {"keylock"}},
        {"C", "w_c_seat_open", {}},
        {"C", "w_c_body", {"c_body_atari"}},
        {"C", "w_c_body_2", {"c_body_2_atari"}},
        {"C", "w_c_case", {"c_case_atari"}},
        {"C", "w_c_case_open", {"item_fish_bait", "item_note_pc"}},
        {"C", "w_c_case_input_box", {"input1", "input4", "input_disp4"}},
        {"C", "w_c_bag", {"c_bag_atari"}},
        {"C", "w_c_bag_open", {"item_telescope", "item_sungrass_case"}},
        {"C", "w_c_bag_input_box", {"input1", "input3", "input_disp3"}},
        {"C", "w_c_note_pc_input_box", {"input1", "input4", "input_disp4"}},
        {"C", "w_c_note_pc", {}},
        {"C", "w_c_sun_grass_input_box", {"input1", "input4", "input_disp4"}},
        {"C", "w_c_table", {"c_table_atari", "c_table_open/item_blue_key"}},
        {"C", "w_c_fish_born_box1", {"c_fish_born_box1_atari", "denti_use"}},
        {"C", "w_c_fish_born_input_box", {"input1", "input4", "input_disp4"}},
        {"C", "w_c_sea", {"c_in_sea_1_atari"}},
        {"C", "w_c_in_sea_1", {}},
        {"C", "w_c_in_sea_2", {}},
        {"D", "w_d_entrance", {"d_entrance_input_box_atari"}},
        {"D", "w_d_entrance_open", {"d_store_atari"}},
        {"D", "w_d_entrance_input_box", {"input1", "input4", "input_disp1_1", "input_disp4_3"}},
        {"D", "w_d_store", {"d_fish_object", "fish_cover"}},
        {"D", "w_d_shell", {"d_shell_input_box_atari"}},
        {"D", "w_d_shell_input_box", {"input1", "input5", "box/redkey"}},
        {"D", "w_d_water_tank", {}},
        {"D", "w_d_water_tank_feed_2", {"after"}},
        {"D", "w_d_fish_object", {"fish_atari1", "fish_atari2", "fish_parts4", "fish_parts5"}},
        {"D", "w_d_fish_object_input_box", {"input1", "input3", "input_disp1", "input_disp3", "fish_parts3"}},
        {"D", "w_d_fish_object_screw", {"fish_parts2"}},
        {"D", "w_d_fish_object_detach", {"item_fishbone_parts"}},
        {"E", "w_e_tv_stand", {"turtle", "keylock"}},
        {"E", "w_e_tv_stand_open", {"turtle", "item_keycase"}},
        {"E", "w_e_keycase_input_box", {"input1", "input3", "input_disp1", "input_disp3"}},
        {"E", "w_e_table_receipts", {"e_table_receipts_input_box"}},
        {"E", "w_e_table_receipts_open", {"item_blind_key"}},
        {"E", "w_e_table_receipts_input_box", {"input1", "input4", "input_disp4"}},
        {"E", "w_e_wall_strage", {"e_wall_strage_input_box"}},
        {"E", "w_e_wall_strage_open", {"item_iron_plate"}},
        {"E", "w_e_wall_strage_input_box", {"input1", "input5", "input_disp5"}},
        {"E", "w_e_wine_cellar", {"e_wine_cellar_input_box"}},
        {"E", "w_e_wine_cellar_open", {"item_matna_key"}},
        {"E", "w_e_wine_cellar_input_box", {"input1", "input4", "input_disp4"}},
        {"F", "w_f_swich_input_box", {"input1", "input8", "input_disp1", "input_disp8", "blocker"}},
        {"F", "w_f_wall_object", {}},
        {"F", "w_f_wall_object_spotlight", {"spotlight"}},
        {"F", "w_f_wall_switch_input_box", {"input1", "input4", "input_disp4"}},
        {"F", "w_f_wall_switch_input_box_open", {"item_reheater_memo"}},
        {"G", "w_g_window", {}},
        {"G", "w_g_window_blind_2", {}},
        {"G", "w_g_bathtub", {}},
        {"G", "w_g_bathtub_2", {}},
        {"G", "w_g_reheater_input_box", {"input1", "input4"}},
        {"G", "w_g_reheater_input_box_open", {"g_reheater_atari"}},
    };
    // A numbered run of inputs is mostly given by its first and last member, such as input1 and
    // input4, and an empty list checks just that the window exists. A missing window stops the
    // test at once, while missing children are reported one by one.
    for (auto& [wall, window, children] : windows) {
        const std::string base = WIN + wall + "/" + window;
        ASSERT_NE(at(base), nullptr) << base;
        for (const std::string& child : children) EXPECT_NE(at(base + "/" + child), nullptr) << base << "/" << child;
    }
    // Nothing else hides in the containers: a window no table names would be
    // a stale copy that a push by name could show.
    size_t count = 0;
    // Each window in the table was found above, so an equal total means that the containers hold
    // no others. A new window therefore needs a line in the table too.
    for (const std::string& w : LETTERS) count += scene().children(WIN + w).size();
    EXPECT_EQ(count, windows.size());

    // Shown later by their boxes and gimmicks, so hidden at load.
    for (const char* path : {"A/w_a_window_input_box/red_key", "A/w_a_window_input_box/blue_key",
                             "A/w_a_window_input_box/green_key", "A/w_a_parasol_base/a_parasol_box_open",
                             "A/w_a_reclining_chair/a_airplane_toys_open", "A/w_a_reclining_chair/item_scale_parts_1",
                             "C/w_c_table/c_table_open", "C/w_c_fish_born_box1/denti_use",
                             "D/w_d_entrance_input_box/input_disp1_1", "D/w_d_entrance_input_box/input_disp4_3",
                             "D/w_d_shell_input_box/box", "F/w_f_swich_input_box/blocker"})
        EXPECT_FALSE(scene().authoredActive(WIN + path)) << path;
}

TEST_F(SceneContent, EveryItemHasAnIconAndACloseUp) {
    std::vector<std::string> items;
    // The rows with the verb "Get" define what an item is for this test; icons and close-ups are
    // then compared with that list, not with a second one kept by hand.
    for (const Row& r : rows())
        if (r.verb == "Get") items.push_back(r.name);
    ASSERT_EQ(items.size(), 26u);
    const std::string store = iconStore();
    ASSERT_NE(at(store), nullptr) << "the hidden icon store";
    // Together with the loop below, which finds an icon for each item, the equal count means that
    // the store holds no icon without a row.
    EXPECT_EQ(scene().children(store).size(), items.size());
    for (const std::string& item : items) {
        const json* icon = at(store + "/" + item);
        ASSERT_NE(icon, nullptr) << "icon " << item;
        EXPECT_NE(component(icon, "Image"), nullptr) << item;
        EXPECT_NE(component(icon, "Button"), nullptr) << item;
        EXPECT_TRUE(scene().children(store + "/" + item).empty()) << item;
        EXPECT_NE(at("UI/UpItem/Hiddens/" + item), nullptr) << "close-up " << item;
    }
    for (const char* path : {"item_bottle/atari", "item_note_pc/atari", "item_sungrass_case/atari",
                             "item_sungrass_open/atari", "item_sungrass_open/sungrass_img", "item_wood_box/atari",
                             "item_wood_box_unlock/item_scale_parts_2"})
        EXPECT_NE(at("UI/UpItem/Hiddens/" + std::string(path)), nullptr) << path;
    for (const char* item : {"item_iron_plate", "item_keycase", "item_letter"})
        EXPECT_NE(component(at("UI/UpItem/Hiddens/" + std::string(item)), "Button"), nullptr) << item;
    // The item layer wires close-up children named after rows: the opened
    // case's picture of the glasses must not be one.
    for (const std::string& closeUp : scene().children("UI/UpItem/Hiddens"))
        for (const std::string& child : scene().children("UI/UpItem/Hiddens/" + closeUp))
            if (row(child)) {
                // The one close-up child that may share its name with a row is the second scale
                // part in the unlocked wooden box. Any other match is reported with both names.
                EXPECT_EQ(closeUp + "/" + child, "item_wood_box_unlock/item_scale_parts_2");
            }
}

// The walls wire a trigger on every direct child named after one of their
// rows, and inside their windows "w_" + key (+ "_open", "_close") on the
// direct children named after rows; the dispatch uses the hit object's name.
TEST_F(SceneContent, TapTargetsAreSingleImagesThatTheirWallWires) {
    // The node itself must take the tap and nothing beneath it may, at any depth. A hit on a child
    // would carry the child's name into the dispatch, and the row of the intended target would not
    // be found.
    auto expectSingleImage = [&](const std::string& path) {
        const json* n = at(path);
        EXPECT_TRUE(hitTestable(n)) << path << " is not hit-testable";
        // The lambda calls itself, which needs a named std::function; it captures by reference and
        // is used only while that variable is alive.
        std::function<void(const std::string&)> below = [&](const std::string& p) {
            for (const std::string& c : scene().children(p)) {
                EXPECT_FALSE(hitTestable(at(p + "/" + c))) << p + "/" + c << " would take the tap";
                below(p + "/" + c);
            }
        };
        below(path);
    };
    for (const std::string& wall : LETTERS) {
        // The set holds the names of the rows that belong to this wall, whatever their verb. It
        // decides below which children are tap targets and which windows the wall walks.
        std::set<std::string> keys;
        for (const Row& r : rows())
            if (r.section == wall) keys.insert(r.name);
        for (const std::string& child : scene().children(WALL + wall)) {
            if (!keys.count(child)) continue;
            expectSingleImage(WALL + wall + "/" + child);
            // The window name is derived from the target: on wall A, "a_table" leads to
            // "WinA/w_a_table". A Win row without such a window would be a tap that opens nothing.
            if (row(child)->verb == "Win") {
                EXPECT_NE(at(WIN + wall + "/w_" + child), nullptr) << "the tap on " << child << " opens no window";
            }
        }
        for (const std::string& window : scene().children(WIN + wall)) {
            // A window is walked if its name is "w_", a key of this wall and one of the three
            // endings. For a key "b_desk" that covers "w_b_desk", "w_b_desk_open" and
            // "w_b_desk_close", but not "w_b_desk_input_box", which would need a key of its own.
            bool walked = false;
            for (const std::string& key : keys)
                for (const char* suffix : {"", "_open", "_close"})
                    walked = walked || window == "w_" + key + suffix;
            for (const std::string& child : scene().children(WIN + wall + "/" + window)) {
                // Children without a row are scenery or are handled by components of their own, so
                // they are skipped. One that does have a row must belong to the wall whose
                // container holds the window.
                const Row* r = row(child);
                if (!r) continue;
                EXPECT_EQ(r->section, wall) << window << "/" << child << " would not be wired";
                if (child == "item_fishbone_parts") continue;  // taken by its own button
                EXPECT_TRUE(walked) << window << " holds " << child << " but no row makes the wall walk it";
                expectSingleImage(WIN + wall + "/" + window + "/" + child);
            }
        }
    }
}

TEST_F(SceneContent, WindowsWallsAndStoresAreActiveAndHiddenByTransparency) {
    // Collects the walls, the window containers, the windows, the close-ups and the stores. Each
    // must be active along its whole path, so one inactive parent fails everything below it.
    std::vector<std::string> active = {"Screen/Content", "Screen/Evacuation", "UI/UpWindow", "UI/UpItem",
                                       "UI/UpWindow/Hiddens", "UI/UpItem/Hiddens", iconStore()};
    for (const std::string& w : LETTERS) {
        active.push_back(WALL + w);
        active.push_back(WIN + w);
        for (const std::string& window : scene().children(WIN + w)) active.push_back(WIN + w + "/" + window);
    }
    for (const std::string& closeUp : scene().children("UI/UpItem/Hiddens")) active.push_back("UI/UpItem/Hiddens/" + closeUp);
    for (const std::string& path : active) EXPECT_TRUE(scene().authoredActive(path)) << path;

    // Hiding is left to the group on each store: alpha 0 makes the parked content invisible, and
    // blocksRaycasts false keeps it from catching taps meant for what is behind it.
    for (const std::string& store : {std::string("Screen/Evacuation"), std::string("UI/UpWindow/Hiddens"),
                                     std::string("UI/UpItem/Hiddens"), iconStore()}) {
        const json* group = component(at(store), "CanvasGroup");
        ASSERT_NE(group, nullptr) << store;
        EXPECT_EQ(field(group, "alpha"), 0) << store;
        EXPECT_EQ(field(group, "blocksRaycasts"), false) << store;
    }
}

TEST_F(SceneContent, CodeBoxesAndEntryComponentsSitOnTheirWindows) {
    // One line per code-entry window. The box is the component that belongs to that window and is
    // empty where only the entry component is checked; inputs is the number of buttons, counted
    // from 1; displays tells whether each input has an image that shows its state.
    struct Box {
        std::string window, box, entry;
        int inputs;
        bool displays;
    };
    const std::vector<Box> boxes = {
        {"A/w_a_parasol_box_inputbox", "W_a_parasol_box_inputbox", "InputBox", 4, true},
        {"A/w_a_airplane_toys_input_box", "a_airplane_toys_input_box", "InputBox", 3, true},
        {"C/w_c_bag_input_box", "w_c_bag_input_box", "InputBox", 3, true},
        {"C/w_c_case_input_box", "w_c_case_input_box", "InputBox", 4, true},
        {"C/w_c_fish_born_input_box", "w_c_fish_born_input_box", "InputBox", 4, true},
        {"C/w_c_note_pc_input_box", "w_c_note_pc_input_box", "InputBox", 4, true},
        {"C/w_c_sun_grass_input_box", "w_c_sun_grass_input_box", "InputBox", 4, true},
        {"B/w_b_desk_input_box", "", "InputBox", 4, true},
        {"E/w_e_table_receipts_input_box", "", "InputBox", 4, true},
        {"E/w_e_wall_strage_input_box", "", "InputBox", 5, true},
        {"E/w_e_wine_cellar_input_box", "", "InputBox", 4, true},
        {"F/w_f_swich_input_box", "", "InputBox", 8, true},
        {"F/w_f_wall_switch_input_box", "", "InputBox", 4, true},
        {"D/w_d_fish_object_input_box", "", "InputBoxFish", 3, true},
        {"E/w_e_keycase_input_box", "", "InputBoxKeycase", 3, true},
        {"G/w_g_reheater_input_box", "", "InputBoxReheater", 4, false},
    };
    for (const Box& b : boxes) {
        const std::string path = WIN + b.window;
        if (!b.box.empty()) {
            EXPECT_NE(component(at(path), b.box), nullptr) << path << " [" << b.box << "]";
        }
        EXPECT_NE(component(at(path), b.entry), nullptr) << path << " [" << b.entry << "]";
        for (int i = 1; i <= b.inputs; ++i) {
            EXPECT_NE(component(at(path + "/input" + std::to_string(i)), "Button"), nullptr) << path << " input" << i;
            if (b.displays) {
                EXPECT_NE(component(at(path + "/input_disp" + std::to_string(i)), "Image"), nullptr) << path << " disp" << i;
            }
        }
        // The button after the last one must not exist: a window with 4 inputs may have no input5.
        // This ties the count in the table to the scene from both sides.
        EXPECT_EQ(at(path + "/input" + std::to_string(b.inputs + 1)), nullptr) << path << " has an input too many";
    }

    // The boxes' scene fields point at the views they swap.
    auto refOf = [&](const std::string& window, const std::string& type, const std::string& name) {
        return refPath(field(component(at(WIN + window), type), name));
    };
    EXPECT_EQ(refOf("A/w_a_parasol_box_inputbox", "W_a_parasol_box_inputbox", "Greenkeyobj"),
              WIN + "A/w_a_parasol_base/a_parasol_box_open/greenkey");
    EXPECT_EQ(refOf("A/w_a_parasol_box_inputbox", "W_a_parasol_box_inputbox", "BoxOpenObj"),
              WIN + "A/w_a_parasol_base/a_parasol_box_open");
    // This field is a list, so its first entry is compared. Solving the parasol box concerns two
    // views, the closed one named here and the open one named above.
    EXPECT_EQ(refPath(field(component(at(WIN + "A/w_a_parasol_box_inputbox"), "W_a_parasol_box_inputbox"),
                            "Delobjctes")[0]),
              WIN + "A/w_a_parasol_base/a_parasol_box_close");
    EXPECT_EQ(refOf("A/w_a_airplane_toys_input_box", "a_airplane_toys_input_box", "item_scale_parts_1"),
              WIN + "A/w_a_reclining_chair/item_scale_parts_1");
    EXPECT_EQ(refOf("C/w_c_case_input_box", "w_c_case_input_box", "w_c_case_open"), WIN + "C/w_c_case_open");
    EXPECT_EQ(refOf("C/w_c_bag_input_box", "w_c_bag_input_box", "w_c_bag_open"), WIN + "C/w_c_bag_open");
    EXPECT_EQ(refOf("C/w_c_note_pc_input_box", "w_c_note_pc_input_box", "w_c_note_pc"), WIN + "C/w_c_note_pc");
    // Item lists handed to a pickup on restore stay empty: what they hold
    // would be destroyed on every load while the item is carried.
    EXPECT_TRUE(field(component(at(WIN + "C/w_c_sun_grass_input_box"), "w_c_sun_grass_input_box"), "DeleteObjects").empty());
}

TEST_F(SceneContent, EveryReferenceResolvesAndEverySpriteKeyIsListed) {
    // Holds the sprite list one line per entry. Keys are compared as whole lines, so a trailing
    // space in the list would already make a key count as unlisted.
    std::set<std::string> listed;
    {
        std::istringstream lines(*engine::files::read_text(testing_support::source_dir() / "assets" / "sprites" / "sprites.txt"));
        for (std::string line; std::getline(lines, line);) listed.insert(line);
    }
    // References are resolved in the file that is passed in. The tutorial is therefore checked
    // against its own tree, and a path into the play scene would be reported there.
    auto checkFile = [&](const json& root, const SceneFile& file, const std::string& what) {
        // Visits every object and array whatever its key, so references inside nested settings,
        // lists and click handlers are covered without naming the fields that hold them.
        std::function<void(const json&)> walk = [&](const json& v) {
            if (v.is_object()) {
                for (const char* key : {"ref", "target"}) {
                    if (!v.contains(key) || !v[key].is_string()) continue;
                    // A "target" is taken as a path only beside a "method", which is the form of a
                    // click handler. Other objects may use that key for something else.
                    if (std::string(key) == "target" && !v.contains("method")) continue;
                    const std::string path = v[key].get<std::string>();
                    const json* target = file.at(path);
                    EXPECT_NE(target, nullptr) << what << ": nothing at " << path;
                    // The component can only be checked once the node is found; a missing node has
                    // already been reported above.
                    if (target && v.contains("component")) {
                        EXPECT_NE(component(target, v["component"].get<std::string>()), nullptr) << what << ": " << path;
                    }
                }
                // Sprite keys are read from Image components alone, and an image that names no
                // sprite is passed over.
                if (v.value("type", "") == "Image" && v.contains("fields")) {
                    std::string key = v["fields"].value("sprite", "");
                    if (!key.empty()) {
                        EXPECT_TRUE(listed.count(key)) << what << ": sprite key " << key << " is not listed";
                    }
                }
                for (auto& [k, child] : v.items()) walk(child);
            } else if (v.is_array()) {
                for (const json& child : v) walk(child);
            }
        };
        walk(root);
    };
    checkFile(*scene_, scene(), "Game");
    // The two focus sprites are plain fields of the item controller, not of an image, so the walk
    // does not see them and they are checked here by name.
    const json* items = component(at("Controller/ItemController"), "ItemController");
    for (const char* f : {"itemFocusOnSprite", "itemFocusOffSprite"}) EXPECT_TRUE(listed.count(field(items, f).get<std::string>())) << f;

    // The tutorial panel is instantiated under "UI" after the first pickup.
    json tutorial = readJson(testing_support::app_dir() / "templates" / "Tutorial.json");
    ASSERT_TRUE(tutorial.is_object());
    // The file keeps pointers into the json it is given: it must outlive it.
    const json tutorialScene{{"objects", json::array({tutorial})}};
    // The template is a single object, so it was wrapped in an "objects" list, the form the
    // constructor reads. Its paths therefore start with "Tutorial".
    SceneFile tutorialFile(tutorialScene);
    for (const char* path : {"Tutorial/window/bgFrame", "Tutorial/window/nextbtn", "Tutorial/window/prevbtn",
                             "Tutorial/window/closebtn"})
        EXPECT_NE(tutorialFile.at(path), nullptr) << path;
    checkFile(tutorial, tutorialFile, "Tutorial");
}

// ---------------------------------------------------------------------------
// A play through the scene

class GameScenePlay : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app::register_all_types(); }

    // Runs before any scene is loaded, so the systems are in place when the boot scene starts.
    void SetUp() override { app::install_systems(*eng); }

    // As the script runner resolves a path: from a root, first child of a
    // name at each step, inactive objects included.
    engine::Node* node(const std::string& path) {
        // The part before the first slash picks the root and the rest is searched below it;
        // without a slash the root itself is the answer.
        auto slash = path.find('/');
        for (engine::Node* root : eng->tree().roots()) {
            // A node that waits for destruction counts as gone. Otherwise a check made right after
            // a pickup could still find the object that was just taken.
            if (root->name() != path.substr(0, slash) || root->destroy_pending()) continue;
            if (slash == std::string::npos) return root;
            engine::Node* n = root->find(path.substr(slash + 1));
            return n && !n->destroy_pending() ? n : nullptr;
        }
        return nullptr;
    }
    template <class T>
    T* get(const std::string& path) {
        // Null stands for a missing node as well as for a missing component.
        engine::Node* n = node(path);
        return n ? n->get_component<T>() : nullptr;
    }
    // A tap as the runner makes it, then the time the blocker and the
    // arrows need before the next tap counts.
    void tap(const std::string& path) {
        engine::Node* n = node(path);
        // This ends only the tap, not the test, so the checks that follow in the caller still run
        // and may fail as a consequence.
        ASSERT_NE(n, nullptr) << path;
        engine::Input::instance().tap(*n);
        eng.seconds(0.6);
    }

    // A fresh data folder: the boot seeds the room, the title follows; then
    // the play scene, past its start and the deferred restores.
    void enterGame() {
        // Only the boot scene is asked for here; the title has to follow by itself within 10
        // frames. The play scene is then loaded directly, without the title's start button and its
        // transition.
        ASSERT_TRUE(eng->scenes().load_scene("BootScene"));
        eng.frames(10);
        ASSERT_EQ(eng->scenes().active_scene_name(), "TitleScene");
        ASSERT_TRUE(eng->scenes().load_scene("Game"));
        eng.seconds(1);
        ASSERT_EQ(eng->scenes().active_scene_name(), "Game");
        // The pointers are taken after the play scene has become active and belong to it, so they
        // are good only while that scene stays loaded.
        pager = get<ScreenController>("Controller/ScreenController");
        stack = get<UpwinController>("Controller/UpwinController");
        items = get<ItemController>("Controller/ItemController");
    }
    // Joins the text of all lines of level Error or above, so that comparing with an empty string
    // prints the messages themselves when the check fails.
    std::string errors() const {
        std::string text;
        for (const engine::LogLine& line : logs.lines())
            if (line.level >= engine::LogLevel::Error) text += "\n  " + line.text;
        return text;
    }
    // The names come in child order, so the comparisons check the order of the walls and not just
    // which ones are present.
    std::vector<std::string> wallsInView() {
        std::vector<std::string> names;
        for (engine::Node* wall : node("Screen/Content")->children()) names.push_back(wall->name());
        return names;
    }

    // Declared before the engine, so it is built first and destroyed last. That way the capture is
    // already listening while the engine starts up and the boot scene runs.
    engine::LogCapture logs;
    testing_support::TestEngine eng{"game-scene-play"};
    ScreenController* pager = nullptr;
    UpwinController* stack = nullptr;
    ItemController* items = nullptr;
};

TEST_F(GameScenePlay, PagesTheWallsTakesTheCorkAndLogsNoError) {
    enterGame();
    // The assertions inside enterGame leave only that helper. This check stops the test before a
    // null pointer is used.
    ASSERT_TRUE(pager && stack && items);
    EXPECT_TRUE(stack->windowOK);
    EXPECT_TRUE(items->isCompleteInit);
    EXPECT_EQ(stack->currentScreen, "A");
    EXPECT_EQ(node("Screen/Evacuation/E"), pager->settings[4].obj.get());  // parked at start

    // Right through B, C and D and round to A; left back to D and right again.
    for (const char* wall : {"B", "C", "D", "A"}) {
        // The four walls form a ring: from A, four steps right give B, C, D and A again. One step
        // left from A then has to give D.
        tap("UI/RightBtn");
        EXPECT_EQ(stack->currentScreen, wall);
    }
    tap("UI/LeftBtn");
    EXPECT_EQ(stack->currentScreen, "D");
    tap("UI/RightBtn");
    EXPECT_EQ(stack->currentScreen, "A");
    // The pager's index has to agree with the wall name kept by the window stack: wall A is entry
    // 0.
    EXPECT_EQ(pager->now_screen, 0);

    tap("Screen/Content/A/a_table");
    // Opening a window puts its name on the stack and its node under "Show", so the next tap has
    // to address it there and not in its container.
    EXPECT_EQ(stack->LIFO, (std::vector<std::string>{"w_a_table"}));
    ASSERT_NE(node("UI/UpWindow/Show/w_a_table"), nullptr);

    tap("UI/UpWindow/Show/w_a_table/item_cork");
    auto* query = get<QueryManager>("Utili/DB Manager");
    ASSERT_NE(query, nullptr);
    // The pickup is checked in three places: the stored state of the item, the icon in the first
    // free box, and the focus, which must be on that same icon. The close-up opens by itself.
    EXPECT_EQ(query->GetObjectData("item_cork"), "AVAILABLE");
    EXPECT_NE(node("UI/Itembox/box0/item_cork"), nullptr);
    EXPECT_EQ(items->ItemFocusObj.get(), node("UI/Itembox/box0/item_cork"));
    EXPECT_NE(node("UI/UpItem/Show/item_cork"), nullptr);
    EXPECT_TRUE(node("UI/UpItem")->active_in_hierarchy());
    // The pickup and its copy on the wall are gone.
    EXPECT_EQ(node("UI/UpWindow/Show/w_a_table/item_cork"), nullptr);
    EXPECT_EQ(node("Screen/Content/A/item_cork_obj"), nullptr);
    // The first pickup of a new game shows the tutorial panel.
    EXPECT_NE(node("UI/Tutorial"), nullptr);

    tap("UI/UpItem/Close");
    EXPECT_FALSE(node("UI/UpItem")->active_in_hierarchy());
    // The close-up must be back in its store, where the scene keeps it, and the layer must be
    // hidden.
    EXPECT_NE(node("UI/UpItem/Hiddens/item_cork"), nullptr);
    tap("UI/UpWindow/Back");
    EXPECT_FALSE(node("UI/UpWindow")->active_in_hierarchy());
    // Back empties the stack and returns the window to the container of its own wall, WinA. The
    // icon stays in its box, since closing views must not undo the pickup.
    EXPECT_TRUE(stack->LIFO.empty());
    EXPECT_NE(node("UI/UpWindow/Hiddens/WinA/w_a_table"), nullptr);
    EXPECT_NE(node("UI/Itembox/box0/item_cork"), nullptr);

    // The capture began before the engine was built, so this covers the boot, the title and the
    // play, not just the taps above.
    EXPECT_EQ(errors(), "");
}

// The exchange of the wall sets (the villa window's job once its lock is
// open) brings E, F and G into view with their arrow rules; the exit on E
// brings the terrace back.
TEST_F(GameScenePlay, TheVillaSetComesIntoViewAndWallEsExitLeadsBackOut) {
    enterGame();
    ASSERT_TRUE(pager && stack);
    // Calls the exchange directly, in place of playing up to the point where the lock opens.
    pager->SwitchScreen();
    eng.seconds(0.6);
    EXPECT_EQ(wallsInView(), (std::vector<std::string>{"E", "F", "G"}));
    EXPECT_EQ(stack->currentScreen, "E");

    tap("UI/RightBtn");  // F: the left arrow only
    EXPECT_EQ(stack->currentScreen, "F");
    EXPECT_TRUE(node("UI/LeftBtn")->active_self());
    EXPECT_FALSE(node("UI/RightBtn")->active_self());
    tap("UI/LeftBtn");
    // Starting from F, the first tap leads to E and the second wraps round to G, since the set in
    // view is now E, F, G.
    tap("UI/LeftBtn");  // round to G: the right arrow only
    EXPECT_EQ(stack->currentScreen, "G");
    EXPECT_FALSE(node("UI/LeftBtn")->active_self());
    EXPECT_TRUE(node("UI/RightBtn")->active_self());
    tap("UI/RightBtn");
    EXPECT_EQ(stack->currentScreen, "E");

    // Wall E was parked when the scene started. Opening and closing one of its windows shows that
    // its tap targets work after it has been brought into view.
    tap("Screen/Content/E/e_tv_stand");
    EXPECT_EQ(stack->LIFO, (std::vector<std::string>{"w_e_tv_stand"}));
    tap("UI/UpWindow/Back");
    EXPECT_TRUE(stack->LIFO.empty());

    tap("Screen/Content/E/exit");
    // The exit must restore all four terrace walls in their first order and land on A, not on the
    // wall that was last in view there.
    EXPECT_EQ(wallsInView(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(stack->currentScreen, "A");
    EXPECT_EQ(errors(), "");
}

}  // namespace
