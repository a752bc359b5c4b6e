#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace com::tavrin::kelvos {

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};
template <class T>
struct is_shared_ptr : std::false_type {};
template <class T>
struct is_shared_ptr<std::shared_ptr<T>> : std::true_type {};

// Whether a value of T can be missing (a null pointer, an empty optional).
template <class T>
constexpr bool is_nullable_v = std::is_pointer_v<T> || is_optional<T>::value || is_shared_ptr<T>::value;

template <class T>
bool is_missing(const T& v) {
    if constexpr (std::is_pointer_v<T> || is_shared_ptr<T>::value) return v == nullptr;
    else if constexpr (is_optional<T>::value) return !v.has_value();
    else return false;
}

// The default 32-bit hash of a value: integers hash to themselves (64-bit
// ones fold their halves), everything else through std::hash folded to 32 bits.
template <class T>
int32_t default_hash(const T& v) {
    if constexpr (std::is_same_v<T, bool>) return v ? 1 : 0;
    else if constexpr (std::is_enum_v<T>) return default_hash(static_cast<std::underlying_type_t<T>>(v));
    else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4) return static_cast<int32_t>(v);
    else if constexpr (std::is_integral_v<T>) {
        auto u = static_cast<uint64_t>(v);
        return static_cast<int32_t>(static_cast<uint32_t>(u) ^ static_cast<uint32_t>(u >> 32));
    } else if constexpr (is_optional<T>::value) return v ? default_hash(*v) : 0;
    else {
        auto h = static_cast<uint64_t>(std::hash<T>{}(v));
        return static_cast<int32_t>(static_cast<uint32_t>(h) ^ static_cast<uint32_t>(h >> 32));
    }
}

// Equality and hashing of keys; a collection can be given another one by
// overriding its `Comparer`.
template <class T>
class EqualityComparer {
public:
    virtual ~EqualityComparer() = default;
    virtual bool Equals(const T& a, const T& b) const { return a == b; }
    virtual int32_t GetHashCode(const T& v) const { return default_hash(v); }

    static const EqualityComparer& Default() {
        static const EqualityComparer instance;
        return instance;
    }
};

}  // namespace com::tavrin::kelvos
