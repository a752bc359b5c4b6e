/*
 * Checks how the collections are written to JSON records, read back and refused when the stored
 * arrays contradict each other. Reading recomputes hashes and chains with the target's own
 * comparer, so stored hashes are not relied on, while entry order and free list are kept. A
 * refused record must leave the target as it was. The last test repeats this through the scene
 * loader, where a refusal is logged and the scene still loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collections/test_dictionary.h"
#include "collections/test_lookup.h"
#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "tests/collections/collections_fixture.h"
#include "tests/support/test_engine.h"

using namespace collections_test;
using nlohmann::json;

// The closed types can be scene and asset fields: the engine reads them as records.
static_assert(engine::Record<TestDictionary> && engine::Record<TestLookup>);

// Keys a to d take slots 0 to 3. Removing b and then d gives a free list of 3 followed by 1, so
// the record says freeCount 2 and freeList 3. After loading, x must go to slot 3 and y to slot 1,
// just as in the original map.
TEST(CollectionsSerializationTest, ADictionaryRoundTripsWithItsFreeList) {
    TestDictionary d;
    for (const char* k : {"a", "b", "c", "d"}) d.Add(k, static_cast<int>(k[0]));
    d.Remove("b");
    d.Remove("d");
    json j = engine::record_to_json(d);
    std::vector<std::string> names;
    for (auto& [name, _] : j.items()) names.push_back(name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"buckets", "count", "entriesHashCode", "entriesKey", "entriesNext",
                                               "entriesValue", "freeCount", "freeList"}));
    EXPECT_EQ(j.at("freeCount"), 2);
    EXPECT_EQ(j.at("freeList"), 3);

    // Stored hashes from elsewhere are replaced by this process's own.
    for (auto& h : j.at("entriesHashCode"))
        if (h != -1) h = 12345;
    TestDictionary read;
    engine::record_from_json(read, j);
    EXPECT_EQ(pairs_of(read), pairs_of(d));
    // Finding c shows that the planted 12345 was replaced. The loop above spares -1 because that
    // value marks a freed slot.
    EXPECT_EQ(read.Item("c"), 'c');
    read.Add("x", 1);  // reuses the slot freed last
    read.Add("y", 2);
    EXPECT_EQ(pairs_of(read), (std::vector<TestDictionary::Pair>{{"a", 'a'}, {"y", 2}, {"c", 'c'}, {"x", 1}}));
}

TEST(CollectionsSerializationTest, ImpossibleDictionaryDataIsRefusedAndNothingChanges) {
    TestDictionary d;
    d.Add("a", 1);
    d.Add("b", 2);
    d.Add("c", 3);
    d.Remove("b");
    const json good = engine::record_to_json(d);  // capacity 3, count 3, free list [1]

    // Each row breaks one rule of a valid record. In the row with the overlong free list, entry 1
    // is made to point to itself, so a walk not bounded by freeCount would never end. Where
    // freeCount is 0 and freeList is -1, slot 1 is still marked free but no list reaches it.
    struct Case {
        const char* what;
        void (*damage)(json&);
    } cases[] = {
        {"arrays of different lengths", [](json& j) { j["entriesKey"].push_back("z"); }},
        {"count beyond the arrays", [](json& j) { j["count"] = 4; }},
        {"negative count", [](json& j) { j["count"] = -1; }},
        {"free list out of range", [](json& j) { j["freeList"] = 7; }},
        {"free list through a live entry", [](json& j) { j["freeList"] = 0; }},
        {"free list longer than freeCount", [](json& j) { j["entriesNext"][1] = 1; j["entriesHashCode"][1] = -1; }},
        {"freeCount above count", [](json& j) { j["freeCount"] = 5; }},
        {"a free entry outside the list", [](json& j) { j["freeCount"] = 0; j["freeList"] = -1; }},
        {"a key stored twice", [](json& j) { j["entriesKey"][2] = "a"; }},
        {"a number where a list belongs", [](json& j) { j["buckets"] = 3; }},
        {"text where a number belongs", [](json& j) { j["count"] = "three"; }},
        {"not a record", [](json& j) { j = json::array(); }},
    };
    for (const auto& c : cases) {
        // A fresh copy for each row, so that one damage doesn't hide another.
        json bad = good;
        c.damage(bad);
        TestDictionary target;
        // An entry of the target's own makes a partial load visible: it would be lost or joined by
        // others.
        target.Add("kept", 1);
        EXPECT_THROW(engine::record_from_json(target, bad), engine::SerializationError) << c.what;
        EXPECT_EQ(target.Item("kept"), 1) << c.what;
        EXPECT_EQ(target.Count(), 1) << c.what;
    }
}

// Starts from the record of an empty map and fills in the entries by hand. Buckets and links still
// describe an empty map, so finding KEY proves that the chains are rebuilt. The count of 2 leaves
// the third slot unused. Under the folding comparer Key and KEY both become key, which makes the
// same record a duplicate.
TEST(CollectionsSerializationTest, TheLoadedMapChainsWithItsOwnComparer) {
    json j = engine::record_to_json(SerializableDictionary<std::string, int>());
    j["count"] = 2;
    j["entriesKey"] = {"Key", "KEY", ""};
    j["entriesValue"] = {1, 2, 0};
    j["entriesHashCode"] = {0, 0, 0};
    SerializableDictionary<std::string, int> plain;
    engine::record_from_json(plain, j);  // two keys for the default comparer
    EXPECT_EQ(plain.Item("KEY"), 2);
    CaseInsensitiveDictionary folded;
    EXPECT_THROW(engine::record_from_json(folded, j), engine::SerializationError);  // one key twice for this one
}

TEST(CollectionsSerializationTest, ALookupRoundTripsAndRefusesBadData) {
    TestLookup l;
    l.Add("A", 1);
    l.Add("B", 2);
    l.Add("A", 3);
    json j = engine::record_to_json(l);
    EXPECT_EQ(j.size(), 6u);
    TestLookup read;
    engine::record_from_json(read, j);
    std::vector<int> a;
    for (int v : read.Item("A")) a.push_back(v);
    EXPECT_EQ(a, (std::vector<int>{1, 3}));

    // Claims nine entries where the arrays are shorter; the second record has one value fewer than
    // its other arrays.
    json long_count = j;
    long_count["count"] = 9;
    json short_values = j;
    short_values["entriesValue"].erase(0);
    for (const json& bad : {long_count, short_values}) EXPECT_THROW(engine::record_from_json(read, bad), engine::SerializationError);
    // Counts entries, not distinct keys: A holds two values and B one. The two refusals changed
    // nothing.
    EXPECT_EQ(read.Count(), 3);
}

namespace {
// A scene component that stores a map, as the game's tables do.
class MapHolder : public engine::Component {
public:
    TestDictionary map;
    // Binds the member under the name that the scene's "fields" object uses below.
    static void bind(engine::ClassBinder<MapHolder>& b) { b.field("map", &MapHolder::map); }
};
}  // namespace

// A map in a scene whose stored arrays the map refuses keeps what it held:
// lookups after the refusal stay within its arrays.
TEST(CollectionsSerializationTest, ASceneMapThatRefusesItsDataKeepsItsOwn) {
    // Has to come before any load, as the loader finds the component by this name.
    engine::TypeRegistry::instance().add<MapHolder>("CollectionsTestMapHolder");
    TestDictionary held;
    held.Add("a", 1);
    const json good = engine::record_to_json(held);
    json long_buckets = good;  // read before the entries, then refused
    long_buckets["buckets"] = {-1, -1, -1, -1, -1, -1, -1, 0};
    json short_keys = good;
    short_keys["entriesKey"] = json::array();
    json broken_chain = good;
    // All three numbers change together: count and freeCount agree with each other, but the free
    // list starts at 9, far outside the arrays.
    broken_chain["count"] = 3;
    broken_chain["freeCount"] = 1;
    broken_chain["freeList"] = 9;
    for (const json& bad : {long_buckets, short_keys, broken_chain}) {
        SCOPED_TRACE(bad.dump());
        testing_support::TestEngine te{"collections-scene"};
        engine::SceneLoader loader{te->tree()};
        json scene = {{"objects",
                       {{{"name", "H"},
                         {"components", {{{"type", "CollectionsTestMapHolder"}, {"fields", {{"map", bad}}}}}}}}}};
        engine::LogCapture log;
        // A refused field doesn't fail the scene: the component is still created, and its map
        // stays empty as constructed.
        ASSERT_TRUE(loader.load_scene_json(scene));
        EXPECT_TRUE(log.contains("dictionary")) << "the refusal is reported";
        auto* holder = te->tree().active_scene().find_root("H")->get_component<MapHolder>();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->map.Count(), 0);
        // The key a was in the refused record, so finding it would mean that part of the record
        // got through. The Add below shows the map is still usable.
        for (const char* k : {"a", "b", "c", "zz"}) EXPECT_FALSE(holder->map.ContainsKey(k)) << k;
        holder->map.Add("b", 2);
        EXPECT_EQ(holder->map.Item("b"), 2);
    }
}
