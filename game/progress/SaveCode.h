// SaveCode — the player's whole saved table (the game, the settings and every other part's keys)
// as one line of text to copy into a chat or a note and paste back: the export and import of a
// save, and the form each backup is kept in.
//
// The text is "RLS" and then, in URL-safe Base64 (letters, digits, '-' and '_'; no line breaks),
// a version byte, the length of the table's text (4 bytes, little-endian), that text compressed
// as a zlib stream, and a CRC-32 of everything before it (4 bytes, little-endian). The table's
// text is the store's own JSON form (PreferencesJson), so a code carries every value in its
// entry kind. Whitespace a chat app adds (spaces, line breaks) is ignored when reading.
//
// Reading validates everything before the caller may replace anything: the prefix, the
// encoding, the checksum, the version (a newer one is refused as newer, not as damaged), the
// length, the table's form, and that it holds a game whose global values a load can use. Each
// refusal has a message for the player and a detail for the log. Reading never throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/PreferencesStore.h"

namespace game {

class SaveCode {
public:
    static constexpr std::string_view kPrefix = "RLS";
    static constexpr std::uint8_t kVersion = 1;
    /// The longest table text a code may carry (1 MiB; a played game's is a few KiB).
    static constexpr std::uint32_t kLargestTable = 1u << 20;

    enum class Refusal {
        None,
        Foreign,   ///< not a save code of this game
        Damaged,   ///< cut short or changed on the way
        Newer,     ///< made by a newer version of the game
        NotAGame,  ///< a well-formed code whose values a load cannot use
    };

    struct Reading {
        std::optional<engine::PreferenceTable> table;  ///< set exactly when refusal is None
        Refusal refusal = Refusal::None;
        std::string detail;  ///< what was wrong, for the log and the command line
    };

    /// What a code holds, for the player to recognise it.
    struct Summary {
        int levelIndex = 0;
        /// The time of the save (calendar ticks, UTC); empty when the table holds none.
        std::optional<std::int64_t> savedAtUtcTicks;
    };

    static std::string Write(const engine::PreferenceTable& table);
    static Reading Read(std::string_view text);
    /// What the player is told of a refusal.
    static std::string Message(Refusal refusal);
    static Summary Summarise(const engine::PreferenceTable& table);
};

}  // namespace game
