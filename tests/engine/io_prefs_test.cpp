/*
 * Checks PreferenceStore, which keeps typed values in memory and writes them to a JSON file on
 * save(). A restart is played by building a second store on the same path, since what it can know
 * comes from disk. Saving also keeps a ".bak" copy, which is read when the main file turns out to
 * be damaged. Many tests write one of these files by hand, or remove it, and then compare the
 * values and the log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/io/file_system.h"
#include "engine/io/preference_store.h"
#include "tests/support/test_engine.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    testing_support::TempDir dir{"prefs"};
    // Built from dir, so it must be declared after it. The file itself does not exist until a test
    // writes it.
    fs::path file = dir.path() / "preferences.json";
};

}  // namespace

TEST_F(PrefsTest, ValuesSurviveARestart) {
    {
        LogCapture log;
        PreferenceStore prefs(file);
        EXPECT_EQ(log.count_at_least(LogLevel::Warning), 0u) << "no file yet is a normal first start";
        prefs.set_string("CREATETABLE", "YES");
        // An empty text is a stored value: has_key stays true and the default is not used for it.
        prefs.set_string("empty", "");
        prefs.set_string("jp", "アセット");
        prefs.set_int("ADS_KIDOU", 9);
        prefs.set_int("min", std::numeric_limits<int>::min());
        prefs.set_float("volume", 0.35f);
        ASSERT_TRUE(prefs.save());
    }
    PreferenceStore again(file);
    EXPECT_EQ(again.get_string("CREATETABLE", "NO"), "YES");
    EXPECT_EQ(again.get_string("empty", "default"), "");
    EXPECT_TRUE(again.has_key("empty"));
    EXPECT_EQ(again.get_string("jp"), "アセット");
    EXPECT_EQ(again.get_int("ADS_KIDOU"), 9);
    EXPECT_EQ(again.get_int("min"), std::numeric_limits<int>::min());
    // The comparison is exact although 0.35 has no exact binary form, so the file must carry
    // enough digits to give back the same float.
    EXPECT_EQ(again.get_float("volume"), 0.35f);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(PrefsTest, NonFiniteFloatsAreWrittenAsTextAndReadBack) {
    const float inf = std::numeric_limits<float>::infinity();
    {
        PreferenceStore prefs(file);
        prefs.set_float("nan", std::numeric_limits<float>::quiet_NaN());
        prefs.set_float("inf", inf);
        prefs.set_float("-inf", -inf);
        ASSERT_TRUE(prefs.save());
    }
    // JSON has no literal for infinity or NaN, so the file must hold a quoted word instead.
    EXPECT_NE(engine::files::read_text(file)->find("\"Infinity\""), std::string::npos);
    LogCapture log;
    PreferenceStore again(file);
    // The default is 0, so a NaN here can come from nowhere but the file.
    EXPECT_TRUE(std::isnan(again.get_float("nan", 0)));
    EXPECT_EQ(again.get_float("inf", 0), inf);
    EXPECT_EQ(again.get_float("-inf", 0), -inf);
    EXPECT_EQ(log.count_at_least(LogLevel::Warning), 0u);
    // A text that names no number is still no float.
    EXPECT_EQ(again.get_string("inf", "none"), "none");
}

TEST_F(PrefsTest, AFloatEntryBeyondTheFloatRangeIsDropped) {
    // 1e39 is a valid JSON number but lies above the largest float, about 3.4e38. It is dropped
    // and not turned into infinity, and the entry beside it still loads.
    ASSERT_TRUE(engine::files::write_text(
        file, R"({"big": {"type": "float", "value": 1e39}, "ok": {"type": "float", "value": 2.5}})"));
    LogCapture log;
    PreferenceStore prefs(file);
    EXPECT_FALSE(prefs.has_key("big"));
    EXPECT_EQ(prefs.get_float("ok", 0), 2.5f);
    EXPECT_TRUE(log.contains(LogLevel::Error, "bad entry \"big\" dropped"));
}

TEST_F(PrefsTest, ReadingAnotherTypeOrAMissingKeyGivesTheDefault) {
    PreferenceStore prefs(file);
    prefs.set_int("i", 7);
    prefs.set_float("f", 1.5f);
    prefs.set_string("s", "12");

    EXPECT_EQ(prefs.get_string("i", "dflt"), "dflt");
    // There is no conversion even between numbers: the int 7 does not read as 7.0, and below the
    // float 1.5 does not read as 1.
    EXPECT_EQ(prefs.get_float("i", -1.f), -1.f);
    EXPECT_EQ(prefs.get_int("f", -1), -1);
    EXPECT_EQ(prefs.get_string("f", "dflt"), "dflt");
    EXPECT_EQ(prefs.get_int("s", -1), -1) << "a numeric text is still a text";
    EXPECT_EQ(prefs.get_int("missing", 9), 9);
    EXPECT_EQ(prefs.get_string("missing"), "");

    prefs.set_string("i", "now text");
    EXPECT_EQ(prefs.get_int("i", -1), -1) << "a set replaces the type too";
    EXPECT_EQ(prefs.get_string("i"), "now text");
}

TEST_F(PrefsTest, DeletesAndUnsavedChanges) {
    {
        PreferenceStore prefs(file);
        prefs.set_string("CREATETABLE", "YES");
        prefs.set_string("MUTESETTING", "OFF");
        ASSERT_TRUE(prefs.save());

        prefs.delete_key("CREATETABLE");
        EXPECT_FALSE(prefs.has_key("CREATETABLE"));
        prefs.set_int("unsaved", 1);
        // Reads the file again over the state in memory, so the deletion and the new key above are
        // both undone.
        prefs.reload();
        EXPECT_TRUE(prefs.has_key("CREATETABLE")) << "reload drops what was not saved";
        EXPECT_FALSE(prefs.has_key("unsaved"));

        // Repeated because the reload brought the key back; this time the save makes the deletion
        // last.
        prefs.delete_key("CREATETABLE");
        prefs.delete_key("never-there");
        ASSERT_TRUE(prefs.save());
    }
    {
        PreferenceStore prefs(file);
        EXPECT_FALSE(prefs.has_key("CREATETABLE"));
        EXPECT_EQ(prefs.get_string("MUTESETTING"), "OFF");
        prefs.delete_all();
        ASSERT_TRUE(prefs.save());
    }
    EXPECT_FALSE(PreferenceStore(file).has_key("MUTESETTING"));
}

TEST_F(PrefsTest, ADamagedFileIsMovedAsideAndTheLastGoodCopyRead) {
    // The cases include JSON cut off inside a string, valid JSON that is an array and not an
    // object, and bytes that are not UTF-8.
    for (const char* damaged : {"{\"CREATETABLE\": {\"type\": \"str", "[1, 2, 3]", "", "\xff\xfe garbage"}) {
        SCOPED_TRACE(damaged);
        // Each case has its own folder, because the ".damaged" files of one would change the names
        // given in the next.
        testing_support::TempDir local{"prefs-damaged"};
        fs::path main = local.path() / "preferences.json";
        {
            PreferenceStore prefs(main);
            prefs.set_string("CREATETABLE", "YES");
            // One save is enough to leave a good copy beside the file; the recovery below reads
            // that copy.
            ASSERT_TRUE(prefs.save());
        }
        ASSERT_TRUE(engine::files::write_text(main, damaged));
        LogCapture log;
        PreferenceStore prefs(main);
        EXPECT_TRUE(log.contains(LogLevel::Error, "preferences file is damaged"));
        EXPECT_TRUE(log.contains(LogLevel::Warning, "last good copy"));
        EXPECT_EQ(prefs.get_string("CREATETABLE"), "YES");
        EXPECT_EQ(engine::files::read_text(main.string() + ".damaged"), damaged) << "kept beside, not overwritten";

        // The next save writes the file afresh, even with nothing changed.
        ASSERT_TRUE(prefs.save());
        EXPECT_EQ(PreferenceStore(main).get_string("CREATETABLE"), "YES");
        // A second damage keeps the first one's file too.
        ASSERT_TRUE(engine::files::write_text(main, damaged));
        PreferenceStore again(main);
        // The name ".damaged" is already taken by the first file, so the second gets a number.
        EXPECT_TRUE(fs::exists(main.string() + ".damaged-2"));
        EXPECT_EQ(again.get_string("CREATETABLE"), "YES");
    }
}

TEST_F(PrefsTest, WithoutAGoodCopyADamagedFileStartsEmpty) {
    {
        PreferenceStore prefs(file);
        prefs.set_string("CREATETABLE", "YES");
        ASSERT_TRUE(prefs.save());
    }
    ASSERT_TRUE(engine::files::write_text(file, "garbage"));
    // Spoils the copy as well, so no source is left. Both files are moved aside and the store
    // starts without keys.
    ASSERT_TRUE(engine::files::write_text(file.string() + ".bak", "garbage too"));
    LogCapture log;
    PreferenceStore prefs(file);
    EXPECT_FALSE(prefs.has_key("CREATETABLE"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "damaged too"));
    EXPECT_EQ(engine::files::read_text(file.string() + ".bak.damaged"), "garbage too");

    // A lost file is a fresh start: the copy does not stand in for it.
    fs::remove(file);
    {
        PreferenceStore fresh(file);
        fresh.set_string("MUTESETTING", "OFF");
        ASSERT_TRUE(fresh.save());
    }
    // The save above left a good copy with this key, so finding the key again would mean that the
    // copy was read for a file that is merely missing.
    fs::remove(file);
    EXPECT_FALSE(PreferenceStore(file).has_key("MUTESETTING"));
}

TEST_F(PrefsTest, OnlyAChangeIsWritten) {
    PreferenceStore prefs(file);
    prefs.set_string("CREATETABLE", "YES");
    ASSERT_TRUE(prefs.save());
    // With the file gone behind the store's back, a write shows itself by making it again.
    fs::remove(file);
    // Setting the value a key already has is no change, and neither is deleting a key that is not
    // there. save() then returns true without writing.
    prefs.set_string("CREATETABLE", "YES");
    prefs.delete_key("never-there");
    ASSERT_TRUE(prefs.save());
    EXPECT_FALSE(fs::exists(file)) << "nothing changed, nothing written";
    prefs.set_string("CREATETABLE", "NO");
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(PreferenceStore(file).get_string("CREATETABLE"), "NO");
}

TEST_F(PrefsTest, BadEntriesAreDroppedAndTheRestKept) {
    // "too-big" holds 99999999999, past the int maximum of 2147483647. "bare" lacks the type and
    // value pair. "f" is good: a whole number is accepted for a float.
    ASSERT_TRUE(engine::files::write_text(file, R"({
        "good": {"type": "int", "value": 3},
        "wrong-type": {"type": "int", "value": "three"},
        "unknown": {"type": "bool", "value": true},
        "too-big": {"type": "int", "value": 99999999999},
        "bare": 5,
        "f": {"type": "float", "value": 2},
        "s": {"type": "string", "value": "ok"}
    })"));
    LogCapture log;
    PreferenceStore prefs(file);
    EXPECT_EQ(prefs.get_int("good"), 3);
    EXPECT_EQ(prefs.get_float("f"), 2.f);
    EXPECT_EQ(prefs.get_string("s"), "ok");
    for (const char* key : {"wrong-type", "unknown", "too-big", "bare"}) {
        EXPECT_FALSE(prefs.has_key(key)) << key;
        EXPECT_TRUE(log.contains(LogLevel::Error, key)) << key;
    }
}

TEST_F(PrefsTest, SaveFailureIsReportedAndTextThatIsNotUtf8DoesNotBreakIt) {
    auto blocker = dir.path() / "not-a-folder";
    ASSERT_TRUE(engine::files::write_text(blocker, "x"));
    {
        // The parent of this path is a plain file, so the folder for the preferences cannot be
        // made.
        PreferenceStore prefs(blocker / "preferences.json");
        prefs.set_int("a", 1);
        LogCapture log;
        EXPECT_FALSE(prefs.save());
        EXPECT_TRUE(log.contains(LogLevel::Error, "cannot save preferences"));
        EXPECT_TRUE(prefs.changed()) << "a failed save is tried again";
    }
    {
        // The copy cannot be written: the save fails too.
        fs::create_directories(file.string() + ".bak.tmp");
        // A folder now stands where the copy's temporary file would go, which blocks that write
        // but not the one of the main file.
        PreferenceStore prefs(file);
        prefs.set_int("a", 1);
        EXPECT_FALSE(prefs.save());
        fs::remove(file.string() + ".bak.tmp");
        // No value was set in between: the failed save left the change pending, so this one writes
        // it.
        EXPECT_TRUE(prefs.save());
        // The copy is a complete preferences file, so a store can open it directly.
        EXPECT_EQ(PreferenceStore(file.string() + ".bak").get_int("a"), 1);
    }
    PreferenceStore prefs(file);
    // Two bytes that are not valid UTF-8, which JSON text must be. The test asks that the save
    // succeeds and the other key survives, and leaves open what becomes of this text.
    prefs.set_string("bytes", "ok\xff\xfe");
    prefs.set_int("other", 4);
    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(PreferenceStore(file).get_int("other"), 4);
}
