// Crc32 — the CRC-32 of zlib, PNG and gzip (polynomial 0xEDB88320, reflected, starting and
// ending inverted), so a damaged or cut copy of some bytes is told from the original.
//
// Written here: the libraries that carry it (zlib) are compiled C libraries the web build
// cannot link, and stb keeps its own private.
#pragma once

#include <cstdint>
#include <span>

namespace engine {

class Crc32 {
public:
    static std::uint32_t Of(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
