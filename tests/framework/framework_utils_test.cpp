/*
 * Checks the JSON helpers, their Base64 forms and the user id that is made once and then kept. The
 * JSON tests send a small struct through the helpers and compare it with the exact text or the
 * value read back. The user id test opens two engines one after the other on the same data
 * directory, which stands for two runs of one installation.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/io/preference_store.h"
#include "framework/utils/framework_utils.h"
#include "framework/utils/json_helper.h"
#include "tests/framework/framework_fixture.h"

namespace framework_tests {

using com::tavrin::kelvos::FrameworkUtils;
using com::tavrin::kelvos::JsonHelper;

// Compared as a whole by the tests; the defaulted equality looks at both name and count.
struct Sample {
    std::string name;
    int count = 0;
    friend bool operator==(const Sample&, const Sample&) = default;
};
// Generates the to_json and from_json functions that nlohmann finds by argument lookup, so it has
// to stand in the same namespace as Sample.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Sample, name, count)

const std::string kBom = "\xEF\xBB\xBF";

TEST(FrameworkJson, ByteOrderMarksAtEitherEndAreIgnored) {
    // The mark between a and b belongs to the name and must survive, while marks around the whole
    // text are dropped, even when repeated.
    const std::string body = R"({"name":"a)" + kBom + R"(b","count":3})";
    for (const std::string& text : {body, kBom + body, kBom + kBom + body, body + kBom, kBom + body + kBom + kBom}) {
        auto read = FrameworkUtils::JsonDeserialize<Sample>(text);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->name, "a" + kBom + "b");  // the inside is untouched
        EXPECT_EQ(read->count, 3);
    }
}

// "null" and empty text give an empty result. Text that is cut off and a number where the name
// should be a string both raise, as errors derived from the library's common exception type.
TEST(FrameworkJson, NullReadsAsNothingAndBadJsonRaises) {
    EXPECT_FALSE(FrameworkUtils::JsonDeserialize<Sample>("null"));
    EXPECT_FALSE(FrameworkUtils::JsonDeserialize<Sample>(""));
    EXPECT_THROW(FrameworkUtils::JsonDeserialize<Sample>("{\"name\":"), nlohmann::json::exception);
    EXPECT_THROW(FrameworkUtils::JsonDeserialize<Sample>("{\"name\":5}"), nlohmann::json::exception);
}

// nlohmann's default object sorts its keys, so count is written before name although the struct
// declares them the other way round.
TEST(FrameworkJson, WrittenCompactOrIndented) {
    Sample s{"x", 2};
    EXPECT_EQ(FrameworkUtils::JsonSerialize(s, false), R"({"count":2,"name":"x"})");
    EXPECT_EQ(FrameworkUtils::JsonSerialize(s, true), "{\n  \"count\": 2,\n  \"name\": \"x\"\n}");
}

// The encoded text is the compact JSON. Unlike the plain reader, this one answers with an empty
// result for bad Base64, broken JSON and JSON of the wrong shape.
TEST(FrameworkJson, Base64FormsRoundTripAndSwallowErrors) {
    Sample s{"索雷尔", 7};
    std::string b = FrameworkUtils::JsonSerializeWithBase64(s);
    EXPECT_EQ(b, com::tavrin::kelvos::Base64Encode(R"({"count":7,"name":"索雷尔"})"));
    EXPECT_EQ(FrameworkUtils::JsonDeserializeWithBase64<Sample>(kBom + b + kBom), s);
    EXPECT_FALSE(FrameworkUtils::JsonDeserializeWithBase64<Sample>("not base64!"));
    EXPECT_FALSE(FrameworkUtils::JsonDeserializeWithBase64<Sample>(com::tavrin::kelvos::Base64Encode("{broken")));
    EXPECT_FALSE(FrameworkUtils::JsonDeserializeWithBase64<Sample>(com::tavrin::kelvos::Base64Encode("[1,2]")));
}

// A single leading space is enough to get an empty list, although the text is still valid JSON:
// the array has to begin at the first character.
TEST(JsonHelperTest, ListsBecomeArraysAndOnlyArraysBecomeLists) {
    std::vector<Sample> list{{"a", 1}, {"b", 2}};
    std::string json = JsonHelper::ToJsonFromList(list);
    EXPECT_EQ(json, R"([{"count":1,"name":"a"},{"count":2,"name":"b"}])");
    EXPECT_EQ(JsonHelper::ToListFromJson<Sample>(json), list);
    EXPECT_EQ(JsonHelper::ToJsonFromList(std::vector<Sample>{}), "[]");
    EXPECT_TRUE(JsonHelper::ToListFromJson<Sample>(" " + json).empty());
    EXPECT_TRUE(JsonHelper::ToListFromJson<Sample>("").empty());
}

TEST(RandomUserId, MadeOncePerInstallationWithThePlatformsPrefix) {
    using engine::platform::RuntimePlatform;
    const std::pair<RuntimePlatform, std::string> prefixes[] = {
        {RuntimePlatform::AndroidPlayer, "android"},
        {RuntimePlatform::IPhonePlayer, "ios"},
        {RuntimePlatform::Editor, "player"},
        {RuntimePlatform::Other, "player"},
    };
    for (auto& [platform, prefix] : prefixes) {
        SCOPED_TRACE(prefix);
        engine::platform::ScopedRuntimePlatform on(platform);
        testing_support::TempDir data("uuid");
        std::string first;
        {
            // The inner scope closes this engine before the next one opens the same directory, so
            // the second can only know the id from what was stored.
            testing_support::TestEngine run(data.path());
            first = FrameworkUtils::GetRandomUserId();
            // The prefix is followed by 32 hex digits; with "ios" that makes 35 characters.
            EXPECT_EQ(first.size(), prefix.size() + 32) << first;
            EXPECT_TRUE(first.starts_with(prefix)) << first;
            // The search starts behind the prefix, because prefixes such as "player" contain
            // letters that are not hex digits.
            EXPECT_EQ(first.find_first_not_of("0123456789abcdef", prefix.size()), std::string::npos) << first;
            EXPECT_EQ(FrameworkUtils::GetRandomUserId(), first);
        }
        // Stored and saved at once: the next run reads it back.
        testing_support::TestEngine next(data.path());
        EXPECT_EQ(FrameworkUtils::GetRandomUserId(), first);
        EXPECT_EQ(next->prefs().get_string("player-uuid"), first);
    }
}

}  // namespace framework_tests
