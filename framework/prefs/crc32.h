#pragma once
#include <cstdint>
#include <string_view>

namespace com::tavrin::kelvos {

// The standard CRC-32 (IEEE 802.3, reflected, as zlib computes it), taken in
// 8192-byte blocks and read as a signed 32-bit number.
class CRC32 {
public:
    static int32_t Compute(std::string_view bytes);
};

}  // namespace com::tavrin::kelvos
