/*
 * Exercises the dictionary through its typed and untyped members, its enumerators, its key and
 * value views and its debug views, after first pinning the prime table that sets its capacities.
 * Internal layout is observed from outside: capacity_of reads the length of the stored bucket
 * array, and pairs_of lists live entries in slot order, which shows where a new entry landed.
 * Errors are compared by message through message_of, so the message identifiers are part of the
 * tested contract.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "collections/debug_views.h"
#include "collections/hash_helpers.h"
#include "collections/test_dictionary.h"
#include "tests/collections/collections_fixture.h"

using namespace collections_test;
using Dict = SerializableDictionary<std::string, int>;

// "k0", "k1", ... (appended, not "k" + text: GCC 12 at -O3 warns falsely on that).
static std::string key(int i) {
    std::string k = "k";
    k += std::to_string(i);
    return k;
}
using P = Dict::Pair;

// E is named by the caller and Fn is deduced. An exception of another type passes through and
// fails the test, while no exception gives the placeholder text, which then shows up in the failed
// comparison.
template <class E, class Fn>
std::string message_of(Fn&& fn) {
    try {
        fn();
    } catch (const E& e) {
        return e.what();
    }
    return "(nothing raised)";
}

TEST(HashHelpersTest, PrimeTableAndGrowthRule) {
    EXPECT_EQ(HashHelpers::primes.size(), 104u);
    EXPECT_EQ(std::vector<int32_t>(HashHelpers::primes.begin(), HashHelpers::primes.begin() + 12),
              (std::vector<int32_t>{3, 7, 11, 17, 23, 29, 37, 47, 59, 71, 89, 107}));
    EXPECT_EQ(HashHelpers::primes[71], 7199369);
    EXPECT_EQ(HashHelpers::primes[73], 10367101);
    EXPECT_EQ(HashHelpers::primes[103], 2146435069);
    EXPECT_EQ(HashHelpers::GetPrime(0), 3);
    // The smallest table prime not below the request: 8 gives 11, since 7 is too small.
    EXPECT_EQ(HashHelpers::GetPrime(8), 11);
    EXPECT_EQ(HashHelpers::GetPrime(2146435070), 2146435070);  // above the table: itself
    EXPECT_EQ(HashHelpers::GetMinPrime(), 3);
    EXPECT_EQ(message_of<ArgumentException>([] { HashHelpers::GetPrime(-1); }), "Arg_HTCapacityOverflow");

    // Each step doubles and then takes the next table prime: 3 doubles to 6 and gives 7, 7 to 14
    // and gives 17, 17 to 34 and gives 37.
    std::vector<int32_t> growth{3};
    while (growth.size() < 9) growth.push_back(HashHelpers::ExpandPrime(growth.back()));
    EXPECT_EQ(growth, (std::vector<int32_t>{3, 7, 17, 37, 89, 197, 431, 919, 1931}));
    EXPECT_EQ(HashHelpers::ExpandPrime(1500000000), 2146435069);  // doubled past the largest length
    // At the largest length the doubled size wraps negative and is refused.
    EXPECT_EQ(message_of<ArgumentException>([] { HashHelpers::ExpandPrime(2146435069); }), "Arg_HTCapacityOverflow");
}

// A full map grows on the next Add, not on the one that fills it. The fourth key takes capacity 3
// to 7, and the eighth takes 7 to 17. Slot order must survive both rebuilds.
TEST(SerializableDictionaryTest, GrowsThroughThePrimesKeepingInsertionOrder) {
    Dict d;
    EXPECT_EQ(capacity_of(d), 3u);
    for (int i = 0; i < 3; ++i) d.Add(key(i), i);
    EXPECT_EQ(capacity_of(d), 3u);
    d.Add("k3", 3);
    EXPECT_EQ(capacity_of(d), 7u);
    for (int i = 4; i < 8; ++i) d.Add(key(i), i);
    EXPECT_EQ(capacity_of(d), 17u);
    std::vector<P> expected;
    for (int i = 0; i < 8; ++i) expected.push_back({key(i), i});
    EXPECT_EQ(pairs_of(d), expected);
    // A requested capacity is rounded up to a prime without doubling, so 8 gives 11 and not 17.
    EXPECT_EQ(capacity_of(Dict(8)), 11u);
}

// Keys a, b and c take slots 0, 1 and 2. Removing a and then c leaves a free list of 2 followed by
// 0, so x goes to slot 2 and y to slot 0. Enumeration follows slots, hence y, b, x: insertion
// order holds only while no freed slot is reused.
TEST(SerializableDictionaryTest, FreedSlotsAreReusedLastFreedFirst) {
    Dict d;
    d.Add("a", 1);
    d.Add("b", 2);
    d.Add("c", 3);
    EXPECT_TRUE(d.Remove("a"));
    EXPECT_TRUE(d.Remove("c"));
    EXPECT_FALSE(d.Remove("c"));
    EXPECT_EQ(d.Count(), 1);
    d.Add("x", 10);  // takes c's slot, freed last
    d.Add("y", 20);  // then a's
    EXPECT_EQ(pairs_of(d), (std::vector<P>{{"y", 20}, {"b", 2}, {"x", 10}}));
    EXPECT_EQ(d.Count(), 3);
    EXPECT_EQ(capacity_of(d), 3u);  // no growth while slots were free
}

// Item with one argument reads and raises for an absent key; with two it writes. Writing to an
// existing key keeps its slot, so a stays ahead of b with its new value 7.
TEST(SerializableDictionaryTest, AddRefusesDuplicatesWhileItemOverwritesInPlace) {
    Dict d;
    d.Add("a", 1);
    d.Add("b", 2);
    EXPECT_EQ(message_of<ArgumentException>([&] { d.Add("a", 9); }), "Argument_AddingDuplicate");
    EXPECT_EQ(d.Item("a"), 1);
    d.Item("a", 7);
    EXPECT_EQ(pairs_of(d), (std::vector<P>{{"a", 7}, {"b", 2}}));
    EXPECT_THROW(d.Item("zz"), KeyNotFoundException);
    // Starts at -1 so that the 0 below proves a failed lookup overwrites the output with the
    // default value.
    int v = -1;
    EXPECT_FALSE(d.TryGetValue("zz", v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(d.TryGetValue("b", v));
    EXPECT_EQ(v, 2);
}

// New keys go to the front, so the chain runs 5, 4, 3, 2, 1, 0. Removing 3 must join 4 to 2,
// removing 5 must move the bucket's head to 4, and removing 0 must end the chain at 1. A wrong
// link would lose one of the surviving keys.
TEST(SerializableDictionaryTest, ChainsSurviveRemovalInTheMiddle) {
    CollidingDictionary d;  // one chain holding every key
    for (int i = 0; i < 6; ++i) d.Add(i, i * 10);
    EXPECT_TRUE(d.Remove(3));
    EXPECT_TRUE(d.Remove(5));  // the head of the chain
    EXPECT_TRUE(d.Remove(0));  // its tail
    for (int k : {1, 2, 4}) EXPECT_EQ(d.Item(k), k * 10);
    for (int k : {0, 3, 5}) EXPECT_FALSE(d.ContainsKey(k));
}

// Each row changes the map behind a running enumerator. Overwriting a value counts as a change
// although no entry moves, while removing an absent key does not. The trim row works on two live
// entries with no freed slot between them.
TEST(SerializableDictionaryTest, AChangeInvalidatesEnumeratorsButNoOpsDoNot) {
    struct Case {
        const char* what;
        void (*change)(Dict&);
        bool invalidates;
    } cases[] = {
        {"add", [](Dict& d) { d.Add("z", 0); }, true},
        {"overwrite", [](Dict& d) { d.Item("a", 5); }, true},
        {"remove", [](Dict& d) { d.Remove("a"); }, true},
        {"clear", [](Dict& d) { d.Clear(); }, true},
        {"remove of an absent key", [](Dict& d) { d.Remove("nope"); }, false},
        {"trim", [](Dict& d) { d.TrimExcess(); }, false},
    };
    for (const auto& c : cases) {
        Dict d;
        d.Add("a", 1);
        d.Add("b", 2);
        auto e = d.GetEnumerator();
        // The enumerator now stands on a with b still ahead, so a later exception comes from the
        // change and not from having reached the end.
        ASSERT_TRUE(e.MoveNext());
        c.change(d);
        if (c.invalidates) {
            // The change is noticed at the next step, and Reset refuses as well: an invalidated
            // enumerator can't be rewound and has to be fetched anew.
            EXPECT_EQ(message_of<InvalidOperationException>([&] { e.MoveNext(); }), "InvalidOperation_EnumFailedVersion")
                << c.what;
            EXPECT_THROW(e.Reset(), InvalidOperationException) << c.what;
        } else {
            EXPECT_NO_THROW(e.MoveNext()) << c.what;
        }
    }
    Dict empty;
    auto e = empty.GetEnumerator();
    empty.Clear();  // clearing an empty map changes nothing
    EXPECT_FALSE(e.MoveNext());
}

// The untyped accessors raise before the first MoveNext and after the last one, where the typed
// Current returns an empty pair. Code that uses the typed form must therefore rely on the result
// of MoveNext.
TEST(SerializableDictionaryTest, UntypedCurrentOnlyBetweenStartAndEnd) {
    Dict d;
    d.Add("a", 1);
    auto e = d.UntypedGetEnumerator();
    EXPECT_EQ(message_of<InvalidOperationException>([&] { e.UntypedCurrent(); }), "InvalidOperation_EnumOpCantHappen");
    ASSERT_TRUE(e.MoveNext());
    auto entry = std::any_cast<DictionaryEntry>(e.UntypedCurrent());
    EXPECT_EQ(std::any_cast<std::string>(entry.Key), "a");
    EXPECT_EQ(std::any_cast<int>(e.Value()), 1);
    EXPECT_FALSE(e.MoveNext());
    EXPECT_THROW(e.Key(), InvalidOperationException);
    EXPECT_EQ(e.Current(), P{});  // the typed element has no checks
    e.Reset();
    ASSERT_TRUE(e.MoveNext());
    // The two enumerators box different things: the one from UntypedGetEnumerator yields a
    // DictionaryEntry, this one a typed pair. A caller's any_cast has to match the source.
    auto pairs = d.GetEnumerator();
    ASSERT_TRUE(pairs.MoveNext());
    EXPECT_EQ(std::any_cast<P>(pairs.UntypedCurrent()), (P{"a", 1}));
}

namespace {
// A value that counts its copies.
struct Tracked {
    // Shared by all instances, so a test must zero it after filling its map and before the part it
    // measures.
    static inline int copies = 0;
    int v = 0;
    Tracked() = default;
    Tracked(int v) : v(v) {}
    // Declaring the copy operations suppresses the implicit moves, so moving a Tracked lands here
    // and is counted too.
    Tracked(const Tracked& o) : v(o.v) { ++copies; }
    Tracked& operator=(const Tracked& o) {
        v = o.v;
        ++copies;
        return *this;
    }
    // Compares v alone, because the static counter is not part of an object; pairs holding a
    // Tracked need it to be comparable.
    bool operator==(const Tracked&) const = default;
};
}  // namespace

// Walks the map in every form used here: enumerator, structured bindings, iterator, key view and
// value view. Each must hand out references into the map; one that returned a value by copy would
// raise the counter.
TEST(SerializableDictionaryTest, EnumerationCopiesNoKeyAndNoValue) {
    SerializableDictionary<std::string, Tracked> d;
    for (int i = 0; i < 5; ++i) d.Add(key(i) + " long enough to live outside the string itself", Tracked(i));
    // Leaves a freed slot in the middle, so the walks must also step over it.
    d.Remove(key(2) + " long enough to live outside the string itself");
    Tracked::copies = 0;
    int sum = 0;
    size_t length = 0;
    for (auto e = d.GetEnumerator(); e.MoveNext();) {
        sum += e.Current().Value.v;
        length += e.Current().Key.size();
    }
    for (const auto& [k, v] : d) sum += v.v;
    for (auto it = d.begin(); it != d.end(); ++it) sum += it->Value.v;
    for (auto e = d.Keys().GetEnumerator(); e.MoveNext();) length += e.Current().size();
    for (auto e = d.Values().GetEnumerator(); e.MoveNext();) sum += e.Current().v;
    EXPECT_EQ(Tracked::copies, 0);
    // Values 0, 1, 3 and 4 remain and four of the walks add them up: 4 * 8 = 32.
    EXPECT_EQ(sum, 4 * (0 + 1 + 3 + 4));
    // Two walks add key lengths over four keys. A key is 2 characters plus a 46-character suffix,
    // so 2 * 4 * 48 = 384.
    EXPECT_EQ(length, 2u * 4 * (2 + 46));
    // Outside the steps the typed element is the empty pair.
    auto e = d.GetEnumerator();
    EXPECT_EQ(e.Current(), (SerializableDictionary<std::string, Tracked>::Pair{}));
    while (e.MoveNext()) {
    }
    EXPECT_EQ(e.Current().Key, "");
}

// Five keys force capacity 7, and two removals leave holes in slots 1 and 3. Trimming moves the
// three live entries to slots 0 to 2 in their old order and shrinks to the smallest prime that
// holds them, 3. The values are key lengths, which is why THREE finds 5.
TEST(SerializableDictionaryTest, TrimExcessRenumbersDenselyAndKeepsTheComparer) {
    CaseInsensitiveDictionary d;
    for (const char* k : {"One", "Two", "Three", "Four", "Five"}) d.Add(k, static_cast<int>(std::string(k).size()));
    d.Remove("two");
    d.Remove("FOUR");
    d.TrimExcess();
    EXPECT_EQ(capacity_of(d), 3u);
    auto j = engine::record_to_json(d);
    // The stored count covers used slots, freed ones included. It equals the number of live
    // entries here only because the trim emptied the free list, shown by freeCount 0 and freeList
    // -1.
    EXPECT_EQ(j.at("count"), 3);
    EXPECT_EQ(j.at("freeCount"), 0);
    EXPECT_EQ(j.at("freeList"), -1);
    EXPECT_EQ(j.at("entriesKey"), (nlohmann::json{"One", "Three", "Five"}));
    // Found through the subclass's comparer after the rebuild.
    EXPECT_EQ(d.Item("THREE"), 5);
    EXPECT_TRUE(d.ContainsKey("five"));
    EXPECT_THROW(d.Add("ONE", 0), ArgumentException);
}

// Trimming an empty map drops to capacity 0, unlike a new map, which starts at 3. Lookup and
// removal must test for that before they compute a bucket index, and Add must allocate first.
TEST(SerializableDictionaryTest, AnEmptyTrimmedMapFindsNothingAndStartsAgainAtThree) {
    Dict d;
    d.Add("a", 1);
    d.Remove("a");
    d.TrimExcess();
    EXPECT_EQ(capacity_of(d), 0u);
    EXPECT_FALSE(d.ContainsKey("a"));
    EXPECT_FALSE(d.Remove("a"));  // no bucket to divide by
    int v = 0;
    EXPECT_FALSE(d.TryGetValue("a", v));
    d.Add("b", 2);
    EXPECT_EQ(capacity_of(d), 3u);
    EXPECT_EQ(d.Item("b"), 2);
}

TEST(SerializableDictionaryTest, ContainsValueSkipsFreedEntriesAndMatchesMissingValues) {
    SerializableDictionary<int, const char*> d;
    static const char* hello = "hello";
    d.Add(1, nullptr);
    d.Add(2, hello);
    EXPECT_TRUE(d.ContainsValue(nullptr));
    d.Remove(1);  // the freed entry's value reads as missing too, but is not live
    EXPECT_FALSE(d.ContainsValue(nullptr));
    EXPECT_TRUE(d.ContainsValue(hello));
    EXPECT_TRUE(d.Contains({2, hello}));
    // Key 2 is present but holds hello, so the pair is not found and the entry stays for the next
    // line to remove.
    EXPECT_FALSE(d.Remove({2, nullptr}));  // key and value must both match
    EXPECT_TRUE(d.Remove({2, hello}));
    EXPECT_EQ(d.Count(), 0);
}

TEST(SerializableDictionaryTest, MissingKeysAreRefusedEverywhere) {
    SerializableDictionary<const char*, int> d;
    // Returns the parameter name carried by the exception, or a placeholder if nothing was raised.
    auto param = [](auto fn) {
        try {
            fn();
        } catch (const ArgumentNullException& e) {
            return e.ParamName();
        }
        return std::string("(nothing raised)");
    };
    EXPECT_EQ(param([&] { d.Add(nullptr, 1); }), "key");
    // The map is empty here, yet the null key is still refused: the check comes before any
    // shortcut for an empty map.
    EXPECT_EQ(param([&] { d.ContainsKey(nullptr); }), "key");
    EXPECT_EQ(param([&] { d.Remove(nullptr); }), "key");
    EXPECT_EQ(param([&] { d.Item(nullptr, 2); }), "key");
    EXPECT_EQ(d.Count(), 0);
}

// Untyped reads are lenient and untyped writes strict. Reading with a key of the wrong type gives
// an empty result and removing with one does nothing, but writing with one raises. An empty
// std::any stands for a missing argument and is refused as a key even when reading.
TEST(SerializableDictionaryTest, UntypedMembersCheckTypes) {
    Dict d;
    d.Add("a", 1);
    EXPECT_EQ(std::any_cast<int>(d.UntypedItem(std::string("a"))), 1);
    EXPECT_FALSE(d.UntypedItem(42).has_value());  // a key of another type: none
    EXPECT_FALSE(d.UntypedItem(std::string("zz")).has_value());
    EXPECT_THROW(d.UntypedItem(std::any{}), ArgumentNullException);
    EXPECT_FALSE(d.UntypedContains(3.5));
    d.UntypedRemove(3.5);  // ignored
    EXPECT_EQ(d.Count(), 1);

    // Rows with an empty message expect the missing-argument error, which the handler below also
    // catches. The last row fixes an order: a missing value is reported before the wrong type of
    // the key.
    struct Case {
        std::any key, value;
        std::string message, param;
    } cases[] = {
        {{}, 1, "", "key"},
        {std::string("b"), {}, "", "value"},
        {7, 1, "Arg_WrongType", "key"},
        {std::string("b"), std::string("one"), "Arg_WrongType", "value"},
        // Both of the wrong type: the key is checked first.
        {7, std::string("one"), "Arg_WrongType", "key"},
        {7, {}, "", "value"},
    };
    for (bool add : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(add ? "add" : "set");
            try {
                if (add) d.UntypedAdd(c.key, c.value);
                else d.UntypedItem(c.key, c.value);
                ADD_FAILURE() << "nothing raised for " << c.param;
            } catch (const ArgumentException& e) {
                EXPECT_EQ(e.what(), c.message);
                EXPECT_EQ(e.ParamName(), c.param);
            }
        }
    }
    // Six rows through two write paths make twelve refusals, and none may leave an entry behind.
    EXPECT_EQ(d.Count(), 1);
    d.UntypedItem(std::string("b"), 2);
    EXPECT_EQ(d.Item("b"), 2);
    EXPECT_EQ(d.Count(), 2);

    SerializableDictionary<int, const char*> nullable;
    nullable.UntypedAdd(1, std::any{});  // a value that may be missing
    EXPECT_EQ(nullable.Item(1), nullptr);
}

// The index is checked against the array first, then the room behind it against the live entries.
// With three places and two live entries, index 4 is out of range, index 2 leaves one place and is
// too small, and index 1 fits exactly.
TEST(SerializableDictionaryTest, CopyToChecksTheArrayThenCopiesLiveEntriesInOrder) {
    Dict d;
    d.Add("a", 1);
    d.Add("b", 2);
    d.Add("c", 3);
    d.Remove("b");
    EXPECT_THROW(d.CopyTo(nullptr, 0), ArgumentNullException);
    std::vector<P> room(3);
    try {
        d.CopyTo(&room, 4);
        ADD_FAILURE();
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "ArgumentOutOfRange_Index");
        EXPECT_EQ(e.ParamName(), "index");
        EXPECT_EQ(e.ActualValue(), 4);
    }
    EXPECT_THROW(d.CopyTo(&room, -1), ArgumentOutOfRangeException);
    EXPECT_EQ(message_of<ArgumentException>([&] { d.CopyTo(&room, 2); }), "Arg_ArrayPlusOffTooSmall");
    d.CopyTo(&room, 1);
    // Place 0 keeps its empty pair, since nothing before the index is written.
    EXPECT_EQ(room, (std::vector<P>{{}, {"a", 1}, {"c", 3}}));

    // An empty error marks an array that must be accepted: typed pairs, DictionaryEntry items or
    // plain objects. The last two rows have a fitting element type but are refused for their rank
    // and for a lower bound of 1.
    struct Case {
        UntypedArray array;
        std::string error;
    } cases[] = {
        {UntypedArray::Of<P>(2), ""},
        {UntypedArray::Of<DictionaryEntry>(2), ""},
        {UntypedArray::Objects(2), ""},
        {UntypedArray::Of<int>(2), "Argument_InvalidArrayType"},
        {UntypedArray(typeid(P), 4, 2), "Arg_RankMultiDimNotSupported"},
        {UntypedArray(typeid(P), 2, 1, 1), "Arg_NonZeroLowerBound"},
    };
    for (auto& c : cases) {
        if (c.error.empty()) {
            d.UntypedCopyTo(&c.array, 0);
            EXPECT_TRUE(c.array[1].has_value());
        } else {
            EXPECT_EQ(message_of<ArgumentException>([&] { d.UntypedCopyTo(&c.array, 0); }), c.error);
        }
    }
    auto entries = UntypedArray::Of<DictionaryEntry>(2);
    d.UntypedCopyTo(&entries, 0);
    // Entry c sits in slot 2 of the map but lands at index 1, because the freed slot of b leaves
    // no gap in the copy.
    EXPECT_EQ(std::any_cast<std::string>(std::any_cast<DictionaryEntry>(entries[1]).Key), "c");
}

TEST(SerializableDictionaryTest, KeyAndValueViewsAreLiveAndReadOnly) {
    Dict d;
    // Taken while the map is empty, so the counts below show that the view reads the map and holds
    // no snapshot.
    auto& keys = d.Keys();
    EXPECT_EQ(&keys, &d.Keys());  // made once and kept
    d.Add("a", 1);
    d.Add("b", 2);
    EXPECT_EQ(keys.Count(), 2);
    EXPECT_TRUE(keys.Contains("b"));
    EXPECT_TRUE(d.Values().Contains(2));
    EXPECT_EQ(keys.DebuggerDisplay(), "Count = 2");
    EXPECT_EQ(message_of<NotSupportedException>([&] { keys.Add("c"); }), "NotSupported_KeyCollectionSet");
    EXPECT_EQ(message_of<NotSupportedException>([&] { d.Values().Clear(); }), "NotSupported_ValueCollectionSet");
    std::vector<int> values(3);
    d.Values().CopyTo(&values, 1);
    EXPECT_EQ(values, (std::vector<int>{0, 1, 2}));
    // Two values from index 2 would need four places, and the array has three.
    EXPECT_THROW(d.Values().CopyTo(&values, 2), ArgumentException);
    auto wrong = UntypedArray::Of<double>(2);
    EXPECT_THROW(keys.UntypedCopyTo(&wrong, 0), ArgumentException);
    auto e = keys.GetEnumerator();
    EXPECT_THROW(e.UntypedCurrent(), InvalidOperationException);
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), "a");
    d.Remove("a");
    // The view's enumerator follows the map's changes, so a removal made through the map
    // invalidates it as well.
    EXPECT_THROW(e.MoveNext(), InvalidOperationException);
    EXPECT_EQ(&keys.SyncRoot(), &d.SyncRoot());

    EXPECT_EQ((IDictionaryDebugView<std::string, int>(&d).Items()), (std::vector<P>{{"b", 2}}));
    EXPECT_EQ((DictionaryKeyCollectionDebugView<std::string, int>(&keys).Items()), std::vector<std::string>{"b"});
    EXPECT_THROW((DictionaryValueCollectionDebugView<std::string, int>(nullptr)), ArgumentNullException);
    EXPECT_THROW((IDictionaryDebugView<std::string, int>(nullptr)), ArgumentNullException);
}

TEST(SerializableDictionaryTest, TheClosedTypeIsAnOrdinaryMap) {
    TestDictionary t;
    t.Add("one", 1);
    EXPECT_EQ(t.Item("one"), 1);
}
