/*
 * Computes the checksum a byte at a time through a table built at compile time, so no call has to
 * initialise it.
 */
#include "engine/codec/Crc32.h"

#include <array>

namespace engine {
namespace {

constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

}  // namespace

std::uint32_t Crc32::Of(std::span<const std::uint8_t> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) {
        // One lookup does the work of eight single-bit steps; the mask keeps the index within
        // 0..255.
        c = kTable[(c ^ b) & 0xFFu] ^ (c >> 8);
    }
    // Empty input gives 0, since the two inversions cancel.
    return c ^ 0xFFFFFFFFu;
}

}  // namespace engine
