#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/sprite_store.h"
#include "room/codeboxes/code_box_steps.h"
#include "tests/support/test_engine.h"

// A player who sees only the screen must be able to solve the room: every
// symbol a code box shows is a drawn picture, the symbols of one box differ,
// and every clue in the play scene shows the answer it stands for.
namespace {

using nlohmann::json;

// These keys end in letters, not numbers, so they are put together from a list instead of by
// numberedKeys.
std::vector<std::string> letterKeys() {
    std::vector<std::string> keys;
    for (const char* l : {"a", "b", "e", "j", "l", "o", "r", "t"}) keys.push_back(std::string("up_st_13_btn_") + l);
    return keys;
}

// The symbol sets, each in the order a box loads them.
const std::map<std::string, std::vector<std::string>>& symbolSets() {
    using code_box::numberedKeys;
    // Sets with a final 2 have two-digit numbers, as in "up_st_06_moji_05"; the others do not, as
    // in "up_st_10_light_2". The map is static, so it is built once and the returned reference
    // stays valid.
    static const std::map<std::string, std::vector<std::string>> sets = {
        {"digits", numberedKeys("up_st_04_no_", 0, 10)},
        {"toy letters", numberedKeys("up_st_06_moji_", 1, 6, 2)},
        {"case marks", numberedKeys("up_st_03_mark_", 1, 6)},
        {"lamps", numberedKeys("up_st_10_light_", 1, 4)},
        {"colours", numberedKeys("up_st_06_color_", 1, 7)},
        {"desk symbols", numberedKeys("up_st_07_btn_", 1, 5, 2)},
        {"fruits", numberedKeys("up_st_12_btn_", 1, 6, 2)},
        {"safe marks", numberedKeys("mark_st_14_", 0, 7, 2)},
        {"weather", numberedKeys("up_st_11_btn_a_", 1, 6, 2)},
        {"switch letters", letterKeys()},
        {"direction pictures", {"fish_fin", "clue_shell", "clue_shell_flipped", "wood_drum"}},
    };
    return sets;
}

TEST(CluePictures, EverySymbolIsADrawnPictureAndTheSymbolsOfABoxDiffer) {
    testing_support::TestEngine eng{"clue-pictures"};
    engine::SpriteStore& store = engine::install_sprites(*eng);
    for (const auto& [set, keys] : symbolSets()) {
        std::vector<std::shared_ptr<const engine::Sprite>> sprites;
        for (const std::string& key : keys) {
            auto sprite = store.get(key);
            // Has to be an ASSERT: the next line dereferences the sprite, and the pair loop below
            // expects one sprite for each key at the same index.
            ASSERT_TRUE(sprite) << set << ": " << key << " does not resolve";
            EXPECT_FALSE(sprite->placeholder()) << set << ": " << key << " is a bare labelled panel";
            sprites.push_back(sprite);
        }
        // Starting j at i + 1 compares each pair once and no symbol with itself; the four
        // direction pictures give 6 pairs.
        for (size_t i = 0; i < sprites.size(); ++i)
            for (size_t j = i + 1; j < sprites.size(); ++j)
                if (sprites[i]->texture && sprites[j]->texture) {
                    // Compares the pixels, not the keys, so two keys that lead to the same image
                    // are caught. Two look-alike symbols in one box would leave its code
                    // ambiguous.
                    EXPECT_NE(sprites[i]->texture->rgba, sprites[j]->texture->rgba)
                        << set << ": " << keys[i] << " and " << keys[j] << " look the same";
                }
    }
}

// The play scene as the generator wrote it.
class ClueScene : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, because the scene is the same for each of
    // them. json::parse throws if the file cannot be read or is not valid JSON.
    static void SetUpTestSuite() {
        std::ifstream in(testing_support::source_dir() / "assets" / "scenes" / "Game.json");
        scene = json::parse(in);
    }

    // The node at a "/"-separated path of names from a root object.
    static const json* find(const std::string& path) {
        // Walks down one name at a time. For "UI/UpItem" the first pass finds "UI" among the root
        // objects and moves level to its children; the second finds "UpItem", sees no further
        // slash and stops. The result points into scene, so it stays valid as long as scene is
        // unchanged.
        const json* level = &scene["objects"];
        const json* found = nullptr;
        size_t from = 0;
        while (from <= path.size()) {
            size_t to = path.find('/', from);
            std::string name = path.substr(from, to == std::string::npos ? std::string::npos : to - from);
            found = nullptr;
            // The first sibling with the name wins, so a second one of the same name cannot be
            // reached by path.
            for (const json& n : *level)
                if (n.value("name", "") == name) {
                    found = &n;
                    break;
                }
            if (!found) return nullptr;
            if (to == std::string::npos) break;
            // A node without children gets this empty array as the next level, so a longer path
            // ends in nullptr. It is static because level still points to it in the next pass.
            static const json none = json::array();
            level = found->contains("children") ? &(*found)["children"] : &none;
            from = to + 1;
        }
        return found;
    }

    // Returns strings without quotes and other values as JSON text; a missing component or field
    // gives an empty string. The node must have a "components" array, since operator[] on a const
    // json does not create a missing key.
    static std::string field(const json& node, const std::string& type, const std::string& name) {
        for (const json& c : node["components"])
            if (c.value("type", "") == type && c.contains("fields") && c["fields"].contains(name))
                return c["fields"][name].is_string() ? c["fields"][name].get<std::string>() : c["fields"][name].dump();
        return {};
    }

    // The sprites of the node and its descendants, depth first; plain
    // panels (no sprite) are left out.
    static void collect(const json& node, std::vector<std::string>& sprites, std::string& texts) {
        // The node's own sprite is added before its children are visited, so the order of the
        // scene's child lists is the order in which a clue's symbols are compared.
        if (std::string s = field(node, "Image", "sprite"); !s.empty()) sprites.push_back(s);
        // The newline keeps captions of different nodes apart, so a searched text cannot match
        // across the end of one and the start of the next.
        texts += field(node, "Text", "text") + "\n";
        if (node.contains("children"))
            for (const json& child : node["children"]) collect(child, sprites, texts);
    }

    static size_t childrenStartingWith(const json& node, const std::string& prefix) {
        size_t n = 0;
        if (node.contains("children"))
            for (const json& child : node["children"]) n += child.value("name", "").rfind(prefix, 0) == 0;
        // rfind with position 0 tests for a prefix and adds 0 or 1. Direct children alone are
        // counted: "panel1_dot" matches the dots of panel 1 but not the node "panel1" itself.
        return n;
    }

    static json scene;
};

json ClueScene::scene;

const std::string WinA = "UI/UpWindow/Hiddens/WinA/", WinB = "UI/UpWindow/Hiddens/WinB/",
                  WinC = "UI/UpWindow/Hiddens/WinC/", WinD = "UI/UpWindow/Hiddens/WinD/",
                  WinE = "UI/UpWindow/Hiddens/WinE/", WinF = "UI/UpWindow/Hiddens/WinF/",
                  WinG = "UI/UpWindow/Hiddens/WinG/", CloseUps = "UI/UpItem/Hiddens/";

// One key for each character, in order: "529" gives up_st_04_no_5, up_st_04_no_2 and
// up_st_04_no_9.
std::vector<std::string> digitKeys(const std::string& code) {
    std::vector<std::string> keys;
    for (char d : code) keys.push_back(std::string("up_st_04_no_") + d);
    return keys;
}

TEST_F(ClueScene, EveryClueShowsTheAnswerItStandsFor) {
    struct Clue {
        std::string what;
        std::string path;
        std::vector<std::string> sprites;  // in order, as drawn
        std::vector<std::string> texts;    // each must appear in its captions
    };
    const std::string star = "up_st_03_mark_1";
    const std::vector<std::string> fruits{"up_st_12_btn_04", "up_st_12_btn_01", "up_st_12_btn_06", "up_st_12_btn_02"};
    const Clue clues[] = {
        {"the floor's case marks",
         WinB + "w_b_floor_clean/art_case_marks",
         {"up_st_03_mark_3", "up_st_03_mark_1", "up_st_03_mark_6", "up_st_03_mark_4"},
         {}},
        {"the letter's counters",
         CloseUps + "item_letter",
         {"up_item_letter", star, star, star, star, star, star, star, star, star},
         {"餐厅"}},
        {"the fed fish's digits", WinD + "w_d_water_tank_feed_2/after", digitKeys("3816"), {}},
        {"the memo in the case", WinC + "w_c_case_open/art_case_memo", {}, {"密码", "飞机"}},
        {"the tail number", "Screen/Content/C/art_seaplane_0724", {}, {"0724"}},
        {"the laptop's bag tag", WinC + "w_c_note_pc/art_bag_tag", digitKeys("529"), {}},
        {"the word on the plane",
         WinC + "w_c_body_2/art_hidden_word",
         {"up_st_06_moji_05", "up_st_06_moji_03", "up_st_06_moji_06"},
         {}},
        {"the lanterns",
         WinC + "w_c_table/art_lanterns",
         {"up_st_10_light_2", "up_st_10_light_4", "up_st_10_light_1", "up_st_10_light_3"},
         {"从左到右"}},
        {"the shells",
         WinC + "w_c_in_sea_2/art_five_shells",
         {"clue_shell_flipped", "clue_shell", "clue_shell_flipped", "clue_shell_flipped", "clue_shell"},
         {}},
        {"the palm's symbols",
         WinB + "w_b_palm_1/art_palm_symbols",
         {"up_st_07_btn_03", "up_st_07_btn_01", "up_st_07_btn_05", "up_st_07_btn_02"},
         {"1", "2", "3", "4"}},
        {"the TV's fruits", WinE + "w_e_tv_stand/art_tv_fruits", fruits, {}},
        {"the TV's fruits, opened stand", WinE + "w_e_tv_stand_open/art_tv_fruits", fruits, {}},
        {"the turtle's flippers", WinE + "w_e_tv_stand/turtle", {"panel_turtle"}, {"上、下、中"}},
        {"the receipt's weather",
         WinE + "w_e_table_receipts_open/art_weather_receipt",
         {"up_st_11_btn_a_01", "up_st_11_btn_a_03", "up_st_11_btn_a_02", "up_st_11_btn_a_01", "up_st_11_btn_a_04",
          "up_st_11_btn_a_06", "up_st_11_btn_a_05", "up_st_11_btn_a_02"},
         {"1", "8"}},
        {"the spotlit boat",
         WinF + "w_f_wall_object_spotlight/art_boat",
         {"up_st_13_btn_b", "up_st_13_btn_o", "up_st_13_btn_a", "up_st_13_btn_t"},
         {}},
        {"safe marks 1-2 on the blind",
         WinG + "w_g_window_blind_2/art_blind_marks",
         {"mark_st_14_04", "mark_st_14_01"},
         {"1", "2"}},
        {"safe marks 1-2 on the wall's blind", "Screen/Content/G/blind_obj", {"mark_st_14_04", "mark_st_14_01"}, {}},
        {"safe mark 3 in the light", "Screen/Content/F/f_lightup_obj", {"mark_st_14_06"}, {"3"}},
        {"safe marks 4-5 in the bath",
         WinG + "w_g_bathtub_2/art_bath_marks",
         {"mark_st_14_00", "mark_st_14_03"},
         {"4", "5"}},
        {"the plate's holes", CloseUps + "item_iron_plate2", {"up_item_iron_plate2"}, {}},
        {"the reheater's TIMER button", WinG + "w_g_reheater_input_box/input3", {}, {"TIMER"}},
        {"the reheater's POWER button", WinG + "w_g_reheater_input_box/input1", {}, {"POWER"}},
        {"the reheater's START button", WinG + "w_g_reheater_input_box/input4", {}, {"START"}},
        {"the reheater's TEMP button", WinG + "w_g_reheater_input_box/input2", {}, {"TEMP"}},
        {"the reheater memo",
         CloseUps + "item_reheater_memo",
         {"up_item_reheater_memo"},
         {"1 TIMER → 2 POWER → 3 START → 4 TEMP"}},
    };
    testing_support::TestEngine eng{"clue-scene"};
    engine::SpriteStore& store = engine::install_sprites(*eng);
    for (const Clue& c : clues) {
        const json* node = find(c.path);
        ASSERT_TRUE(node) << c.what << ": nothing at " << c.path;
        std::vector<std::string> sprites;
        std::string texts;
        collect(*node, sprites, texts);
        // A placeholder panel shows its caption.
        for (const std::string& s : sprites)
            if (auto sprite = store.get(s); sprite && sprite->placeholder()) texts += sprite->caption;
        if (c.what == "the plate's holes") {
            EXPECT_EQ(std::vector<std::string>(sprites.begin() + 1, sprites.end()), digitKeys("1952")) << c.what;
        } else {
            EXPECT_EQ(sprites, c.sprites) << c.what;
        }
        for (const std::string& t : c.texts) EXPECT_NE(texts.find(t), std::string::npos) << c.what << ": " << t;
        for (const std::string& s : sprites)
            if (s.rfind("panel_", 0) != 0 && s.rfind("up_item_", 0) != 0) {
                auto sprite = store.get(s);
                ASSERT_TRUE(sprite) << c.what << ": " << s;
                EXPECT_FALSE(sprite->placeholder()) << c.what << ": " << s << " is a bare labelled panel";
            }
    }
}

// Clues read by counting: the letter's stars, the drawer's dots and the
// parasol's numbered panels.
TEST_F(ClueScene, CountedCluesHoldTheRightCounts) {
    const json* letter = find(CloseUps + "item_letter");
    ASSERT_TRUE(letter);
    // One number for each column, left to right by name: the prefix "column1_star" must match two
    // children of the letter, "column2_star" three.
    const size_t stars[] = {2, 3, 1, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(childrenStartingWith(*letter, "column" + std::to_string(i + 1) + "_star"), stars[i]) << i;

    const json* drawer = find(WinB + "w_b_desk_open/art_drawer_dots");
    ASSERT_TRUE(drawer);
    // The third column must have no dot, so its zero is part of the clue.
    const size_t dots[] = {3, 1, 0, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(childrenStartingWith(*drawer, "column" + std::to_string(i + 1) + "_dot"), dots[i]) << i;

    // Panel n is the n-th colour of the sunglasses case: blue, red, yellow,
    // violet; each carries n dots.
    const char* colours[] = {"up_st_06_color_5", "up_st_06_color_1", "up_st_06_color_3", "up_st_06_color_7"};
    // The same clue appears in the close-up and on the wall, and both must agree, or the player
    // would read two different orders.
    for (const std::string& where :
         {WinA + "w_a_parasol_base/art_parasol_canopy", std::string("Screen/Content/A/art_parasol_panels")}) {
        const json* canopy = find(where);
        ASSERT_TRUE(canopy) << where;
        for (int n = 1; n <= 4; ++n) {
            const json* panel = find(where + "/panel" + std::to_string(n));
            ASSERT_TRUE(panel) << where << " panel " << n;
            EXPECT_EQ(field(*panel, "Image", "sprite"), colours[n - 1]) << where << " panel " << n;
            // The dots are siblings of the panels, not their children, so they are counted below
            // the canopy: for n = 3 it must hold three names starting with "panel3_dot".
            EXPECT_EQ(childrenStartingWith(*canopy, "panel" + std::to_string(n) + "_dot"), static_cast<size_t>(n));
        }
    }
}

// Turned clues: the restaurant's plates are tilted as the fins must be set
// (90, 45 and 135 degrees clockwise), drawn with the fins' own picture.
TEST_F(ClueScene, TheFishPlatesAreTiltedLikeTheFinsMustBe) {
    // Negative values turn clockwise, so -90 is a quarter turn to the right. Entry i belongs to
    // plate i + 1 and to the fin display with the same number.
    const float tilt[] = {-90, -45, -135};
    for (int i = 0; i < 3; ++i) {
        const json* plate = find(WinD + "w_d_store/art_fish_plates/plate" + std::to_string(i + 1));
        ASSERT_TRUE(plate) << i;
        EXPECT_EQ(field(*plate, "Image", "sprite"), "fish_fin");
        // A plate without a stored rotation reads as 0 and fails, since none of the three expected
        // angles is 0.
        EXPECT_FLOAT_EQ((*plate)["rect"].value("rotation", 0.f), tilt[i]) << i;
        const json* fin = find(WinD + "w_d_fish_object_input_box/input_disp" + std::to_string(i + 1));
        ASSERT_TRUE(fin) << i;
        EXPECT_EQ(field(*fin, "Image", "sprite"), "fish_fin") << "the fins turn a picture whose turn shows";
    }
}

}  // namespace

namespace {

// The locks whose state is a turn or a shift show it on a picture: the
// shell switches flip an asymmetric shell, the wood box's drums carry their
// marks row by row.
TEST_F(ClueScene, TurnedAndShiftedLockPartsArePicturesWhoseStateShows) {
    // The five switches match the five pictures of the shells clue. Each starts as clue_shell, the
    // picture which that clue mixes with clue_shell_flipped, so a flipped switch can be compared
    // with it.
    for (int i = 1; i <= 5; ++i) {
        const json* button = find(WinD + "w_d_shell_input_box/input" + std::to_string(i));
        ASSERT_TRUE(button) << i;
        EXPECT_EQ(field(*button, "Image", "sprite"), "clue_shell") << i;
    }
    for (int i = 1; i <= 4; ++i) {
        // The drums lie below a "mask" node, which is part of the path; moving them out of it in
        // the scene would make this lookup fail.
        const json* drum = find(WinB + "w_b_wood_box_input_box/mask/input_disp" + std::to_string(i));
        ASSERT_TRUE(drum) << i;
        EXPECT_EQ(field(*drum, "Image", "sprite"), "wood_drum") << i;
    }
}

}  // namespace
