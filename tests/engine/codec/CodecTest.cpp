// The byte codecs under the save codes: Base64 in both alphabets (strict decoding), CRC-32 on
// the standard check values, and zlib streams that inflate only to the length they are asked for.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/codec/Base64.h"
#include "engine/codec/Crc32.h"
#include "engine/codec/Deflate.h"

namespace {

using engine::Base64;
using Bytes = std::vector<std::uint8_t>;

// Goes by the string's length, so zero bytes inside it are kept.
Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

TEST(Base64Test, BothAlphabetsOnTheStandardVectors) {
    struct Row {
        std::string bytes, standard, urlSafe;
    };
    // The last two rows reach the characters in which the alphabets differ. FF FE 00 splits into
    // the 6-bit values 63, 63, 56, 0, written //4A or __4A; FB EF BE is 62 four times, + or -. The
    // explicit length 3 is needed because a C string would end at the zero byte.
    const Row rows[] = {
        {"", "", ""},
        {"f", "Zg==", "Zg"},
        {"fo", "Zm8=", "Zm8"},
        {"foo", "Zm9v", "Zm9v"},
        {"foob", "Zm9vYg==", "Zm9vYg"},
        {"fooba", "Zm9vYmE=", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00", 3), "//4A", "__4A"},
        {std::string("\xfb\xef\xbe", 3), "++++", "----"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.standard);
        const Bytes raw = BytesOf(row.bytes);
        EXPECT_EQ(Base64::Encode(raw), row.standard);
        EXPECT_EQ(Base64::Decode(row.standard), raw);
        EXPECT_EQ(Base64::Encode(raw, Base64::Alphabet::UrlSafe), row.urlSafe);
        EXPECT_EQ(Base64::Decode(row.urlSafe, Base64::Alphabet::UrlSafe), raw);
    }
}

TEST(Base64Test, DecodingRefusesWhatIsNotExactlyBase64) {
    // Among these are a wrong length, padding in the middle, characters from outside the alphabet,
    // and "-_8A", which is valid only in the URL-safe one.
    for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "Zm 9v", "=Zm9", "-_8A"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Base64::Decode(bad), std::nullopt);
    }
    // URL-safe: no padding, no standard-only letters, no lone last character, no stray low bits
    // (so a changed last character cannot decode to the same bytes).
    for (const char* bad : {"Zg==", "//4A", "Zm9vY", "Zh", "Zm+v", "Zm9v\n"}) {
        SCOPED_TRACE(bad);
        // "Zh" shows the stray bits: "Zg" is the letter f with four unused low bits at zero, and h
        // sets the lowest of them. A lax decoder would return f for both.
        EXPECT_EQ(Base64::Decode(bad, Base64::Alphabet::UrlSafe), std::nullopt);
    }
}

TEST(Crc32Test, TheCheckValuesOfZlib) {
    EXPECT_EQ(engine::Crc32::Of(BytesOf("123456789")), 0xCBF43926u);
    // For empty input the initial value and the final inversion cancel out, which leaves 0.
    EXPECT_EQ(engine::Crc32::Of(BytesOf("")), 0u);
    EXPECT_EQ(engine::Crc32::Of(BytesOf("The quick brown fox jumps over the lazy dog")),
              0x414FA339u);
}

TEST(DeflateTest, AStreamInflatesToExactlyItsBytes) {
    std::string text;
    for (int i = 0; i < 200; ++i) {
        // The number differs in each piece, so the text is repetitive without being one block
        // repeated.
        text += "{\"money\":[\"s\",\"" + std::to_string(i * 7919) + "\"],";
    }
    const Bytes raw = BytesOf(text);
    const Bytes stream = engine::Deflate::Compress(raw);
    ASSERT_FALSE(stream.empty());
    EXPECT_LT(stream.size(), raw.size() / 2) << "a save's repetitive text shrinks";
    EXPECT_EQ(engine::Deflate::Decompress(stream, raw.size()), raw);
}

TEST(DeflateTest, AWrongLengthOrADamagedStreamIsRefused) {
    // 5004 bytes in all; the first two checks ask for 5003 and 5005.
    const Bytes raw = BytesOf(std::string(5000, 'a') + "tail");
    const Bytes stream = engine::Deflate::Compress(raw);
    EXPECT_EQ(engine::Deflate::Decompress(stream, raw.size() - 1), std::nullopt) << "gives more";
    EXPECT_EQ(engine::Deflate::Decompress(stream, raw.size() + 1), std::nullopt) << "gives fewer";
    EXPECT_EQ(engine::Deflate::Decompress(stream, engine::Deflate::kLargestSize + 1), std::nullopt);
    // The first half lacks the end of the data and the checksum that closes a zlib stream.
    const Bytes cut(stream.begin(), stream.begin() + static_cast<long>(stream.size() / 2));
    EXPECT_EQ(engine::Deflate::Decompress(cut, raw.size()), std::nullopt);
    EXPECT_EQ(engine::Deflate::Decompress(BytesOf("not a zlib stream at all"), 10), std::nullopt);
    // Refused although zero bytes are asked for: even a stream of nothing has a header and a
    // checksum.
    EXPECT_EQ(engine::Deflate::Decompress({}, 0), std::nullopt);
}

}  // namespace
