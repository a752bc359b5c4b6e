/*
 * Feeds the bytes through zlib's running checksum block by block, so the block size has no effect
 * on the result and empty input gives 0.
 */
#include "framework/prefs/crc32.h"

#include <zlib.h>

#include <algorithm>

namespace com::tavrin::kelvos {

int32_t CRC32::Compute(std::string_view bytes) {
    constexpr size_t kBlock = 8192;
    uLong crc = crc32(0L, Z_NULL, 0);
    for (size_t at = 0; at < bytes.size(); at += kBlock) {
        size_t n = std::min(kBlock, bytes.size() - at);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uInt>(n));
    }
    return static_cast<int32_t>(static_cast<uint32_t>(crc));
}

}  // namespace com::tavrin::kelvos
