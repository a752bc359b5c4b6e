/*
 * Tests the manager that opens zip archives from an application folder and reads members out of
 * them by name. The fixture packs a small archive afresh for each test, and each test builds its
 * own manager on that folder. An archive must be open before it is read; a failed open or read is
 * logged and reported through the return value. Asynchronous opens are queued and finished by
 * pre_update, which the tests call by hand and which the last test leaves to the engine's frame
 * loop.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/archive_manager.h"
#include "engine/io/file_system.h"
#include "tests/support/test_engine.h"

namespace fs = std::filesystem;
using engine::ArchiveManager;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// An application folder holding one small archive, "fixture.zip", packed the
// same way the build packs the real ones.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto src = app.path() / "src";
        put(src / "plain", "no extension");
        put(src / "HINT.txt", "hint text");
        put(src / "OBJECTDATA.csv", "name,stat\n\"a\",1\n");
        put(src / "conf.json", R"({"k":1})");
        // "both" and "both.txt" share a stem, and so do the two "order" files, to pin down which
        // member wins when a name without a suffix fits more than one.
        put(src / "both", "exact name wins");
        put(src / "both.txt", "suffixed");
        put(src / "order.csv", "csv");
        put(src / "order.json", "json");
        // The length is given because the text starts with a zero byte and would otherwise be
        // empty.
        put(src / "sub" / "clip.bin", std::string("\0\1\2\xff", 4));
        // Running tar from inside src keeps the member names relative, such as "sub/clip.bin". The
        // zip itself is written outside src so that it is not packed into itself. The quotes allow
        // for spaces in the temporary path.
        std::string command = "cmake -E chdir \"" + src.string() + "\" cmake -E tar cf \"" +
                              (app.path() / "fixture.zip").string() + "\" --format=zip .";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    static void put(const fs::path& path, const std::string& text) {
        // A failed ASSERT here returns from this helper only, so the setup goes on, but the test
        // is still marked as failed.
        ASSERT_TRUE(engine::files::write_text(path, text));
    }

    testing_support::TempDir app{"archives"};
};

}  // namespace

TEST_F(ArchiveTest, OpenSynchronouslyAndReadTextByName) {
    ArchiveManager archives(app.path());
    ASSERT_TRUE(archives.open("fixture"));
    EXPECT_TRUE(archives.is_open("fixture"));
    EXPECT_TRUE(archives.open("fixture")) << "opening again is harmless";

    struct Case {
        const char* asset;
        const char* text;
    };
    // An exact member name is tried first, so "both" is not read from "both.txt". After that
    // suffixes are added: "HINT" finds "HINT.txt", and "order" takes the csv before the json.
    for (auto [asset, text] : {Case{"plain", "no extension"}, Case{"HINT", "hint text"},
                               Case{"OBJECTDATA", "name,stat\n\"a\",1\n"}, Case{"conf", R"({"k":1})"},
                               Case{"both", "exact name wins"}, Case{"order", "csv"},
                               Case{"HINT.txt", "hint text"}}) {
        SCOPED_TRACE(asset);
        EXPECT_EQ(archives.read_text("fixture", asset), text);
    }
}

TEST_F(ArchiveTest, ReadBytesTakesTheExactMemberAndListShowsEveryFile) {
    ArchiveManager archives(app.path());
    ASSERT_TRUE(archives.open("fixture"));
    EXPECT_EQ(archives.read_bytes("fixture", "sub/clip.bin"), (std::vector<uint8_t>{0, 1, 2, 255}));

    LogCapture log;
    EXPECT_EQ(archives.read_bytes("fixture", "HINT"), std::nullopt) << "no suffix guessing for bytes";
    EXPECT_TRUE(log.contains(LogLevel::Error, "HINT"));

    // The names come back sorted by byte value, so capitals stand before small letters. Folders
    // have no entry of their own: "sub" shows only as part of its file's path.
    EXPECT_EQ(archives.list("fixture"),
              (std::vector<std::string>{"HINT.txt", "OBJECTDATA.csv", "both", "both.txt", "conf.json", "order.csv",
                                        "order.json", "plain", "sub/clip.bin"}));
}

TEST_F(ArchiveTest, MissingMembersAndClosedArchivesAreLoggedNotFatal) {
    ArchiveManager archives(app.path());
    LogCapture log;
    EXPECT_EQ(archives.read_text("fixture", "HINT"), std::nullopt) << "not opened yet";
    EXPECT_TRUE(log.contains(LogLevel::Error, "archive not open: fixture"));

    ASSERT_TRUE(archives.open("fixture"));
    // Cleared so that the next check cannot be met by the message logged before the archive was
    // open.
    log.clear();
    EXPECT_EQ(archives.read_text("fixture", "NOSUCH"), std::nullopt);
    EXPECT_TRUE(log.contains(LogLevel::Error, "NOSUCH"));
    EXPECT_EQ(archives.read_text("fixture", "sub"), std::nullopt) << "a folder is not a text asset";
    // A name that climbs out of the archive with ".." finds nothing, although "HINT" itself would
    // be found.
    EXPECT_EQ(archives.read_text("fixture", "../fixture/HINT"), std::nullopt);

    archives.close("fixture");
    EXPECT_FALSE(archives.is_open("fixture"));
    log.clear();
    EXPECT_EQ(archives.read_text("fixture", "HINT"), std::nullopt);
    EXPECT_TRUE(log.contains(LogLevel::Error, "archive not open"));
    ASSERT_TRUE(archives.open("fixture")) << "a closed archive opens again";
    EXPECT_EQ(archives.read_text("fixture", "HINT"), "hint text");
}

TEST_F(ArchiveTest, MissingOrBadArchiveFailsToOpen) {
    ArchiveManager archives(app.path());
    engine::files::write_text(app.path() / "broken.zip", "this is not a zip archive");
    // In turn: no such file, a file that is not a zip, a name that leaves the folder, and an empty
    // name.
    for (const char* name : {"nosuch", "broken", "../archives", ""}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(archives.open(name));
        EXPECT_FALSE(archives.is_open(name));
        // Exactly one error for each name. The capture is created anew in each round, so errors
        // from the round before are not counted.
        EXPECT_EQ(log.count_at_least(LogLevel::Error), 1u);
    }
}

TEST_F(ArchiveTest, AsyncOpenCompletesOnTheNextFrameOnly) {
    ArchiveManager archives(app.path());
    std::vector<std::pair<std::string, bool>> done;
    archives.open_async("fixture", [&](bool ok) {
        done.emplace_back("fixture", ok);
        // Asked from inside a completion: waits for the frame after.
        archives.open_async("nosuch", [&](bool ok2) { done.emplace_back("nosuch", ok2); });
    });
    EXPECT_TRUE(done.empty()) << "never completes inside the call";
    EXPECT_FALSE(archives.is_open("fixture"));

    // The first call finishes the one request queued so far. The request its callback makes joins
    // the queue for the next call, so the list has one entry here, two after the second call, and
    // still two after the third.
    archives.pre_update();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0], std::make_pair(std::string("fixture"), true));
    EXPECT_TRUE(archives.is_open("fixture"));
    EXPECT_EQ(archives.read_text("fixture", "HINT"), "hint text");

    LogCapture log;
    archives.pre_update();
    ASSERT_EQ(done.size(), 2u);
    // A failed open still completes, with false, so the caller hears about it in the same way as
    // about a success.
    EXPECT_EQ(done[1], std::make_pair(std::string("nosuch"), false));
    EXPECT_TRUE(log.contains(LogLevel::Error, "nosuch.zip"));

    archives.pre_update();
    EXPECT_EQ(done.size(), 2u) << "each completion runs once";
}

TEST_F(ArchiveTest, AThrowingCompletionIsContained) {
    ArchiveManager archives(app.path());
    bool second = false;
    // Both requests name the same archive and finish in the same pre_update. The first callback's
    // exception is logged and must not keep the second from running, and that one is still told
    // true.
    archives.open_async("fixture", [](bool) { throw std::runtime_error("boom"); });
    archives.open_async("fixture", [&](bool ok) { second = ok; });
    LogCapture log;
    archives.pre_update();
    EXPECT_TRUE(second);
    EXPECT_TRUE(log.contains(LogLevel::Exception, "boom"));
}

TEST_F(ArchiveTest, ManagersSharingAnArchiveCloseIndependently) {
    ArchiveManager first(app.path());
    {
        ArchiveManager second(app.path());
        ASSERT_TRUE(first.open("fixture"));
        ASSERT_TRUE(second.open("fixture"));
        // The second manager lets go twice over, by this close and then by its destructor at the
        // end of the block. Neither may take the archive away from the first, which reads from it
        // after each.
        second.close("fixture");
        EXPECT_EQ(first.read_text("fixture", "HINT"), "hint text");
    }
    EXPECT_EQ(first.read_text("fixture", "plain"), "no extension") << "the other manager is gone, not the mount";
}

TEST_F(ArchiveTest, ManagersOneAfterAnother) {
    // Each round's manager is destroyed without an explicit close, and the next one must be able
    // to open and read the same archive again.
    for (int i = 0; i < 3; ++i) {
        ArchiveManager archives(app.path());
        ASSERT_TRUE(archives.open("fixture"));
        EXPECT_EQ(archives.read_text("fixture", "conf"), R"({"k":1})");
    }
}

TEST(ArchiveEngine, TheFrameLoopCompletesAsyncOpensOfTheBuiltArchives) {
    testing_support::TestEngine engine(std::string("archive-engine"));
    int completions = 0;
    bool opened = false;
    engine->archives().open_async("myresources", [&](bool ok) {
        ++completions;
        opened = ok;
    });
    EXPECT_EQ(completions, 0);
    // One engine frame runs the manager's update by itself. Counting the completions shows that
    // the callback ran once, not merely that it ran.
    engine.frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(engine->archives().is_open("myresources"));
}
