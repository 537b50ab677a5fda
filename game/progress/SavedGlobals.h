// SavedGlobals — the global keys of the save: one table of key, store entry, GameData field,
// fresh-game value and domain, read by the load, written by the save and deleted by the level
// change, so the list of keys is written once.
//
// Entries: ints and floats are the store's own entries, prices and amounts are doubles as text
// (SaveFormat), the last save time is a date as text. The domain of each key is the range of
// values play can reach, with a margin; a loaded value outside it (negative money, a metro level
// near the int limit that would overflow the seat and income arithmetic, a zero or negative
// passenger interval) is not the player's progress but damage, and takes the fresh-game value,
// reported by SavedValueReader. Values written by the game are always inside their domains.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/progress/SavedValueReader.h"

namespace engine {
class PreferencesStore;
}

namespace game {

class GameData;

class SavedGlobals {
public:
    /// The keys from "MetroLevel" to "offlineLevel", in the order they are written and read.
    static std::span<const std::string_view> Keys();
    /// The domain of a numeric key of the table; empty for "lastSessionDate" and unknown keys.
    static std::optional<SavedRange> DomainOf(std::string_view key);
    /// The value of a numeric key's field in `data` (ints and floats widened); empty otherwise.
    static std::optional<double> ValueOf(std::string_view key, const GameData& data);

    /// Fills every field of the table from `read`, each with its fresh-game value where the key
    /// is missing or unusable; `now` is the date text a missing "lastSessionDate" takes. Money and
    /// the money-per-second estimate go through their setters, so their events are raised.
    static void Load(const SavedValueReader& read, GameData& data, const std::string& now);
    /// Sets every key of the table from `data` (not committed).
    static void Save(engine::PreferencesStore& store, const GameData& data);
};

}  // namespace game
