/*
 * Converts between bytes and Base64 text through 24-bit groups, each holding three bytes or four
 * 6-bit values. Decoding runs in two steps: Values looks up every character in a reverse table
 * built at compile time, then Join packs the values into bytes. The alphabet chosen also decides
 * the padding and how strictly the last group is checked.
 */
#include "engine/codec/Base64.h"

#include <array>

namespace engine {
namespace {

constexpr std::string_view kStandard =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrlSafe =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// Cannot clash with a real value, since those end at 63.
constexpr std::uint8_t kNotInAlphabet = 0xFF;

using Reverse = std::array<std::uint8_t, 256>;

constexpr Reverse MakeReverse(std::string_view alphabet) {
    Reverse reverse{};
    reverse.fill(kNotInAlphabet);
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        // The index goes through unsigned char because a plain char may be negative.
        reverse[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return reverse;
}
constexpr Reverse kStandardReverse = MakeReverse(kStandard);
constexpr Reverse kUrlSafeReverse = MakeReverse(kUrlSafe);

// The value of each character of `text`; empty when one is not in the alphabet.
std::optional<std::vector<std::uint8_t>> Values(std::string_view text, const Reverse& reverse) {
    std::vector<std::uint8_t> values(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        values[i] = reverse[static_cast<unsigned char>(text[i])];
        if (values[i] == kNotInAlphabet) {
            return std::nullopt;
        }
    }
    return values;
}

// Bytes from 6-bit values, 4 to 3; a last group of 2 or 3 values gives 1 or 2 bytes. With
// `strict`, the bits of that group below its bytes must be zero.
std::optional<std::vector<std::uint8_t>> Join(const std::vector<std::uint8_t>& values,
                                              bool strict) {
    // One leftover character carries 6 bits, too few for a byte.
    if (values.size() % 4 == 1) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(values.size() / 4 * 3 + 2);
    for (std::size_t i = 0; i < values.size(); i += 4) {
        const std::size_t count = std::min<std::size_t>(4, values.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            // Missing values count as zero, so the first value lands in the top 6 bits even in a
            // short group.
            group = group << 6 | (k < count ? values[i + k] : 0);
        }
        const std::size_t out = count - 1;  // 4 values give 3 bytes, 3 give 2, 2 give 1
        // The bits below the bytes produced. "QQ" holds 16 and 16, giving the byte 0x41 with
        // nothing left over; "QR" holds 16 and 17 and leaves 0x1000, so strict decoding refuses
        // it.
        const std::uint32_t unused = out == 3 ? 0 : group & ((1u << (8 * (3 - out))) - 1);
        if (strict && unused != 0) {
            return std::nullopt;
        }
        for (std::size_t b = 0; b < out; ++b) {
            bytes.push_back(static_cast<std::uint8_t>(group >> (16 - 8 * b)));
        }
    }
    return bytes;
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes, Alphabet alphabet) {
    const std::string_view letters = alphabet == Alphabet::UrlSafe ? kUrlSafe : kStandard;
    const bool pad = alphabet == Alphabet::Standard;
    std::string text;
    // Rounds up to whole groups: 4 bytes reserve 8 characters. Unpadded text may need fewer.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Absent bytes are filled with zeros, which leaves the unused bits zero as strict decoding
        // demands. The single byte 0x41 becomes "QQ==", or "QQ" in the URL-safe alphabet.
        const std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16 |
                                    (left > 1 ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0) |
                                    (left > 2 ? static_cast<std::uint32_t>(bytes[i + 2]) : 0);
        text += letters[group >> 18 & 0x3F];
        text += letters[group >> 12 & 0x3F];
        if (left > 1) {
            text += letters[group >> 6 & 0x3F];
        } else if (pad) {
            text += '=';
        }
        if (left > 2) {
            text += letters[group & 0x3F];
        } else if (pad) {
            text += '=';
        }
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text, Alphabet alphabet) {
    if (alphabet == Alphabet::UrlSafe) {
        const auto values = Values(text, kUrlSafeReverse);
        return values ? Join(*values, true) : std::nullopt;
    }
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string_view body = text;
    // At most two '=' are stripped. One that remains, in the middle or as a third at the end, is
    // in no alphabet, so Values rejects it.
    for (int i = 0; i < 2 && !body.empty() && body.back() == '='; ++i) {
        body.remove_suffix(1);
    }
    const auto values = Values(body, kStandardReverse);
    return values ? Join(*values, false) : std::nullopt;
}

}  // namespace engine
