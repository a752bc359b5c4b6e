/*
 * Checks a preference store that keeps typed values in memory and saves them twice: as a file with
 * a checksummed header, and as a Base64 copy of the same bytes in the engine's own preferences.
 * Each test works on a data folder that outlives the engine, so restart() can drop the loaded
 * values, start another engine there and show what really reached the disk. Loading takes the file
 * when it passes its checks and turns to the backup otherwise, which the tests recognise by
 * IsLoaded() being true. The crash tests rest on the backup being stored before the file.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/file_system.h"
#include "engine/io/preference_store.h"
#include "framework/prefs/crc32.h"
#include "framework/prefs/xplayer_prefs.h"
#include "framework/prefs/xplayer_prefs_app_listener.h"
#include "framework/utils/base64.h"
#include "tests/framework/framework_fixture.h"

namespace framework_tests {

using namespace com::tavrin::kelvos;
namespace fs = std::filesystem;

class XPlayerPrefsTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The base set-up has already made an engine on a folder of its own. It is destroyed
        // before its replacement starts, so two engines never live at once.
        engine_.reset();
        data_ = std::make_unique<testing_support::TempDir>("xprefs");
        engine_ = std::make_unique<testing_support::TestEngine>(data_->path());
    }
    void TearDown() override {
        // The base unloads the store and ends the engine first, so the folder is removed when no
        // engine works in it any more.
        FrameworkTest::TearDown();
        data_.reset();
    }

    // The end of this run and the start of the next on the same data folder.
    void restart() {
        // Without this the values still in memory would answer the next read and the disk would
        // not be tested.
        XPlayerPrefs::Unload();
        // Needed although the next line assigns: make_unique would otherwise build the new engine
        // while the old one is still alive.
        engine_.reset();
        engine_ = std::make_unique<testing_support::TestEngine>(data_->path());
    }

    // The weak form resolves links in the part of the path that exists and accepts a missing
    // remainder, so this also works before the first save.
    fs::path file() const { return fs::weakly_canonical(data_->path() / "files") / "xplayerprefs.sav"; }
    std::string file_bytes() const { return engine::files::read_text(file()).value_or(""); }
    void write_file(const std::string& bytes) const { ASSERT_TRUE(engine::files::write_text(file(), bytes)); }
    // The default tells a missing backup apart from one that is stored as empty text.
    std::string backup() { return eng().prefs().get_string("xplayerprefs.sav_bkdata", "<none>"); }

    // Reads the low byte first whatever the host's byte order: 10 01 00 00 in hexadecimal gives
    // 110, or 272. The cast to uint8_t keeps bytes from 80 upwards from being sign-extended into
    // the higher ones.
    static uint32_t le32(const std::string& bytes, size_t at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
        return v;
    }

    std::unique_ptr<testing_support::TempDir> data_;
};

TEST_F(XPlayerPrefsTest, TheFileIsTheHeaderThenTheCompactJsonAndItsBackupIsTheSameBytes) {
    XPlayerPrefs::SetInt("APPSTART_TIMES", 3);
    engine::LogCapture log;
    XPlayerPrefs::Save();
    EXPECT_TRUE(log.contains("XPlayerPref Data saved."));
    EXPECT_EQ(XPlayerPrefs::SaveFolder(), fs::weakly_canonical(data_->path() / "files"));

    // Empty pools are written too, and in a fixed order, so the comparison can be made byte for
    // byte.
    const std::string payload =
        R"({"strPool":{},"floatPool":{},"intPool":{"APPSTART_TIMES":{"Key":"APPSTART_TIMES","Value":3}},)"
        R"("boolPool":{},"vector2Pool":{},"vector3Pool":{},"IsLoaded":false})";
    std::string bytes = file_bytes();
    ASSERT_EQ(bytes.size(), 16 + payload.size());
    EXPECT_EQ(bytes.substr(0, 8), "SAVEDATA");
    // zlib serves as an independent reference for the store's own checksum. It covers the payload
    // alone; the header takes 16 bytes: the magic words at 0, the checksum at 8 and the length at
    // 12.
    EXPECT_EQ(le32(bytes, 8), crc32(0, reinterpret_cast<const Bytef*>(payload.data()), uInt(payload.size())));
    EXPECT_EQ(le32(bytes, 12), payload.size());
    EXPECT_EQ(bytes.substr(16), payload);
    EXPECT_EQ(backup(), Base64Encode(bytes));
}

// The second SetInt changes the value to 2 but leaves the key written as "Launch", and a lookup in
// any case still works after a reload.
TEST_F(XPlayerPrefsTest, KeysIgnoreCaseAndKeepTheirFirstSpelling) {
    XPlayerPrefs::SetInt("Launch", 1);
    XPlayerPrefs::SetInt("LAUNCH", 2);
    EXPECT_EQ(XPlayerPrefs::GetInt("launch"), 2);
    XPlayerPrefs::SetFloat("ratio", 0.1f);
    XPlayerPrefs::Save();
    std::string bytes = file_bytes();
    EXPECT_NE(bytes.find(R"("intPool":{"Launch":{"Key":"Launch","Value":2}})"), std::string::npos) << bytes;
    // The float is written as the short 0.1, not as the longer digits it would have once widened
    // to a double.
    EXPECT_NE(bytes.find(R"("floatPool":{"ratio":{"Key":"ratio","Value":0.1}})"), std::string::npos) << bytes;

    restart();
    EXPECT_EQ(XPlayerPrefs::GetInt("LaUnCh"), 2);
    EXPECT_FLOAT_EQ(XPlayerPrefs::GetFloat("RATIO"), 0.1f);
}

TEST_F(XPlayerPrefsTest, EachKindHasItsOwnPool) {
    XPlayerPrefs::SetInt("k", 5);
    XPlayerPrefs::SetString("K", "five");
    XPlayerPrefs::SetVector2("v", {1, 2});
    EXPECT_EQ(XPlayerPrefs::GetInt("k"), 5);
    EXPECT_EQ(XPlayerPrefs::GetString("k"), "five");
    // The int and the string stored under this key are invisible to the float pool, so the given
    // default comes back.
    EXPECT_EQ(XPlayerPrefs::GetFloat("k", -1), -1);
    EXPECT_EQ(XPlayerPrefs::GetVector2("v"), (engine::Vec2{1, 2}));
    EXPECT_EQ(XPlayerPrefs::GetVector3("v"), (engine::Vec3{}));
    XPlayerPrefs::SetVector3("v", {1, 2, 3});
    EXPECT_EQ(XPlayerPrefs::GetVector3("v"), (engine::Vec3{1, 2, 3}));

    // One call removes the key from the int pool and the string pool alike, ignoring case; the
    // vectors under "v" stay.
    XPlayerPrefs::DeleteKey("K");
    EXPECT_FALSE(XPlayerPrefs::HasKey("k"));
    EXPECT_EQ(XPlayerPrefs::GetString("k", "gone"), "gone");
    EXPECT_TRUE(XPlayerPrefs::HasKey("V"));
}

TEST_F(XPlayerPrefsTest, AFileIsWrittenOnlyWhenItsPayloadChanged) {
    XPlayerPrefs::SetInt("n", 1);
    XPlayerPrefs::Save();
    ASSERT_TRUE(fs::exists(file()));
    // Deleting the file makes a write visible: Save compares the payload with what it last saved
    // and does not notice that the file is gone.
    fs::remove(file());

    XPlayerPrefs::Save();  // nothing changed
    EXPECT_FALSE(fs::exists(file()));
    XPlayerPrefs::SetInt("N", 1);  // the same value: the same checksum
    XPlayerPrefs::Save();
    EXPECT_FALSE(fs::exists(file()));
    XPlayerPrefs::SetInt("n", 2);
    XPlayerPrefs::Save();
    EXPECT_TRUE(fs::exists(file()));
}

TEST_F(XPlayerPrefsTest, AFreshInstallationStartsEmptyAndItsFirstSaveWritesBoth) {
    XPlayerPrefs::Init();
    EXPECT_FALSE(XPlayerPrefs::Model().IsLoaded());
    EXPECT_FALSE(XPlayerPrefs::HasKey("anything"));
    EXPECT_EQ(backup(), "<none>");
    // Nothing has been set, yet this save writes both copies, because there is no earlier save for
    // the payload to be equal to.
    XPlayerPrefs::Save();
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_EQ(backup(), Base64Encode(file_bytes()));
}

TEST_F(XPlayerPrefsTest, ADamagedFileLoadsTheBackupCopy) {
    XPlayerPrefs::SetInt("APPSTART_TIMES", 4);
    XPlayerPrefs::SetString("name", "kept");
    XPlayerPrefs::Save();
    const std::string good = file_bytes();
    // Returns a copy of the sound file with one little-endian header field replaced, so a case can
    // break the checksum at 8 or the length at 12 and leave the rest intact.
    auto with_u32 = [&](size_t at, uint32_t v) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i) bytes[at + i] = char((v >> (8 * i)) & 0xFF);
        return bytes;
    };
    const std::string notJson = "not json at all";
    // The cases get past different checks. 15 bytes is one short of the header, the flipped byte
    // keeps the length right so that the checksum has to catch it, and FFFFFFF0 is -16 when read
    // as signed. The last two carry a correct checksum, so they can be refused only when the
    // payload is parsed.
    const std::pair<const char*, std::string> damage[] = {
        {"15 bytes", good.substr(0, 15)},
        {"16 bytes with a correct header and a wrong checksum", with_u32(8, le32(good, 8) ^ 1).substr(0, 16)},
        {"wrong first magic", "LOAD" + good.substr(4)},
        {"wrong second magic", good.substr(0, 4) + "DATE" + good.substr(8)},
        {"a flipped payload byte", good.substr(0, good.size() - 2) + "X}"},
        {"a length beyond the file", with_u32(12, uint32_t(good.size()))},
        {"a negative length", with_u32(12, 0xFFFFFFF0u)},
        {"a sound checksum over a payload that is no store",
         XPlayerPrefsSaveModel::BuildImage(notJson, CRC32::Compute(notJson))},
        {"a sound checksum over a store of the wrong shape",
         XPlayerPrefsSaveModel::BuildImage(R"({"intPool":{"a":{"Value":"x"}}})",
                                           CRC32::Compute(R"({"intPool":{"a":{"Value":"x"}}})"))},
    };
    for (auto& [what, bytes] : damage) {
        SCOPED_TRACE(what);
        // Just the file is overwritten and the loop never calls Save, so the backup from the save
        // at the top serves each pass.
        write_file(bytes);
        restart();
        engine::LogCapture log;
        EXPECT_EQ(XPlayerPrefs::GetInt("APPSTART_TIMES"), 4);
        EXPECT_EQ(XPlayerPrefs::GetString("name"), "kept");
        EXPECT_TRUE(XPlayerPrefs::Model().IsLoaded());
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "loading the backup copy"));
    }

    // The next save replaces the damaged file.
    XPlayerPrefs::Save();
    restart();
    // No value was set after the backup was loaded, yet the save had to write. False here shows
    // that this start read the file itself again.
    EXPECT_FALSE(XPlayerPrefs::Model().IsLoaded());
    EXPECT_EQ(XPlayerPrefs::GetInt("APPSTART_TIMES"), 4);
}

TEST_F(XPlayerPrefsTest, WithBothCopiesDamagedTheStoreStartsEmpty) {
    XPlayerPrefs::SetInt("n", 1);
    XPlayerPrefs::Save();
    // Exactly 16 bytes with both magic words right, so the size and magic checks pass and the
    // fields behind them must refuse it.
    write_file("SAVEDATA-broken-");
    // Valid Base64, so the decoding succeeds and the image check has to reject the content.
    eng().prefs().set_string("xplayerprefs.sav_bkdata", Base64Encode("SAVEDATA-also-broken"));
    // restart() builds a new engine from the disk, so the broken backup has to be written out
    // first.
    eng().prefs().save();
    restart();
    EXPECT_EQ(XPlayerPrefs::GetInt("n", -1), -1);
    // True although nothing was recovered: it tells that the backup route was taken, not that it
    // succeeded.
    EXPECT_TRUE(XPlayerPrefs::Model().IsLoaded());

    // A damaged file with no backup at all: the default backup text is no image.
    eng().prefs().delete_key("xplayerprefs.sav_bkdata");
    eng().prefs().save();
    restart();
    EXPECT_EQ(XPlayerPrefs::GetInt("n", -1), -1);
}

TEST_F(XPlayerPrefsTest, ACrashAroundTheFileWriteLosesNothingSaved) {
    XPlayerPrefs::SetInt("n", 1);
    XPlayerPrefs::Save();
    const std::string first = file_bytes();
    XPlayerPrefs::SetInt("n", 2);
    XPlayerPrefs::Save();
    const std::string second = file_bytes();

    // Stopped after the backup, before the file: the old file is intact.
    write_file(first);
    restart();
    // The backup already holds 2, but a file that passes its checks is preferred even when it is
    // older.
    EXPECT_EQ(XPlayerPrefs::GetInt("n"), 1);

    // Stopped inside a file write that was not atomic: the backup has it.
    write_file(second.substr(0, second.size() / 2));
    // The header still states the full length, which half a file cannot hold, so the backup with 2
    // is used.
    restart();
    EXPECT_EQ(XPlayerPrefs::GetInt("n"), 2);
}

// Against a power loss as well: the backup is on the disk before the file
// is touched, so one whole copy outlives whatever the file write leaves.
TEST_F(XPlayerPrefsTest, TheBackupIsOnTheDiskBeforeTheFileIsWritten) {
    std::vector<std::string> flushed;
    engine::files::set_flush_observer([&](const fs::path& path) { flushed.push_back(path.filename().string()); });
    XPlayerPrefs::SetInt("n", 1);
    XPlayerPrefs::Save();
    // The observer refers to the local list, so it is removed before that list goes out of scope.
    engine::files::set_flush_observer({});
    const std::string store = eng().prefs().file().filename().string();
    // Matches by prefix because a file may be flushed under a temporary name, such as
    // preferences.json.tmp, before it takes its final one.
    auto first = [&](const std::string& prefix) {
        return std::find_if(flushed.begin(), flushed.end(), [&](const std::string& f) { return f.rfind(prefix, 0) == 0; });
    };
    auto backup_at = first(store);
    auto file_at = first("xplayerprefs.sav");
    ASSERT_NE(backup_at, flushed.end()) << "the store holding the backup is never flushed";
    // Without this a file that was never flushed would pass the comparison below, since a found
    // backup lies before end().
    ASSERT_NE(file_at, flushed.end());
    EXPECT_LT(backup_at, file_at);
}

TEST_F(XPlayerPrefsTest, AFailedSaveIsLoggedAndTriedAgainAtTheNextSave) {
    // A folder where the file belongs, or where the platform store writes
    // the backup copy: either fails the save.
    const fs::path fileBlocker = file() / "blocker";
    // The folder gets a child so that it is not empty, and a rename cannot replace it either.
    const fs::path backupBlocker = data_->path() / "preferences.json.tmp" / "blocker";
    int n = 0;
    for (const fs::path& blocker : {fileBlocker, backupBlocker}) {
        SCOPED_TRACE(blocker.string());
        restart();
        // Gives 1 and then 2, so the payload differs on each pass and the save cannot be skipped
        // as unchanged.
        XPlayerPrefs::SetInt("n", ++n);
        fs::create_directories(blocker);
        engine::LogCapture log;
        XPlayerPrefs::Save();
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "[XPlayerPrefs] save failed"));
        EXPECT_FALSE(log.contains("XPlayerPref Data saved."));
        // The model has to stay marked as changed, or the next Save would find nothing to do and
        // the value would be lost.
        EXPECT_TRUE(XPlayerPrefs::Model().IsChanged());

        // The parent is the folder standing in the way; removing just the child would leave the
        // path blocked.
        fs::remove_all(blocker.parent_path());
        XPlayerPrefs::Save();  // nothing set in between
        EXPECT_TRUE(log.contains("XPlayerPref Data saved."));
        EXPECT_NE(file_bytes().find("\"Value\":" + std::to_string(n)), std::string::npos);
        // Opened anew from the disk, so a backup that exists only in the running engine's memory
        // does not count.
        engine::PreferenceStore stored(data_->path() / "preferences.json");
        EXPECT_EQ(stored.get_string("xplayerprefs.sav_bkdata"), Base64Encode(file_bytes())) << "the backup stored";
    }
}

TEST_F(XPlayerPrefsTest, WrittenAtQuitAndRecoveredFromTheBackupOnTheNextStart) {
    XPlayerPrefs::Init();
    XPlayerPrefs::SetInt("APPSTART_TIMES", 7);
    // No explicit Save is made: quitting the engine has to write the store.
    eng().quit();
    ASSERT_TRUE(fs::exists(data_->path() / "files" / "xplayerprefs.sav"));
    EXPECT_NE(file_bytes().find(R"("APPSTART_TIMES":{"Key":"APPSTART_TIMES","Value":7})"), std::string::npos);

    std::string bytes = file_bytes();
    // Turns the s of the closing "false" into a capital, so the length still fits and the checksum
    // alone gives the damage away.
    bytes[bytes.size() - 3] ^= 0x20;
    write_file(bytes);
    restart();
    XPlayerPrefs::Init();
    EXPECT_EQ(XPlayerPrefs::GetInt("APPSTART_TIMES"), 7);
}

// A save needs the pause first and then the loss of focus. Losing focus while running writes
// nothing, and neither does the pause by itself.
TEST_F(XPlayerPrefsTest, FocusLostWhilePausedSaves) {
    XPlayerPrefs::Init();
    XPlayerPrefs::SetInt("n", 1);
    eng().application_focus(false);  // not paused: nothing is written
    EXPECT_FALSE(fs::exists(file()));
    eng().application_pause(true);
    EXPECT_FALSE(fs::exists(file()));
    eng().application_focus(false);
    EXPECT_TRUE(fs::exists(file()));
}

TEST_F(XPlayerPrefsTest, TheListenerKeepsItselfAcrossSceneLoads) {
    XPlayerPrefs::Init();
    auto& listener = XPlayerPrefsAppListener::Instance();
    EXPECT_EQ(listener.node().name(), "[Singleton]XPlayerPrefsAppListener");
    tree().replace_active_scene("Next");
    // Lets frames pass so that a removal put off until the end of a frame would have happened
    // before the instance is compared.
    test_engine().frames(2);
    // The same address shows that the listener survived the change of scene and was not made again
    // on demand.
    EXPECT_EQ(&XPlayerPrefsAppListener::Instance(), &listener);
}

}  // namespace framework_tests
