// The room's seeding texts and hint texts against what the code expects of
// them, read from the packaged archive as the game reads them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/io/archive_manager.h"
#include "game/data/csv_reader.h"
#include "game/data/http_csv_loader.h"
#include "game/data/query_manager.h"
#include "tests/support/test_engine.h"

namespace {

// The order here is not that of the text, whose fields are name_jp, name, stat, section_data,
// action_data and trigger_data: key is field 1, seed 2, wall 3 and verb 4.
struct Row {
    const char* key;
    const char* wall;
    const char* verb;
    const char* seed;
};

// Every object key of the room with its wall, tap verb and the seeded state
// the behaviours depend on.
const std::vector<Row> room = {
    {"a_window_input_box", "A", "Win", "NOT_OPEN"},
    {"a_window", "A", "SwitchScreen", "OPEN"},
    {"a_parasol_base", "A", "Win", "NOT_OPEN"},
    {"a_parasol_box_inputbox", "A", "Win", "NOT_OPEN"},
    {"a_reclining_chair", "A", "Win", "NOT_OPEN"},
    {"a_airplane_toys_input_box", "A", "Win", "NOT_OPEN"},
    {"a_table", "A", "Win", "NOT_OPEN"},
    {"item_cork", "A", "Get", "NOT_AVAILABLE"},
    {"item_cloth", "A", "Get", "NOT_AVAILABLE"},
    {"item_scale_parts_1", "A", "Get", "NOT_AVAILABLE"},
    {"item_green_key", "A", "Get", "NOT_AVAILABLE"},
    {"b_sea", "B", "Win", "NOT_OPEN"},
    {"b_table", "B", "Win", "NOT_OPEN"},
    {"b_desk", "B", "Win", "NOT_OPEN"},
    {"b_desk_input_box", "B", "Win", "NOT_OPEN"},
    {"b_wood_box_input_box", "B", "Win", "NOT_OPEN"},
    {"b_floor", "B", "Win", "dirty"},
    {"b_island", "B", "Win", "palm_0"},
    {"item_bottle", "B", "Get", "NOT_AVAILABLE"},
    {"item_letter", "B", "Get", "NOT_AVAILABLE"},
    {"item_goggles", "B", "Get", "NOT_AVAILABLE"},
    {"item_screwdriver", "B", "Get", "NOT_AVAILABLE"},
    {"item_wood_box", "B", "Get", "NOT_AVAILABLE"},
    {"item_scale_parts_2", "B", "Get", "NOT_AVAILABLE"},
    {"c_seat", "C", "Win", "lock"},
    {"c_body", "C", "Win", "NOT_OPEN"},
    {"c_case", "C", "Win", "NOT_OPEN"},
    {"c_case_input_box", "C", "Win", "NOT_OPEN"},
    {"c_bag", "C", "Win", "NOT_OPEN"},
    {"c_bag_input_box", "C", "Win", "NOT_OPEN"},
    {"c_note_pc_input_box", "C", "Win", "NOT_OPEN"},
    {"c_sun_grass_input_box", "C", "Win", "NOT_OPEN"},
    {"c_table", "C", "Win", "box1"},
    {"c_fish_born_input_box", "C", "Win", "NOT_OPEN"},
    {"c_sea", "C", "Win", "in_sea_1"},
    {"item_fish_bait", "C", "Get", "NOT_AVAILABLE"},
    {"item_note_pc", "C", "Get", "NOT_AVAILABLE"},
    {"item_telescope", "C", "Get", "NOT_AVAILABLE"},
    {"item_sungrass_case", "C", "Get", "NOT_AVAILABLE"},
    {"item_sungrass_open", "C", "Get", "NOT_AVAILABLE"},
    {"item_sungrass", "C", "Get", "NOT_AVAILABLE"},
    {"item_blue_key", "C", "Get", "NOT_AVAILABLE"},
    {"d_entrance", "D", "Win", "NOT_OPEN"},
    {"d_entrance_input_box", "D", "Win", "NOT_OPEN"},
    {"d_store", "D", "Win", "NOT_OPEN"},
    {"d_shell", "D", "Win", "NOT_OPEN"},
    {"d_shell_input_box", "D", "Win", "NOT_OPEN"},
    {"d_water_tank", "D", "Win", "feed_1"},
    {"d_fish_object", "D", "Win", "d_fish_object_1"},
    {"d_fish_object_input_box", "D", "Win", "NOT_OPEN"},
    {"d_fish_object_screw", "D", "Win", "attach"},
    {"item_red_key", "D", "Get", "NOT_AVAILABLE"},
    {"item_fishbone_parts", "D", "Get", "NOT_AVAILABLE"},
    {"e_tv_stand", "E", "Win", "lock"},
    {"e_table_receipts", "E", "Win", "NOT_OPEN"},
    {"e_table_receipts_input_box", "E", "Win", "NOT_OPEN"},
    {"e_wall_strage", "E", "Win", "NOT_OPEN"},
    {"e_wall_strage_input_box", "E", "Win", "NOT_OPEN"},
    {"e_wine_cellar", "E", "Win", "NOT_OPEN"},
    {"e_wine_cellar_input_box", "E", "Win", "NOT_OPEN"},
    {"e_keycase_input_box", "E", "Win", "NOT_OPEN"},
    {"item_blind_key", "E", "Get", "NOT_AVAILABLE"},
    {"item_iron_plate", "E", "Get", "NOT_AVAILABLE"},
    {"item_iron_plate2", "E", "Get", "NOT_AVAILABLE"},
    {"item_matna_key", "E", "Get", "NOT_AVAILABLE"},
    {"item_keycase", "E", "Get", "NOT_AVAILABLE"},
    {"item_airplane_key", "E", "Get", "NOT_AVAILABLE"},
    {"f_swich_input_box", "F", "Win", "NOT_OPEN"},
    {"f_wall_object", "F", "Win", "NOT_OPEN"},
    {"f_wall_switch_input_box", "F", "Win", "NOT_OPEN"},
    {"item_reheater_memo", "F", "Get", "NOT_AVAILABLE"},
    {"g_window", "G", "Win", "g_blind_1"},
    {"g_bathtub", "G", "Win", "g_bathtub_1"},
    {"g_reheater_input_box", "G", "Win", "NOT_OPEN"},
};

// Accepts ASCII digits only: no sign, no space, no empty text. The hint number passes through here
// before std::stoi, which would throw on text that does not start with a number.
bool is_integer(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Looks at lead bytes alone. Continuation bytes are 80..BF and never match, and kana start with
// E3, so a text in kana only gives false. The bytes are read as unsigned char because a plain char
// may be negative and would then never reach E4.
bool has_cjk(const std::string& utf8) {
    // U+4E00..U+9FFF are encoded with a lead byte of E4..E9.
    for (unsigned char c : utf8)
        if (c >= 0xE4 && c <= 0xE9) return true;
    return false;
}

// The lines after the header, split and cleaned as the loader does.
std::vector<std::vector<std::string>> seeding_rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    auto lines = HttpCsvLoader::SplitLines(text);
    // Starts behind the header. An empty text gives no lines, so the loop does not run.
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> fields;
        // Splitting comes before cleaning, so quotes are cut from the ends of each field, not of
        // the line.
        for (auto& f : HttpCsvLoader::SplitFields(lines[i])) fields.push_back(HttpCsvLoader::CleanField(f));
        // Short lines are kept here, where the loader would skip them, so the tests can fail on
        // their field count.
        rows.push_back(fields);
    }
    return rows;
}

class RoomContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works on texts
        // that were not read.
        ASSERT_TRUE(engine->archives().open("myresources"));
        // Each pair ties an asset name to the member it fills; the pointer lets the loop write
        // through its copy of the pair.
        for (auto [asset, text] : {std::pair{"OBJECTDATA", &objectdata}, std::pair{"PROGRESS", &progress},
                                   std::pair{"HINT", &hint}}) {
            auto read = engine->archives().read_text("myresources", asset);
            ASSERT_TRUE(read) << asset;
            *text = *read;
        }
    }

    testing_support::TestEngine engine{"content"};
    std::string objectdata, progress, hint;
};

}  // namespace

TEST_F(RoomContentTest, EveryObjectKeyHasExactlyOneRowWithItsRequiredSeed) {
    auto rows = seeding_rows(objectdata);
    std::map<std::string, std::vector<std::vector<std::string>>> by_key;
    for (auto& fields : rows) {
        // Stops the test before a short line is indexed up to field 5.
        ASSERT_EQ(fields.size(), 6u) << "every object line has six fields: " << fields[0];
        EXPECT_FALSE(fields[0].empty());
        EXPECT_EQ(fields[5], "") << fields[1];
        // Rows are gathered per key, so a duplicate shows up as a size of 2 instead of overwriting
        // the first.
        by_key[fields[1]].push_back(fields);
    }
    // Equal totals plus one row for each key in room leave no place for a row with an unlisted
    // key.
    EXPECT_EQ(rows.size(), room.size()) << "no row beyond the room's keys";
    for (const Row& r : room) {
        SCOPED_TRACE(r.key);
        // operator[] adds an empty list for a missing key, so the size is 0 and the test stops
        // before front() is called on it.
        ASSERT_EQ(by_key[r.key].size(), 1u);
        const auto& f = by_key[r.key].front();
        EXPECT_EQ(f[2], r.seed);
        EXPECT_EQ(f[3], r.wall);
        EXPECT_EQ(f[4], r.verb);
    }
    // Catches a milestone key that was renamed or mistyped on one side only.
    for (const auto& m : QueryManager::Milestones()) EXPECT_EQ(by_key[m.key].size(), 1u) << m.key;
}

TEST_F(RoomContentTest, StepsNameRealObjectsAndTheirHintsExist) {
    std::set<std::string> keys;
    for (auto& fields : seeding_rows(objectdata)) keys.insert(fields[1]);
    // The hints go through the full CSV reader, unlike the seeding texts, and its result keeps the
    // header. Hint n is therefore hints[n].
    auto hints = CSVReader::ParseCSV(hint);

    auto steps = seeding_rows(progress);
    // This count changes together with the PROGRESS text. It also makes sure used is not empty
    // when rbegin() is read below.
    ASSERT_EQ(steps.size(), 55u);
    std::set<int> used;
    for (auto& f : steps) {
        SCOPED_TRACE(f[0]);
        ASSERT_EQ(f.size(), 5u);
        EXPECT_TRUE(keys.count(f[0])) << "the hint search pairs a step with its object by name";
        EXPECT_FALSE(f[1].empty());
        for (int i : {2, 3, 4}) ASSERT_TRUE(is_integer(f[i])) << "field " << i << " = \"" << f[i] << "\"";
        EXPECT_EQ(f[2], "9") << "hint locked";
        EXPECT_EQ(f[3], "9") << "step open";
        int no = std::stoi(f[4]);
        used.insert(no);
        // This check and the next bound the index into hints: 0 is the header, and size() - 1 is
        // the last hint.
        ASSERT_GE(no, 1);
        ASSERT_LT(static_cast<size_t>(no), hints.size()) << "hint " << no << " has no row";
        ASSERT_EQ(hints[no].size(), 2u) << "hint " << no;
        // If the row of hint 4 were missing, hints[4] would hold "5" and fail here.
        EXPECT_EQ(hints[no][0], std::to_string(no)) << "rows are found by position: none may be missing";
        EXPECT_TRUE(has_cjk(hints[no][1])) << "hint " << no << " is shown in Chinese";
    }
    // Steps may share a number, but used holds each once. Its size equals its largest number only
    // when none is left out: 1, 2, 4 has size 3 but largest 4.
    EXPECT_EQ(used.size(), *used.rbegin()) << "hint numbers run 1..n without a gap";
    // Also rules out hints behind the last one used by a step.
    EXPECT_EQ(hints.size(), *used.rbegin() + 1u) << "the header is row 0";
    EXPECT_TRUE(has_cjk(hints[0][1]));
}
