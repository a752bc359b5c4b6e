/*
 * Checks a lookup that keeps several values under one key, where the dictionary refuses a second.
 * Item returns a view of a key's values, and enumerating the lookup gives one group per key. Views
 * remember the version of the lookup, so the tests separate changes that make an older view fail
 * from calls that leave it usable. Growth, trimming and copying are covered next to the points
 * where they differ from the dictionary.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collections/test_lookup.h"
#include "tests/collections/collections_fixture.h"

using namespace collections_test;
using Lookup = SerializableLookup<std::string, int>;

namespace {

std::vector<int> values_of(const Lookup::LookupCollection& c) {
    std::vector<int> out;
    for (int v : c) out.push_back(v);
    return out;
}

std::vector<std::string> keys_of(const Lookup& l) {
    std::vector<std::string> out;
    for (const auto& g : l) out.push_back(g.Key());
    return out;
}

}  // namespace

TEST(SerializableLookupTest, ValuesComeBackOldestFirstAndTheNewestIsFound) {
    Lookup l;
    l.Add("A", 1);
    l.Add("B", 2);
    l.Add("A", 3);
    l.Add("A", 3);  // equal values are kept too
    // Counts values, not keys: three under A and one under B.
    EXPECT_EQ(l.Count(), 4);
    EXPECT_EQ(values_of(l.Item("A")), (std::vector<int>{1, 3, 3}));
    int v = 0;
    EXPECT_TRUE(l.TryGetValue("A", v));
    EXPECT_EQ(v, 3);
    EXPECT_EQ(keys_of(l), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(l.Contains("B"));
    EXPECT_FALSE(l.Contains("C"));
    // An absent key gives an empty view here, where the dictionary's Item raises.
    EXPECT_EQ(l.Item("C").Count(), 0);
    EXPECT_FALSE(l.TryGetValue("C", v));
    EXPECT_EQ(v, 0);
}

// Every value takes a slot of its own, so 20 values need the step past 17 although there are two
// keys.
TEST(SerializableLookupTest, GrowsLikeTheDictionaryAndKeepsEveryValue) {
    Lookup l;
    for (int i = 0; i < 20; ++i) l.Add(i % 2 ? "odd" : "even", i);
    EXPECT_EQ(capacity_of(l), 37u);  // 3, 7, 17, 37
    EXPECT_EQ(values_of(l.Item("odd")), (std::vector<int>{1, 3, 5, 7, 9, 11, 13, 15, 17, 19}));
    EXPECT_EQ(keys_of(l), (std::vector<std::string>{"even", "odd"}));
}

TEST(SerializableLookupTest, AViewMadeBeforeAChangeFailsOnItsNextRead) {
    for (bool clear : {false, true}) {
        Lookup l;
        l.Add("A", 1);
        l.Add("A", 2);
        l.Add("A", 3);
        auto view = l.Item("A");
        auto e = view.GetEnumerator();
        ASSERT_TRUE(e.MoveNext());
        if (clear) l.Clear();
        else l.Add("B", 9);
        EXPECT_EQ(view.Count(), 3);  // still the values it was made with
        // Has room for the three values, so the exception can only come from the changed version.
        std::vector<int> room(5);
        EXPECT_THROW(view.CopyTo(&room, 0), InvalidOperationException);
        EXPECT_THROW(e.MoveNext(), InvalidOperationException);
    }
    Lookup empty;
    auto view = empty.Item("A");
    empty.Clear();  // clearing an empty lookup changes nothing
    // An array without elements is enough, because an empty view writes nothing.
    std::vector<int> room;
    EXPECT_NO_THROW(view.CopyTo(&room, 0));
}

TEST(SerializableLookupTest, CopyToChecksEveryWrite) {
    Lookup l;
    for (int v : {1, 2, 3}) l.Add("A", v);
    auto view = l.Item("A");
    std::vector<int> five(5);
    view.CopyTo(&five, 2);
    EXPECT_EQ(five, (std::vector<int>{0, 0, 1, 2, 3}));

    std::vector<int> four(4, -1);
    // The room is not measured beforehand, unlike in the dictionary. Values 1 and 2 go to indexes
    // 2 and 3, and the third write, at index 4, raises. A caller that catches this has a partly
    // filled array.
    EXPECT_THROW(view.CopyTo(&four, 2), IndexOutOfRangeException);
    EXPECT_EQ(four, (std::vector<int>{-1, -1, 1, 2}));  // what was written before stays
    // Index -1 fails on the first write, so nothing is changed.
    EXPECT_THROW(view.CopyTo(&four, -1), IndexOutOfRangeException);
    EXPECT_EQ(four[0], -1);
    EXPECT_THROW(view.CopyTo(nullptr, 0), ArgumentNullException);
}

TEST(SerializableLookupTest, ViewsAreReadOnlyAndEnumerationsDoNotRestart) {
    Lookup l;
    l.Add("A", 1);
    auto view = l.Item("A");
    EXPECT_TRUE(view.IsReadOnly());
    EXPECT_THROW(view.Add(2), NotSupportedException);
    EXPECT_THROW(view.Remove(1), NotSupportedException);
    EXPECT_THROW(view.Clear(), NotSupportedException);
    EXPECT_TRUE(view.Contains(1));
    EXPECT_FALSE(view.Contains(2));
    auto e = view.GetEnumerator();
    EXPECT_THROW(e.Reset(), NotSupportedException);
    auto groups = l.GetEnumerator();
    EXPECT_THROW(groups.Reset(), NotSupportedException);
    // The grouping enumeration itself makes no version check.
    ASSERT_TRUE(groups.MoveNext());
    // An Add between two steps is picked up by the running enumeration, whereas the enumerator of
    // a view would raise here.
    l.Add("B", 2);
    EXPECT_TRUE(groups.MoveNext());
    EXPECT_EQ(groups.Current().Key(), "B");
    using NullableKeys = SerializableLookup<const char*, int>;
    EXPECT_THROW((void)NullableKeys().Item(nullptr), ArgumentNullException);
}

// Slots that were never filled must not appear as groups with a default key.
TEST(SerializableLookupTest, AFreshLookupYieldsOnlyUsedSlots) {
    Lookup l;
    EXPECT_TRUE(keys_of(l).empty());
    l.Add("A", 1);
    l.Add("B", 2);
    EXPECT_EQ(keys_of(l), (std::vector<std::string>{"A", "B"}));
}

// B appears first, then A, then C, so the values 1, 2, 3, 4, 5 are packed as 1, 3 for B, 2, 5 for
// A and 4 for C. The capacity becomes exactly 5, which is not in the prime table: trimming does
// not round up.
TEST(SerializableLookupTest, TrimExcessRegroupsByFirstAppearance) {
    Lookup l;
    l.Add("B", 1);
    l.Add("A", 2);
    l.Add("B", 3);
    l.Add("C", 4);
    l.Add("A", 5);
    auto view = l.Item("A");
    l.TrimExcess();
    EXPECT_EQ(capacity_of(l), 5u);
    EXPECT_EQ(engine::record_to_json(l).at("entriesValue"), (nlohmann::json{1, 3, 2, 5, 4}));
    EXPECT_EQ(values_of(l.Item("B")), (std::vector<int>{1, 3}));
    EXPECT_EQ(values_of(l.Item("A")), (std::vector<int>{2, 5}));
    std::vector<int> room(2);
    EXPECT_NO_THROW(view.CopyTo(&room, 0));  // the version is unchanged

    Lookup empty;
    empty.TrimExcess();
    EXPECT_EQ(capacity_of(empty), 0u);
    EXPECT_FALSE(empty.Contains("A"));
    empty.Add("A", 1);
    // Growth from no buckets starts at the first prime again.
    EXPECT_EQ(capacity_of(empty), 3u);
}

TEST(SerializableLookupTest, TheClosedTypeIsAnOrdinaryLookup) {
    TestLookup t;
    t.Add("x", 1);
    EXPECT_EQ(t.Item("x").Count(), 1);
}
