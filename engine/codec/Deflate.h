// Deflate — bytes compressed as a zlib stream (RFC 1950: deflate with a two-byte header and an
// Adler-32 trailer) and back.
//
// Both ways come from Debian's stb headers (stb_image_write compresses, stb_image inflates), the
// same code on the desktop and in the web build, which has no zlib of its own offline.
// Inflating is bounded: the caller says how many bytes the stream must give, and a stream that
// gives more, fewer, or is not a zlib stream at all is refused, so damaged or hostile input can
// neither crash it nor make it allocate more than asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class Deflate {
public:
    /// The most `Decompress` inflates (16 MiB).
    static constexpr std::size_t kLargestSize = 16u << 20;

    /// `bytes` (not empty: stb's stream of no bytes does not inflate again) as a zlib stream.
    static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> bytes);
    /// The bytes of `stream`, when it inflates to exactly `size` bytes (at most kLargestSize).
    static std::optional<std::vector<std::uint8_t>> Decompress(std::span<const std::uint8_t> stream,
                                                               std::size_t size);
};

}  // namespace engine
