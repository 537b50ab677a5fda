// The save code: every entry kind and every key comes back as written; a chat app's spaces and
// line breaks do no harm; codes that are foreign, damaged, cut short, newer, or hold no game a
// load can use are refused, each as what it is.
#include "game/progress/SaveCode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/codec/Base64.h"
#include "engine/codec/Crc32.h"
#include "engine/codec/Deflate.h"

namespace {

using game::SaveCode;
using Refusal = SaveCode::Refusal;

/// A saved game as the store holds one, with another part's keys beside it.
engine::PreferenceTable SavedGame() {
    // The table mixes the entry kinds, int, float and text, with the awkward cases: a key holding
    // a space, a key and a value holding UTF-8 beyond ASCII, and the smallest positive float,
    // which comes back only if the number is written exactly.
    return {
        {"CurLevelIndex", 2},
        {"TutorialStep", 7},
        {"money", std::string("1234.5")},
        {"MetroLevel", 13},
        {"costProgression", 1.08f},
        {"lastSessionDate", std::string("2026-12-23T04:11:51Z")},
        {"Harbour Red", std::string("1101")},
        {"Harbour RedStationPrice", std::string("150/0/0/225/")},
        {"MusicActive", 0},
        {"afattrdataset", std::string("eyJhIjoxfQ==")},
        {"Caf\xC3\xA9", std::string("\xE2\x82\xAC 5")},
        {"Tiny", std::numeric_limits<float>::denorm_min()},
    };
}

/// A code of `version` whose payload is `json`, with a correct checksum.
std::string Code(std::uint8_t version, const std::string& json) {
    // The layout is built here by hand: one version byte, the length of the uncompressed JSON in
    // four bytes, the compressed JSON, then a four-byte checksum. Building it apart from
    // SaveCode::Write lets a test make codes that Write itself would not give.
    const std::vector<std::uint8_t> packed = engine::Deflate::Compress(
        {reinterpret_cast<const std::uint8_t*>(json.data()), json.size()});
    std::vector<std::uint8_t> bytes{version};
    for (int i = 0; i < 4; ++i) {
        // The lowest byte goes first, so a JSON of 300 bytes (0x12C) is stored as 2C 01 00 00.
        bytes.push_back(static_cast<std::uint8_t>(json.size() >> (8 * i)));
    }
    bytes.insert(bytes.end(), packed.begin(), packed.end());
    // The checksum covers the version and the length as well as the payload, so it has to be taken
    // after all three are in place and before its own bytes are added.
    const std::uint32_t crc = engine::Crc32::Of(bytes);
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    }
    return "RLS" + engine::Base64::Encode(bytes, engine::Base64::Alphabet::UrlSafe);
}

TEST(SaveCodeTest, TheWholeTableComesBackAsWritten) {
    const engine::PreferenceTable table = SavedGame();
    const std::string code = SaveCode::Write(table);
    EXPECT_TRUE(code.starts_with("RLS"));
    EXPECT_EQ(
        code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
        std::string::npos)
        << "only characters that survive an address or a chat";
    const SaveCode::Reading reading = SaveCode::Read(code);
    ASSERT_TRUE(reading.table) << reading.detail;
    EXPECT_EQ(*reading.table, table);
    // Writing the table that was read gives the same text again, so nothing in the code depends on
    // how the table was built.
    EXPECT_EQ(SaveCode::Write(*reading.table), code) << "one table, one code";

    // What a chat app may do to it: wrap it, indent it, add a line break at the end.
    std::string wrapped = "  ";
    // Each piece of up to 40 characters gets a line break and an indent. The last piece is
    // shorter, as substr stops at the end of the text, and it also gets a break after it.
    for (std::size_t i = 0; i < code.size(); i += 40) {
        wrapped += code.substr(i, 40) + "\r\n ";
    }
    const SaveCode::Reading again = SaveCode::Read(wrapped);
    ASSERT_TRUE(again.table) << again.detail;
    EXPECT_EQ(*again.table, table);

    // The summary is taken from the table, not from the code: the level comes from CurLevelIndex,
    // and the time needs a lastSessionDate that can be read.
    const SaveCode::Summary summary = SaveCode::Summarise(table);
    EXPECT_EQ(summary.levelIndex, 2);
    EXPECT_TRUE(summary.savedAtUtcTicks.has_value());
}

TEST(SaveCodeTest, CodesThatCannotBeImportedAreRefusedAsWhatTheyAre) {
    const std::string good = SaveCode::Write(SavedGame());
    std::string changed = good;
    // The replacement differs from what was there even when that was an 'A', and both letters
    // belong to the alphabet, so the text stays well formed and only its content is wrong. A
    // character in the middle also carries six full bits, which the last one may not.
    changed[good.size() / 2] = changed[good.size() / 2] == 'A' ? 'B' : 'A';
    const std::string gameJson = R"({"format":1,"values":{"CurLevelIndex":["i",0]}})";
    struct Row {
        const char* what;
        std::string text;
        Refusal refusal;
    };
    // The prefix separates the first refusals: text without "RLS" is foreign, while "RLS" alone is
    // already a damaged code. The '+' belongs to the standard Base64 alphabet but not to the
    // URL-safe one. Rows made with Code() carry a correct checksum, so they are refused for their
    // version or their content and not as damaged.
    const Row rows[] = {
        {"empty", "", Refusal::Foreign},
        {"another text", "hello, this is my save", Refusal::Foreign},
        {"another game's Base64", "eyJsZXZlbCI6M30", Refusal::Foreign},
        {"one character changed", changed, Refusal::Damaged},
        {"cut short", good.substr(0, good.size() - 7), Refusal::Damaged},
        {"cut to its prefix", "RLS", Refusal::Damaged},
        {"a character no code holds", good.substr(0, 20) + "+" + good.substr(21), Refusal::Damaged},
        {"a newer version", Code(2, gameJson), Refusal::Newer},
        {"version 0", Code(0, gameJson), Refusal::Foreign},
        {"not the store's form", Code(1, R"({"level":3})"), Refusal::NotAGame},
        {"no game in it", Code(1, R"({"format":1,"values":{"MusicActive":["i",1]}})"),
         Refusal::NotAGame},
        {"negative money",
         Code(1, R"({"format":1,"values":{"CurLevelIndex":["i",0],)"
                 R"("money":["s","-5"]}})"),
         Refusal::NotAGame},
        {"a level of another kind", Code(1, R"({"format":1,"values":{"CurLevelIndex":["s","2"]}})"),
         Refusal::NotAGame},
        {"a date that is not one",
         Code(1, R"({"format":1,"values":{"CurLevelIndex":["i",0],)"
                 R"("lastSessionDate":["s","yesterday"]}})"),
         Refusal::NotAGame},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const SaveCode::Reading reading = SaveCode::Read(row.text);
        // A refused code gives no table at all, not a partly filled one, and both the detail and
        // the message for its refusal have text.
        EXPECT_FALSE(reading.table.has_value());
        EXPECT_EQ(reading.refusal, row.refusal) << reading.detail;
        EXPECT_FALSE(reading.detail.empty());
        EXPECT_FALSE(SaveCode::Message(row.refusal).empty());
    }
    // This is the counterpart to the rows above: the same helper and JSON with version 1 are
    // accepted, so versions 0 and 2 were refused for the version byte alone.
    const SaveCode::Reading smallest = SaveCode::Read(Code(1, gameJson));
    ASSERT_TRUE(smallest.table) << "the smallest game is a level index: " << smallest.detail;
}

TEST(SaveCodeTest, ALengthBeyondTheBoundIsNotInflated) {
    // A code that says it holds 2 GiB must not make the reader try.
    std::vector<std::uint8_t> bytes{1, 0, 0, 0, 0x80};
    const std::vector<std::uint8_t> packed = engine::Deflate::Compress({});
    bytes.insert(bytes.end(), packed.begin(), packed.end());
    // The checksum is made correct for the false length, so it cannot be the reason for the
    // refusal. The length bytes 00 00 00 80, lowest first, are 0x80000000, or 2147483648.
    const std::uint32_t crc = engine::Crc32::Of(bytes);
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    }
    const SaveCode::Reading reading =
        SaveCode::Read("RLS" + engine::Base64::Encode(bytes, engine::Base64::Alphabet::UrlSafe));
    EXPECT_EQ(reading.refusal, Refusal::Damaged) << reading.detail;
}

}  // namespace
