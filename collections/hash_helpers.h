#pragma once
#include <array>
#include <cstdint>

namespace com::tavrin::kelvos {

// The bucket counts of the hash collections: a fixed table of primes and the
// rule by which a full collection grows.
struct HashHelpers {
    static constexpr int32_t MaxPrimeArrayLength = 0x7FEFFFFD;  // 2146435069
    static const std::array<int32_t, 104> primes;

    // The first prime of the table at least `min`; `min` itself above the
    // table. A negative `min` raises "Arg_HTCapacityOverflow".
    static int32_t GetPrime(int32_t min);
    static int32_t GetMinPrime();
    // Twice the size, rounded up to the table; capped at MaxPrimeArrayLength.
    static int32_t ExpandPrime(int32_t oldSize);
};

}  // namespace com::tavrin::kelvos
