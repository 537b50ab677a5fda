// Base64 — the standard alphabet of RFC 4648 with '=' padding, the text form of the stored
// records of the advertising side (StoredRecord).
//
// Written here because the header-only Base64 libraries are not packaged in this Debian
// release and the packaged ones are compiled C libraries the web build cannot link.
// Decoding is strict: the text's length is a multiple of 4, only the alphabet appears, and
// padding only at the end; anything else is not Base64 (nullopt).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarnwick {

class Base64 {
public:
    static std::string Encode(const std::vector<std::uint8_t>& bytes);
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace Tarnwick
