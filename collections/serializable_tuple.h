/*
 * Holds two, three or four items in one value that compares, hashes and prints by its contents.
 * Each item count has its own partial specialisation; the general template has no definition, so
 * another count does not compile. A concrete subclass fills the items through the protected
 * constructors, and fields() hands the private members to the engine's binder. Hashing joins the
 * items' default_hash values with times33, printing sends each item through text_of, and == ends
 * in the virtual Equals.
 */
#pragma once
#include <concepts>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>

#include "collections/equality_comparer.h"
#include "engine/reflect/class_binder.h"  // the field codecs

namespace com::tavrin::kelvos {

namespace tuple_detail {

// Multiplies as unsigned because signed overflow would be undefined; the product wraps modulo 2^32
// instead. For h = 2147483647 the result is 2147483615.
inline int32_t times33(int32_t h) { return static_cast<int32_t>(static_cast<uint32_t>(h) * 33u); }

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

// An item as composite formatting shows it: an absent value (an empty
// optional, a null text) as nothing, a truth value as "True" or "False", an
// 8-bit integer as its number, an item with its own ToString by it.
template <class T>
std::string text_of(const T& v) {
    // The order of the tests matters, since a type takes the first one it passes. bool and the two
    // 8-bit types come before streaming, which would print true as 1 and the number 65 as the
    // letter A; plain char is a distinct type and still streams as a character. Text pointers come
    // before the string conversion, because building a std::string from a null pointer is
    // undefined. A type that passes no test gives an empty text, not a compile error.
    if constexpr (is_optional<T>::value) return v ? text_of(*v) : std::string();
    else if constexpr (std::is_same_v<T, bool>) return v ? "True" : "False";
    else if constexpr (std::is_same_v<T, signed char> || std::is_same_v<T, unsigned char>) return std::to_string(int{v});
    else if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, const char*>) return v ? std::string(v) : std::string();
    else if constexpr (std::is_convertible_v<T, std::string>) return std::string(v);
    else if constexpr (requires { { v.ToString() } -> std::convertible_to<std::string>; }) return v.ToString();
    else if constexpr (requires(std::ostream& os) { os << v; }) {
        // Default stream formatting applies, so a double keeps six significant digits: 0.1234567
        // becomes 0.123457.
        std::ostringstream os;
        os << v;
        return os.str();
    } else return {};
}

}  // namespace tuple_detail

// Immutable groups of two, three or four values with value equality and a
// combined hash, whose items the engine stores. Abstract: a concrete
// subclass gives the engine a type to store.
template <class... T>
class SerializableTuple;

template <class T1, class T2>
class SerializableTuple<T1, T2> {
public:
    virtual ~SerializableTuple() = default;

    template <class S>
    static void fields(engine::RecordBinder<S>& b) {
        // Member pointers let the binder write the items, although the public getters are const.
        b.template field<T1>("item1", &SerializableTuple::item1).template field<T2>("item2", &SerializableTuple::item2);
    }

    const T1& Item1() const { return item1; }
    const T2& Item2() const { return item2; }

    virtual int32_t GetHashCode() const {
        // Only the first hash is multiplied, so item order counts: item hashes 1 and 2 give 2 ^ 33
        // = 35, while 2 and 1 give 1 ^ 66 = 67. Items equal under == need equal default_hash
        // values, or equal tuples would hash apart.
        return default_hash(item2) ^ tuple_detail::times33(default_hash(item1));
    }
    virtual std::string ToString() const {
        return "(" + tuple_detail::text_of(item1) + ", " + tuple_detail::text_of(item2) + ")";
    }
    // Null gives false. Dynamic types are not compared, so objects of two subclasses of one
    // specialisation are equal when their items are. A floating-point NaN item makes a tuple
    // unequal even to itself. An override must stay consistent with GetHashCode.
    virtual bool Equals(const SerializableTuple* other) const {
        return other && item1 == other->item1 && item2 == other->item2;
    }
    // Dispatches on the left operand, so that object's override of Equals decides the result.
    bool operator==(const SerializableTuple& other) const { return Equals(&other); }

protected:
    SerializableTuple() = default;
    SerializableTuple(T1 i1, T2 i2) : item1(std::move(i1)), item2(std::move(i2)) {}
    // Being protected, the copies cannot be used through a base reference, which would leave out
    // the subclass's part. Declaring them also suppresses the implicit moves, so moving a subclass
    // object copies the items.
    SerializableTuple(const SerializableTuple&) = default;
    SerializableTuple& operator=(const SerializableTuple&) = default;

private:
    // The braces value-initialise the items for the default constructor: a number starts at 0, a
    // pointer at null.
    T1 item1{};
    T2 item2{};
};

template <class T1, class T2, class T3>
class SerializableTuple<T1, T2, T3> {
public:
    virtual ~SerializableTuple() = default;

    template <class S>
    static void fields(engine::RecordBinder<S>& b) {
        b.template field<T1>("item1", &SerializableTuple::item1)
            .template field<T2>("item2", &SerializableTuple::item2)
            .template field<T3>("item3", &SerializableTuple::item3);
    }

    const T1& Item1() const { return item1; }
    const T2& Item2() const { return item2; }
    const T3& Item3() const { return item3; }

    virtual int32_t GetHashCode() const {
        // Same step as for a pair, then multiplied once more before the third hash joins: item
        // hashes 1, 2, 3 give 35, then 1155 ^ 3 = 1152.
        int32_t first_two = default_hash(item2) ^ tuple_detail::times33(default_hash(item1));
        return default_hash(item3) ^ tuple_detail::times33(first_two);
    }
    virtual std::string ToString() const {
        return "(" + tuple_detail::text_of(item1) + ", " + tuple_detail::text_of(item2) + ", " +
               tuple_detail::text_of(item3) + ")";
    }
    virtual bool Equals(const SerializableTuple* other) const {
        return other && item1 == other->item1 && item2 == other->item2 && item3 == other->item3;
    }
    bool operator==(const SerializableTuple& other) const { return Equals(&other); }

protected:
    SerializableTuple() = default;
    SerializableTuple(T1 i1, T2 i2, T3 i3) : item1(std::move(i1)), item2(std::move(i2)), item3(std::move(i3)) {}
    SerializableTuple(const SerializableTuple&) = default;
    SerializableTuple& operator=(const SerializableTuple&) = default;

private:
    T1 item1{};
    T2 item2{};
    T3 item3{};
};

template <class T1, class T2, class T3, class T4>
class SerializableTuple<T1, T2, T3, T4> {
public:
    virtual ~SerializableTuple() = default;

    template <class S>
    static void fields(engine::RecordBinder<S>& b) {
        b.template field<T1>("item1", &SerializableTuple::item1)
            .template field<T2>("item2", &SerializableTuple::item2)
            .template field<T3>("item3", &SerializableTuple::item3)
            .template field<T4>("item4", &SerializableTuple::item4);
    }

    const T1& Item1() const { return item1; }
    const T2& Item2() const { return item2; }
    const T3& Item3() const { return item3; }
    const T4& Item4() const { return item4; }

    // Not the three-item chain extended by one step: the third hash is
    // multiplied by itself and the fourth comes in last.
    virtual int32_t GetHashCode() const {
        int32_t first_two = default_hash(item2) ^ tuple_detail::times33(default_hash(item1));
        // Item hashes 1, 2, 3, 4 give first_two = 35, then 1155 ^ 99 ^ 4 = 1252.
        return tuple_detail::times33(first_two) ^ tuple_detail::times33(default_hash(item3)) ^ default_hash(item4);
    }
    virtual std::string ToString() const {
        return "(" + tuple_detail::text_of(item1) + ", " + tuple_detail::text_of(item2) + ", " +
               tuple_detail::text_of(item3) + ", " + tuple_detail::text_of(item4) + ")";
    }
    virtual bool Equals(const SerializableTuple* other) const {
        return other && item1 == other->item1 && item2 == other->item2 && item3 == other->item3 && item4 == other->item4;
    }
    bool operator==(const SerializableTuple& other) const { return Equals(&other); }

protected:
    SerializableTuple() = default;
    SerializableTuple(T1 i1, T2 i2, T3 i3, T4 i4)
        : item1(std::move(i1)), item2(std::move(i2)), item3(std::move(i3)), item4(std::move(i4)) {}
    SerializableTuple(const SerializableTuple&) = default;
    SerializableTuple& operator=(const SerializableTuple&) = default;

private:
    T1 item1{};
    T2 item2{};
    T3 item3{};
    T4 item4{};
};

}  // namespace com::tavrin::kelvos
