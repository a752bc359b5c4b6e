/*
 * Checks that numbers read from JSON are either held exactly by the field's type or refused, never
 * wrapped or cut. The tests climb three levels: the bare conversions that give an empty optional,
 * then records that throw SerializationError, then components in a loaded scene, where a refusal
 * is logged and the field keeps its earlier value. Small types declared here supply the fields,
 * and their binders tie JSON names to members. The scene tests share a fixture that registers the
 * component type before a scene naming it is loaded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/json_number.h"
#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;
using nlohmann::json;

// Two arrays that must agree, as the collections keep theirs.
struct Pairs {
    std::vector<std::string> keys;
    std::vector<int> values;
    static void fields(RecordBinder<Pairs>& b) { b.field("keys", &Pairs::keys).field("values", &Pairs::values); }
    // Throws after both arrays have been filled, so the caller sees the refusal with the object
    // already changed. A scene test below relies on this to show that the component's own copy is
    // untouched.
    void on_after_deserialize() {
        if (keys.size() != values.size()) throw SerializationError("keys and values differ in number");
    }
    int lookup(const std::string& key) const {
        // The index comes from keys but is used on values, so the two must be equally long. With
        // keys a, b, c and a single value, looking up "c" would reach values.at(2) and throw
        // instead of returning -1.
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) return values.at(i);
        return -1;
    }
};

// Covers a wide and a narrow integer and both float widths, so one JSON number can fit one field
// and not another: 256 fits count but not level, 1e39 fits exact but not scale.
struct Measures {
    int count = 0;
    uint8_t level = 0;
    float scale = 0;
    double exact = 0;
    static void fields(RecordBinder<Measures>& b) {
        b.field("count", &Measures::count).field("level", &Measures::level).field("scale", &Measures::scale).field(
            "exact", &Measures::exact);
    }
};

class Holder : public Component {
public:
    // The defaults differ from zero and empty, so a test can tell a field that was left alone from
    // one that was reset.
    int count = 7;
    std::vector<int> numbers{1, 2};
    Pairs pairs{{"a"}, {1}};
    Weak<Node> target;
    static void bind(ClassBinder<Holder>& b) {
        b.field("count", &Holder::count)
            .field("numbers", &Holder::numbers)
            .field("pairs", &Holder::pairs)
            .field("target", &Holder::target);
    }
};

TEST(JsonNumberTest, IntegersAreRefusedWhenTheyDoNotFit) {
    struct Case {
        const char* json;
        std::optional<int32_t> as_int;
        std::optional<uint8_t> as_byte;
    };
    // The rows sit on both sides of the limits. 2.0 is taken since it has no fraction, while 2.9
    // is not rounded down. 4294967296 is 2^32, which would become 0 if its upper bits were
    // dropped, as 256 would in a byte.
    const Case cases[] = {
        {"42", 42, 42},
        {"-1", -1, std::nullopt},
        {"2.0", 2, 2},
        {"2.9", std::nullopt, std::nullopt},
        {"1e10", std::nullopt, std::nullopt},
        {"4294967296", std::nullopt, std::nullopt},
        {"2147483647", 2147483647, std::nullopt},
        {"-2147483648", std::numeric_limits<int32_t>::min(), std::nullopt},
        {"2147483648", std::nullopt, std::nullopt},
        {"18446744073709551615", std::nullopt, std::nullopt},
        {"256", 256, std::nullopt},
        {"255", 255, 255},
        {"true", std::nullopt, std::nullopt},
        {"\"3\"", std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Parsing text lets the JSON library choose how it stores the number: signed, unsigned or
        // floating. The conversion has to cope with all three.
        const json j = json::parse(c.json);
        EXPECT_EQ(json_integer<int32_t>(j), c.as_int);
        EXPECT_EQ(json_integer<uint8_t>(j), c.as_byte);
    }
    EXPECT_EQ(json_integer<int64_t>(json::parse("9223372036854775807")), std::numeric_limits<int64_t>::max());
    // One past the signed maximum still fits the parser's unsigned form, so the range check must
    // not go through a signed cast, which would turn it negative.
    EXPECT_EQ(json_integer<int64_t>(json::parse("9223372036854775808")), std::nullopt);
    EXPECT_EQ(json_integer<int64_t>(json::parse("9.3e18")), std::nullopt);
    EXPECT_EQ(json_integer<uint64_t>(json::parse("18446744073709551615")), std::numeric_limits<uint64_t>::max());
}

TEST(JsonNumberTest, FloatsAreFiniteAndInTheirRange) {
    EXPECT_EQ(json_finite<float>(json(1.5)), 1.5f);
    EXPECT_EQ(json_finite<float>(json(3)), 3.f);
    // The largest float is about 3.4e38, so 1e39 would become infinity; a double holds it.
    EXPECT_EQ(json_finite<float>(json(1e39)), std::nullopt);
    EXPECT_EQ(json_finite<double>(json(1e39)), 1e39);
    EXPECT_EQ(json_finite<double>(json(true)), std::nullopt);
    EXPECT_EQ(json_finite<double>(json("1")), std::nullopt);
}

TEST(RecordNumbersTest, IntegerFieldsRefuseWhatTheyCannotHold) {
    for (const char* bad : {"1e10", "4294967296", "2.9", "true", "-1e300", "\"5\""}) {
        SCOPED_TRACE(bad);
        Measures m;
        m.count = 3;
        EXPECT_THROW(record_from_json(m, json::parse(std::string(R"({"count":)") + bad + "}")), SerializationError);
        // The refused number must not have been stored before the throw.
        EXPECT_EQ(m.count, 3);
    }
    for (const char* bad : {"256", "-1", "1.5", "false"}) {
        SCOPED_TRACE(bad);
        Measures m;
        EXPECT_THROW(record_from_json(m, json::parse(std::string(R"({"level":)") + bad + "}")), SerializationError);
    }
    Measures m;
    record_from_json(m, json::parse(R"({"count": -2147483648, "level": 255, "scale": 2})"));
    EXPECT_EQ(m.count, std::numeric_limits<int>::min());
    EXPECT_EQ(m.level, 255);
    EXPECT_EQ(m.scale, 2.f);
}

TEST(RecordNumbersTest, TheRefusalNamesTheField) {
    Measures m;
    // EXPECT_THROW would not show the message, so the exception is caught by hand to look for the
    // field's name in it.
    try {
        record_from_json(m, json::parse(R"({"count": 2.9})"));
        FAIL() << "2.9 was taken as an integer";
    } catch (const SerializationError& e) {
        EXPECT_NE(std::string(e.what()).find("count"), std::string::npos) << e.what();
    }
}

TEST(RecordNumbersTest, FloatsOutOfRangeAreRefusedAndNonFiniteOnesReadBack) {
    Measures m;
    EXPECT_THROW(record_from_json(m, json::parse(R"({"scale": 1e39})")), SerializationError);
    EXPECT_THROW(record_from_json(m, json::parse(R"({"scale": "fast"})")), SerializationError);
    record_from_json(m, json::parse(R"({"exact": 1e39})"));
    EXPECT_EQ(m.exact, 1e39);

    // The largest finite float is listed with the non-finite ones as the edge that must still be
    // accepted on reading.
    const float specials[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::max()};
    for (float f : specials) {
        SCOPED_TRACE(f);
        Measures out;
        out.scale = f;
        const json written = record_to_json(out);
        // The JSON library writes a non-finite number as null, which would lose which one it was,
        // so the record has to store these in another form.
        EXPECT_FALSE(written.at("scale").is_null());
        Measures back;
        record_from_json(back, json::parse(written.dump()));
        // NaN is unequal even to itself, so it needs its own check.
        if (std::isnan(f)) EXPECT_TRUE(std::isnan(back.scale));
        else EXPECT_EQ(back.scale, f);
    }
}

class RecordFieldsInSceneTest : public ::testing::Test {
protected:
    void SetUp() override { TypeRegistry::instance().add<Holder>("CoreTestNumberHolder"); }
    // Takes the text of a whole JSON object for the component's fields. The load is expected to
    // succeed even when a field in it is refused. The "Target" root gives references something to
    // name.
    Holder* load(const std::string& fields) {
        json scene = json::parse(R"({ "objects": [ { "name": "Target" },
            { "name": "H", "components": [ { "type": "CoreTestNumberHolder", "fields": )" +
                                 fields + " } ] } ] }");
        EXPECT_TRUE(loader.load_scene_json(scene));
        return engine->tree().active_scene().find_root("H")->get_component<Holder>();
    }
    // Must stay above the loader, which takes this engine's tree when it is constructed; members
    // are built in this order and destroyed in reverse.
    testing_support::TestEngine engine{"numbers"};
    SceneLoader loader{engine->tree()};
};

TEST_F(RecordFieldsInSceneTest, ARefusedRecordLeavesTheFieldWhole) {
    LogCapture log;
    // The keys are read, then the values, then the record refuses them.
    Holder* h = load(R"({ "pairs": { "keys": ["a", "b", "c"], "values": [1] }, "numbers": [4, 5, 1e10] })");
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(log.contains("keys and values differ")) << "refusal not reported";
    EXPECT_EQ(h->pairs.keys, (std::vector<std::string>{"a"}));
    EXPECT_EQ(h->pairs.values, (std::vector<int>{1}));
    // Had the new keys been kept beside the old values, this would throw instead of giving -1.
    EXPECT_EQ(h->pairs.lookup("c"), -1);
    // 4 and 5 are valid, but 1e10 spoils the list, so the old list stays rather than a half-read
    // one.
    EXPECT_EQ(h->numbers, (std::vector<int>{1, 2}));
}

TEST_F(RecordFieldsInSceneTest, IntegerFieldsInAScene) {
    for (const char* bad : {"1e10", "4294967296", "2.9", "true"}) {
        SCOPED_TRACE(bad);
        LogCapture log;
        Holder* h = load(std::string(R"({ "count": )") + bad + " }");
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->count, 7);
        // One refused field gives exactly one error, not a second from an outer level.
        EXPECT_EQ(log.count_at_least(LogLevel::Error), 1u);
    }
}

TEST_F(RecordFieldsInSceneTest, AcceptedRecordsTakeTheirReferences) {
    LogCapture log;
    Holder* h = load(R"({ "pairs": { "keys": ["x"], "values": [9] }, "target": "Target", "count": 3 })");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(log.count_at_least(LogLevel::Warning), 0u);
    EXPECT_EQ(h->pairs.lookup("x"), 9);
    EXPECT_EQ(h->count, 3);
    // The scene gives only a name; the weak reference must lead to the root node called that once
    // loading is done.
    ASSERT_TRUE(h->target);
    EXPECT_EQ(h->target->name(), "Target");
}

}  // namespace
