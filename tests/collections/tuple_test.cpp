/*
 * Pins the hash values, equality, text form and stored form of the tuples, using small derived
 * types for two, three and four items and for mixed item types. Hashes are compared with exact
 * numbers, so changing how items combine breaks these tests even if equal tuples still hash alike.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "collections/serializable_tuple.h"
#include "engine/reflect/class_binder.h"  // the field codecs

using namespace com::tavrin::kelvos;

namespace {

struct Pair : SerializableTuple<int, int> {
    Pair() = default;
    Pair(int a, int b) : SerializableTuple(a, b) {}
};
struct Triple : SerializableTuple<int, int, int> {
    Triple() = default;
    Triple(int a, int b, int c) : SerializableTuple(a, b, c) {}
};
struct Quad : SerializableTuple<int, int, int, int> {
    Quad() = default;
    Quad(int a, int b, int c, int d) : SerializableTuple(a, b, c, d) {}
};
struct Named : SerializableTuple<std::string, double> {
    Named() = default;
    Named(std::string a, double b) : SerializableTuple(std::move(a), b) {}
};

// Covers the items whose text is easy to get wrong: an int8_t must print as a number, so 65 gives
// 65 and not the letter A, and a bool prints as True or False.
struct Mixed : SerializableTuple<std::optional<int>, bool, int8_t, const char*> {
    Mixed(std::optional<int> a, bool b, int8_t c, const char* d) : SerializableTuple(a, b, c, d) {}
};
struct Bytes : SerializableTuple<uint8_t, std::optional<std::string>> {
    Bytes(uint8_t a, std::optional<std::string> b) : SerializableTuple(a, std::move(b)) {}
};

}  // namespace

TEST(SerializableTupleTest, HashesCombineAsDocumented) {
    // The first hash times 33, xor the second: 33 ^ 2 = 35. A third item repeats the step: 35 * 33
    // = 1155, and 1155 ^ 3 = 1152.
    EXPECT_EQ(Pair(1, 2).GetHashCode(), 35);
    EXPECT_EQ(Triple(1, 2, 3).GetHashCode(), 1152);
    // Four items combine as two pairs, not one run: 35 * 33 = 1155, then ^ 3 * 33 = 99 gives 1248,
    // and ^ 4 gives 1252.
    EXPECT_EQ(Quad(1, 2, 3, 4).GetHashCode(), 1252);
    // Wrapping 32-bit arithmetic, not overflow.
    EXPECT_EQ(Pair(0x7FFFFFFF, 0).GetHashCode(), static_cast<int32_t>(0x7FFFFFFFu * 33u));
    EXPECT_EQ(Quad(0x7FFFFFFF, -1, 0x40000000, 7).GetHashCode(),
              static_cast<int32_t>((((0xFFFFFFFFu) ^ (0x7FFFFFFFu * 33u)) * 33u) ^ (0x40000000u * 33u) ^ 7u));
}

TEST(SerializableTupleTest, EqualityIsByItemInOrder) {
    Pair a(1, 2), b(1, 2), swapped(2, 1), same_swapped(3, 3);
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_FALSE(a.Equals(&swapped));
    EXPECT_TRUE(same_swapped.Equals(&same_swapped));
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_TRUE(Quad(1, 2, 3, 4) == Quad(1, 2, 3, 4));
    EXPECT_FALSE(Quad(1, 2, 3, 4) == Quad(1, 2, 4, 3));
    EXPECT_EQ(Pair().Item1(), 0);
}

TEST(SerializableTupleTest, TextAndStoredForm) {
    EXPECT_EQ(Triple(1, 2, 3).ToString(), "(1, 2, 3)");
    EXPECT_EQ(Named("key", 2.5).ToString(), "(key, 2.5)");
    // As composite formatting shows items: an absent value as nothing.
    EXPECT_EQ(Mixed(7, true, int8_t{-3}, "text").ToString(), "(7, True, -3, text)");
    EXPECT_EQ(Mixed(std::nullopt, false, int8_t{65}, nullptr).ToString(), "(, False, 65, )");
    EXPECT_EQ(Bytes(200, std::nullopt).ToString(), "(200, )");
    EXPECT_EQ(Bytes(0, "x").ToString(), "(0, x)");
    auto j = engine::record_to_json(Named("key", 2.5));
    EXPECT_EQ(j, (nlohmann::json{{"item1", "key"}, {"item2", 2.5}}));
    Named read;
    engine::record_from_json(read, j);
    EXPECT_TRUE(read == Named("key", 2.5));
    // Item1 is text, so the number 3 is refused, and the tuple keeps the key it had read before.
    EXPECT_THROW(engine::record_from_json(read, nlohmann::json{{"item1", 3}}), engine::SerializationError);
    EXPECT_EQ(read.Item1(), "key");
}
