#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "protection/utils/shared_preferences.h"
#include "protection/utils/shared_preferences_quit_listener.h"
#include "protection/utils/utf16.h"
#include "tests/protection/kit_fixture.h"

namespace kit_tests {
namespace {

using kv::utils::SharedPreferences;
namespace fs = std::filesystem;

// Gives an empty string for a missing file, so a match with non-empty expected bytes also proves
// that the file exists.
std::string file_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& p, const std::string& bytes) {
    // The store may not have made its folder yet. The stream below is a temporary, closed at the
    // end of its statement, so the bytes are written out before the store looks.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// The scrambling as the file format describes it, written apart from the
// store's own: UTF-16 units XOR the codeword's, cycling every 32.
std::string scrambled(const std::string& plain, const std::string& codeword = PGK_ENCRYPTION_CODEWORD) {
    std::u16string units = kv::utils::utf8_to_utf16(plain);
    // Positions count UTF-16 units, not characters or bytes: unit 33 takes codeword character 33 %
    // 32 = 1, and an emoji takes up two positions. The codeword must hold 32 characters.
    for (size_t i = 0; i < units.size(); ++i) units[i] ^= char16_t(codeword[i % 32]);
    return kv::utils::utf16_to_utf8(units);
}

class SaveStoreTest : public KitTest {
protected:
    fs::path file() { return SharedPreferences::SaveFilePath(); }
    fs::path temp() { return SharedPreferences::TempFilePath(); }
};

TEST_F(SaveStoreTest, FileBytesAreTheScrambledJsonWithNonAsciiAndNulCharacters) {
    // The NUL is appended as a character, since a literal would be cut short there on its way into
    // std::string.
    std::string value = std::string("名字") + '\0' + "x😀";
    SharedPreferences::SetString("pgk.userToken", value);
    SharedPreferences::SetInt("n", -7);
    SharedPreferences::SetBool("b", true);

    // In a raw string the NUL stands as its six-character JSON escape, while the Chinese text and
    // the emoji stay unescaped. Lists and members must keep this order because bytes are compared.
    const std::string plain =
        R"({"StringData":[{"Key":"pgk.userToken","Value":"名字\u0000x😀"}],"IntData":[{"Key":"n","Value":-7}],)"
        R"("FloatData":[],"BoolData":[{"Key":"b","Value":true}]})";
    EXPECT_EQ(file_bytes(file()), scrambled(plain));
    EXPECT_FALSE(fs::exists(temp()));
    struct stat st {};
    ASSERT_EQ(::stat(file().c_str(), &st), 0);
    // Read and write for the owner, nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A new run reads the same text back, NUL and all.
    SharedPreferences::Unload();
    EXPECT_EQ(SharedPreferences::GetString("pgk.userToken", std::nullopt), value);
    EXPECT_EQ(SharedPreferences::GetInt("n", 0), -7);
}

TEST_F(SaveStoreTest, ScramblingIsItsOwnInverseAndCyclesEveryThirtyTwoUnits) {
    // Seventy units reach into the third cycle, positions 64 to 69. They are all the same letter,
    // so a difference between two results comes from the codeword alone.
    std::u16string text(70, u'a');
    std::u16string once = SharedPreferences::Scramble(text);
    EXPECT_EQ(SharedPreferences::Scramble(once), text);
    EXPECT_EQ(once[32], once[0]);
    EXPECT_EQ(once[64], once[0]);
    EXPECT_NE(once[1], once[0]);
}

TEST_F(SaveStoreTest, ReadsIgnoreCaseButUpdatesAndDeletesCompareExactly) {
    SharedPreferences::SetString("pgk.userToken", "a");
    EXPECT_EQ(SharedPreferences::GetString("PGK.USERTOKEN", ""), "a");
    // No item has this exact spelling, so a second one is added. Reads take the first match
    // without regard to case, hence the answer below is still the old value.
    SharedPreferences::SetString("PGK.USERTOKEN", "b");
    EXPECT_EQ(SharedPreferences::GetString("pgk.userToken", ""), "a");  // the first item still answers
    EXPECT_TRUE(SharedPreferences::HasKey("PGK.USERTOKEN"));
    EXPECT_FALSE(SharedPreferences::HasKey("Pgk.userToken"));
    EXPECT_EQ(SharedPreferences::GetInt("pgk.userToken", 42), 42);  // only a text item has that key
    EXPECT_EQ(SharedPreferences::GetString("missing", std::nullopt), std::nullopt);

    SharedPreferences::SetInt("i", 1);
    SharedPreferences::SetFloat("f", 1.5f);
    SharedPreferences::SetBool("b", false);
    // Text items come first, in the order they were added; the others follow as bool, float, int,
    // which is not the order they were set in.
    EXPECT_EQ(SharedPreferences::Keys(),
              (std::vector<std::string>{"pgk.userToken", "PGK.USERTOKEN", "b", "f", "i"}));
    SharedPreferences::DeleteKey("PGK.USERTOKEN");
    EXPECT_EQ(SharedPreferences::GetString("pgk.usertoken", ""), "a");
    EXPECT_FALSE(SharedPreferences::HasKeyForString("PGK.USERTOKEN"));

    SharedPreferences::DeleteAll();
    EXPECT_TRUE(SharedPreferences::Keys().empty());
    EXPECT_FALSE(SharedPreferences::HasKey("i"));
}

TEST_F(SaveStoreTest, ALoneTemporaryIsMovedIntoPlaceAndRead) {
    SharedPreferences::SetString("k", "kept");
    SharedPreferences::Unload();
    fs::rename(file(), temp());  // a write that stopped after the old file went

    // The read finds only the temporary, moves it to the real name and loads it; creating an empty
    // store first would lose the value.
    EXPECT_EQ(SharedPreferences::GetString("k", ""), "kept");
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_FALSE(fs::exists(temp()));
}

// Every state a kill can leave during a save, with and without an older
// store: the temporary cut at each length. A whole store is always read,
// the old one while it is there, and nothing is taken for damage.
TEST_F(SaveStoreTest, ASaveCutShortAtAnyByteLeavesAWholeStore) {
    SharedPreferences::SetString("k", "new");
    const std::string new_bytes = file_bytes(file());
    SharedPreferences::SetString("k", "old");
    const std::string old_bytes = file_bytes(file());
    for (bool first_save : {false, true}) {
        for (size_t cut = 0; cut <= new_bytes.size(); ++cut) {
            SCOPED_TRACE((first_save ? "first save, temporary of " : "temporary of ") + std::to_string(cut) + " bytes");
            SharedPreferences::Unload();
            fs::remove(file());
            if (!first_save) write_bytes(file(), old_bytes);
            write_bytes(temp(), new_bytes.substr(0, cut));
            engine::LogCapture log;
            std::optional<std::string> expected = first_save ? (cut == new_bytes.size() ? "new" : "none") : "old";
            EXPECT_EQ(SharedPreferences::GetString("k", "none"), expected);
            EXPECT_FALSE(log.contains("WRONG FORMAT"));
            EXPECT_TRUE(fs::exists(file()));
            if (first_save) {
                EXPECT_FALSE(fs::exists(temp()));
            }
        }
    }
}

TEST_F(SaveStoreTest, ADamagedFileIsLoggedAndReplacedByAnEmptyStore) {
    const std::string empty_store = R"({"StringData":[],"IntData":[],"FloatData":[],"BoolData":[]})";
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"zero length", ""},
        {"not JSON", scrambled("not a store")},
        {"another codeword", scrambled(R"({"StringData":[{"Key":"k","Value":"v"}]})", "0123456789ABCDEF0123456789ABCDEF")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SharedPreferences::Unload();
        write_bytes(file(), c.bytes);
        engine::LogCapture log;
        EXPECT_EQ(SharedPreferences::GetString("k", "default"), "default");
        EXPECT_TRUE(log.contains(engine::LogLevel::Exception, "SAVE FILE IN WRONG FORMAT, CREATING NEW SAVE FILE : "));
        EXPECT_EQ(file_bytes(file()), scrambled(empty_store));
    }
}

TEST_F(SaveStoreTest, AnUnreadableItemIsDroppedAndTheRestKept) {
    // A wrong value, an item without a key, an integer beyond 32 bits, a list that is no list.
    write_bytes(file(), scrambled(R"({"StringData":[{"Key":"pgk.userToken","Value":"t"},{"Value":"x"}],)"
                                  R"("IntData":[{"Key":"n","Value":"text"},{"Key":"m","Value":4294967297},)"
                                  R"({"Key":"k","Value":7}],"FloatData":{"Key":"f"},"BoolData":[{"Key":"b","Value":true}]})"));
    engine::LogCapture log;
    EXPECT_EQ(SharedPreferences::GetString("pgk.userToken", ""), "t");
    EXPECT_EQ(SharedPreferences::GetInt("k", 0), 7);
    EXPECT_EQ(SharedPreferences::GetInt("n", -1), -1);
    EXPECT_EQ(SharedPreferences::GetInt("m", -1), -1);
    EXPECT_TRUE(SharedPreferences::GetBool("b", false));
    EXPECT_FALSE(log.contains("WRONG FORMAT"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "an unreadable item of \"IntData\" dropped"));
}

TEST_F(SaveStoreTest, AFloatBeyondTheFloatRangeIsDropped) {
    write_bytes(file(), scrambled(R"({"FloatData":[{"Key":"big","Value":1e39},{"Key":"ok","Value":1.5}]})"));
    engine::LogCapture log;
    EXPECT_EQ(SharedPreferences::GetFloat("big", -1), -1);
    EXPECT_EQ(SharedPreferences::GetFloat("ok", 0), 1.5f);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "an unreadable item of \"FloatData\" dropped"));
}

TEST_F(SaveStoreTest, NonFiniteFloatsReadBackAfterARestart) {
    SharedPreferences::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    SharedPreferences::SetFloat("inf", std::numeric_limits<float>::infinity());
    SharedPreferences::SetFloat("-inf", -std::numeric_limits<float>::infinity());
    SharedPreferences::SetString("pgk.userToken", "t");
    SharedPreferences::Unload();
    engine::LogCapture log;
    EXPECT_TRUE(std::isnan(SharedPreferences::GetFloat("nan", 0)));
    EXPECT_EQ(SharedPreferences::GetFloat("inf", 0), std::numeric_limits<float>::infinity());
    EXPECT_EQ(SharedPreferences::GetFloat("-inf", 0), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(SharedPreferences::GetString("pgk.userToken", ""), "t");
    EXPECT_FALSE(log.contains("WRONG FORMAT"));
}

TEST_F(SaveStoreTest, AMissingListInAReadableFileIsEmpty) {
    write_bytes(file(), scrambled(R"({"StringData":[{"Key":"k","Value":"v"}]})"));
    engine::LogCapture log;
    // A missing list is not damage: the text that is present is read, and the absent IntData
    // yields the default.
    EXPECT_EQ(SharedPreferences::GetString("k", ""), "v");
    EXPECT_EQ(SharedPreferences::GetInt("k", 3), 3);
    EXPECT_FALSE(log.contains("WRONG FORMAT"));
}

TEST_F(SaveStoreTest, AFileThatCannotBeReadIsNotWipedNorWrittenOver) {
    // A folder in place of the file: opening works, reading fails.
    fs::create_directories(file());
    engine::LogCapture log;
    // A file that cannot be read may still hold good data, so the read falls back to the default
    // without creating a new store, and the later write is refused with an error.
    EXPECT_EQ(SharedPreferences::GetString("k", "default"), "default");
    SharedPreferences::SetString("k", "v");
    EXPECT_FALSE(log.contains("WRONG FORMAT"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "NOT STORED"));
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_FALSE(fs::exists(temp()));
}

TEST_F(SaveStoreTest, TheFirstOperationCreatesTheEmptyStore) {
    EXPECT_FALSE(SharedPreferences::DoesSaveFileExist());
    // A mere query creates the file, not only a write.
    EXPECT_FALSE(SharedPreferences::HasKey("x"));
    EXPECT_TRUE(SharedPreferences::DoesSaveFileExist());
    EXPECT_EQ(file_bytes(file()), scrambled(R"({"StringData":[],"IntData":[],"FloatData":[],"BoolData":[]})"));
}

}  // namespace
}  // namespace kit_tests

namespace kit_tests {
namespace {

TEST_F(SaveStoreTest, TheQuitListenerSavesOnFocusChangesAndStaysAlone) {
    using kv::utils::SharedPreferencesQuitListener;
    auto& tree = eng().tree();
    engine::Node* first = tree.create_node("Saver");
    first->add_component<SharedPreferencesQuitListener>();
    engine::Node* second = tree.create_node("Saver2");
    second->add_component<SharedPreferencesQuitListener>();
    // After one frame the second listener's node has gone, while the first is still there and
    // marked as kept.
    frames(1);
    EXPECT_EQ(tree.find("Saver2"), nullptr);
    EXPECT_TRUE(tree.kept(first));

    SharedPreferences::SetString("k", "v");
    // With the file gone, only a save from memory can bring it back, which shows that losing focus
    // writes the store. Unload then forces the last read to come from that new file.
    fs::remove(file());
    eng().application_focus(false);
    EXPECT_TRUE(fs::exists(file()));
    SharedPreferences::Unload();
    EXPECT_EQ(SharedPreferences::GetString("k", ""), "v");
}

}  // namespace
}  // namespace kit_tests
