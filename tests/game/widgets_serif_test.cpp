/*
 * Writes a small application folder, loads its scene and checks how Serif turns a named section of
 * the CSV script into queued lines. The script has the scene's name and Serif is not given a path,
 * so the scene is loaded before the component is created. Make then fills dialogueLines,
 * nowposLines and endrowPos, which the tests compare.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"
#include "game/ui/serif.h"
#include "tests/support/test_engine.h"

namespace {

// Binary mode keeps line ends and UTF-8 bytes as given, and the temporary stream is closed at the
// end of the statement, so the file is complete on return.
void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// An application folder with one empty scene, "Talk", and its dialogue
// script.
class SerifTest : public ::testing::Test {
protected:
    void SetUp() override {
        write(app.path() / "scenes/build.json", R"({"scenes":["Talk"]})");
        write(app.path() / "scenes/Talk.json", R"({ "objects": [] })");
        // Rows count from the header as 0: "opening" is 1, its end mark 4, "second" 5, the
        // clearance row 6. Row 3 leaves color and size empty, so it has to take red and 20 from
        // the styled row above.
        write(app.path() / "resources/CSV/Talk.csv",
              "cmd,a,b,c,d,e,text,color,f,size\n"
              "opening,,,,,,Hello,red,,20\n"
              "wait1\n"
              ",,,,,,How are you,,,\n"
              "終了\n"
              "second,,,,,,\"A, quoted line\",blue,,\n"
              "ステージクリア\n"
              "after,,,,,,never,,,\n");
        engine::EngineOptions options;
        options.paths.app_dir = app.path();
        options.paths.data_root = data.path();
        engine_ = std::make_unique<engine::Engine>(options);
        ASSERT_TRUE(engine_->scenes().load_scene("Talk"));
        engine_->step(1.0 / 60);
        serif = engine_->tree().create_node("Dialogue")->add_component<Serif>();
    }

    // The folders are declared before the engine, so the engine is destroyed first.
    testing_support::TempDir app{"serif-app"};
    testing_support::TempDir data{"serif-data"};
    std::unique_ptr<engine::Engine> engine_;
    Serif* serif = nullptr;
};

TEST_F(SerifTest, ASectionBecomesStyledLinesWithWaitsAsTheyAre) {
    int completions = 0;
    serif->MakeCompleteHandler.connect([&] { ++completions; });
    serif->Make("opening");
    std::deque<std::string> lines{"<size=20><color=red>Hello</color></size>", "wait1",
                                  "<size=20><color=red>How are you</color></size>"};
    EXPECT_EQ(serif->dialogueLines, lines);
    EXPECT_EQ(serif->nowposLines, (std::deque<int>{1, 2, 3}));  // ends before "終了"
    EXPECT_EQ(serif->endrowPos, 4);
    EXPECT_EQ(completions, 1);

    serif->Make("second");  // ends with the clearance row, which is queued plainly
    lines = {"<size=20><color=blue>A, quoted line</color></size>", "ステージクリア"};
    EXPECT_EQ(serif->dialogueLines, lines);
    // endrowPos is one past the last queued row: rows 1 to 3 gave 4, and rows 5 and 6, clearance
    // included, give 7.
    EXPECT_EQ(serif->endrowPos, 7);
}

TEST_F(SerifTest, AMissingSectionQueuesNothingAndSaysSo) {
    engine::LogCapture log;
    serif->Make("nowhere");
    EXPECT_TRUE(serif->dialogueLines.empty());
    EXPECT_TRUE(log.contains("CSVにnowhereが見つかりません"));
}

}  // namespace
