/*
 * Converts between UTF-8 bytes and code points, moving six payload bits per continuation byte.
 * Both directions keep no state and report no errors.
 */
#include "engine/ui/Utf8.h"

namespace engine {

std::vector<char32_t> Utf8::Decode(std::string_view s) {
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        if (lead >= 0x80) {
            // The lead byte's high bits give the number of continuation bytes; 0 here marks a byte
            // that cannot start a sequence.
            extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 0;
            if (extra == 0 || i + extra >= s.size()) {
                ++i;  // a stray continuation byte, a bad lead or a cut-off sequence
                continue;
            }
        }
        // The mask keeps the lead's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. C3 A9 gives
        // 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t c = extra == 0 ? lead : (lead & (0x3F >> extra));
        bool ok = true;
        for (std::size_t k = 1; k <= extra && ok; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            ok = (next >> 6) == 0x2;
            c = (c << 6) | (next & 0x3F);
        }
        if (!ok) {
            // Steps over the lead alone, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

void Utf8::Append(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace engine
