// Base64 — bytes as text (RFC 4648), in two alphabets: the standard one with '=' padding (the
// stored records of the advertising side) and the URL-safe one without padding (the save codes
// a player copies into a chat or a note: letters, digits, '-' and '_' only, no line breaks).
//
// Written here because the header-only Base64 libraries are not packaged in this Debian
// release and the packaged ones are compiled C libraries the web build cannot link.
// Decoding is strict: only the alphabet appears; in the standard form the length is a multiple
// of 4 and padding comes only at the end; in the URL-safe form the length leaves no lone
// character and the unused bits of the last one are zero, so each text has one meaning.
// Anything else is not Base64 (nullopt).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 {
public:
    enum class Alphabet { Standard, UrlSafe };

    static std::string Encode(std::span<const std::uint8_t> bytes,
                              Alphabet alphabet = Alphabet::Standard);
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text,
                                                           Alphabet alphabet = Alphabet::Standard);
};

}  // namespace engine
