/*
 * Turns a table of preferences into one line of text and back. Writing makes JSON of the table,
 * compresses it, frames it with a version, a length and a checksum, and encodes the frame. Reading
 * undoes these steps in reverse and stops at the first check that fails, so each later step relies
 * on what the earlier ones proved. Its last check is on the values themselves, which must describe
 * a game. No state is kept between calls.
 */
#include "game/progress/SaveCode.h"

#include <array>
#include <cctype>
#include <vector>

#include "engine/codec/Base64.h"
#include "engine/codec/Crc32.h"
#include "engine/codec/Deflate.h"
#include "engine/prefs/PreferencesJson.h"
#include "game/progress/SaveAndLoad.h"
#include "game/progress/SaveFormat.h"
#include "game/progress/SavedGlobals.h"

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kHeader = 5;  // version and length
constexpr std::size_t kTrailer = 4;
constexpr engine::Base64::Alphabet kUrlSafe = engine::Base64::Alphabet::UrlSafe;

// Appends the low byte first whatever the byte order of the machine: 300 becomes 44, 1, 0, 0.
void PutU32(Bytes& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Does no bounds check: the caller must know that four bytes exist from `at` on. Each byte is
// widened to unsigned before the shift, since a promoted int shifted by 24 could reach the sign
// bit.
std::uint32_t GetU32(const Bytes& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
    }
    return value;
}

SaveCode::Reading Refuse(SaveCode::Refusal refusal, std::string detail) {
    return {std::nullopt, refusal, std::move(detail)};
}

std::string WithoutSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // isspace is undefined for negative values, which a plain char can hold for non-ASCII
        // text, hence the cast.
        if (std::isspace(static_cast<unsigned char>(c)) == 0) {
            out += c;
        }
    }
    return out;
}

/// Why the decoded table is not a game a load can use; empty when it is one.
std::optional<std::string> NotAGame(const engine::PreferenceTable& table) {
    // The level index is required and must be an int of 0 or more. Its kind is tested before
    // std::get, which throws on any other kind.
    const auto level = table.find(SaveAndLoad::kLevelIndexKey);
    if (level == table.end() || !std::holds_alternative<int>(level->second) ||
        std::get<int>(level->second) < 0) {
        return std::string(SaveAndLoad::kLevelIndexKey) + ": no level of a saved game";
    }
    // The tutorial step may be missing, but one that is present must be a non-negative int.
    const auto step = table.find(SaveAndLoad::kTutorialStepKey);
    if (step != table.end() &&
        (!std::holds_alternative<int>(step->second) || std::get<int>(step->second) < 0)) {
        return std::string(SaveAndLoad::kTutorialStepKey) + ": not a tutorial step";
    }
    return SavedGlobals::FirstProblem(table);
}

}  // namespace

std::string SaveCode::Write(const engine::PreferenceTable& table) {
    const std::string json = engine::PreferencesJson::Write(table);
    const Bytes packed = engine::Deflate::Compress(
        {reinterpret_cast<const std::uint8_t*>(json.data()), json.size()});
    Bytes bytes{kVersion};
    PutU32(bytes, static_cast<std::uint32_t>(json.size()));
    bytes.insert(bytes.end(), packed.begin(), packed.end());
    // The checksum is computed before PutU32 appends to the same vector, so it covers version,
    // length and compressed text but not itself.
    PutU32(bytes, engine::Crc32::Of(bytes));
    return std::string(kPrefix) + engine::Base64::Encode(bytes, kUrlSafe);
}

SaveCode::Reading SaveCode::Read(std::string_view text) {
    const std::string code = WithoutSpaces(text);
    if (!code.starts_with(kPrefix)) {
        return Refuse(Refusal::Foreign, "it does not start with " + std::string(kPrefix));
    }
    const std::optional<Bytes> decoded =
        engine::Base64::Decode(std::string_view(code).substr(kPrefix.size()), kUrlSafe);
    if (!decoded) {
        return Refuse(Refusal::Damaged, "it is not URL-safe Base64 after its prefix");
    }
    const Bytes& bytes = *decoded;
    // With fewer than these 9 bytes, the subtraction for `body` could wrap around and the reads of
    // the version, length and checksum could run past the end.
    if (bytes.size() < kHeader + kTrailer) {
        return Refuse(Refusal::Damaged, "it is " + std::to_string(bytes.size()) +
                                            " bytes long, too short for a save code");
    }
    const std::size_t body = bytes.size() - kTrailer;
    const bool intact = engine::Crc32::Of({bytes.data(), body}) == GetU32(bytes, body);
    if (bytes[0] > kVersion) {
        // A newer version may lay out the rest otherwise, so its checksum says nothing here.
        return Refuse(Refusal::Newer, "its version is " + std::to_string(bytes[0]) +
                                          ", this game reads " + std::to_string(kVersion));
    }
    if (!intact) {
        return Refuse(Refusal::Damaged, "its checksum does not match (cut short or changed)");
    }
    // Larger versions have already returned, so only a smaller one with a matching checksum gets
    // here.
    if (bytes[0] != kVersion) {
        return Refuse(Refusal::Foreign, "its version is " + std::to_string(bytes[0]));
    }
    const std::uint32_t length = GetU32(bytes, 1);
    // Tested before inflating, so that an oversized claim is refused without decompressing
    // anything.
    if (length > kLargestTable) {
        return Refuse(Refusal::Damaged, "it says it holds " + std::to_string(length) + " bytes");
    }
    // The compressed part lies between header and trailer: of 100 decoded bytes it is those at 5
    // to 95, 91 in all.
    const std::optional<Bytes> json =
        engine::Deflate::Decompress({bytes.data() + kHeader, body - kHeader}, length);
    if (!json) {
        return Refuse(Refusal::Damaged, "its compressed table does not inflate to its length");
    }
    engine::PreferenceTable table;
    std::string error;
    if (!engine::PreferencesJson::Read(std::string(json->begin(), json->end()), table, error)) {
        return Refuse(Refusal::NotAGame, "its table is not in the store's form (" + error + ")");
    }
    if (const std::optional<std::string> problem = NotAGame(table)) {
        return Refuse(Refusal::NotAGame, *problem);
    }
    return {std::move(table), Refusal::None, {}};
}

std::string SaveCode::Message(Refusal refusal) {
    switch (refusal) {
        case Refusal::None:
            return {};
        case Refusal::Foreign:
            return "That is not a Rushline save code.";
        case Refusal::Damaged:
            return "This save code is damaged or incomplete. Copy the whole code and try again.";
        case Refusal::Newer:
            return "This save code comes from a newer version of Rushline. Update the game, then "
                   "import it.";
        case Refusal::NotAGame:
            return "This save code holds no game Rushline can load.";
    }
    return {};
}

SaveCode::Summary SaveCode::Summarise(const engine::PreferenceTable& table) {
    Summary summary;
    if (const auto it = table.find(SaveAndLoad::kLevelIndexKey); it != table.end()) {
        // A level of another kind leaves the default 0 instead of throwing, so a table that
        // NotAGame has not checked can be summarised too.
        if (const int* level = std::get_if<int>(&it->second)) {
            summary.levelIndex = *level;
        }
    }
    if (const auto it = table.find("lastSessionDate"); it != table.end()) {
        if (const std::string* date = std::get_if<std::string>(&it->second)) {
            summary.savedAtUtcTicks = SaveFormat::ReadDate(*date);
        }
    }
    return summary;
}

}  // namespace game
