// SavedGlobals — every field of GameData in one table: its name, the store key and entry it is
// saved under, its fresh-game value, what the level change does with it, and the domain a loaded
// value must fall in. The load reads it, the save writes it, the level change resets and deletes
// by it, the tuning panel shows and applies fields through it and the headless player's report
// prints it, so the list of fields is written once.
//
// Rows follow GameData's declaration order; the global keys ("MetroLevel" to "offlineLevel") are
// read and written in that order. The store keeps no order of its own, and no fresh value depends
// on a later row (the table's test holds that), so the order is only what a reader of the table
// and of the report sees. Three fields are not global keys: `speedTrainMax` (never saved),
// `curLevelIndex` (saved by SaveAndLoad beside the lines) and `_currentLevelProgress` (computed).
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
#include <variant>

#include "engine/prefs/PreferencesStore.h"
#include "game/progress/SavedValueReader.h"

namespace game {

class GameData;

class SavedGlobals {
public:
    /// A field's value in the field's own type (properties in the type of their getter).
    using Value = std::variant<int, float, double, std::string>;

    // ---- fields by name ------------------------------------------------------------------------
    /// Every field of GameData by its own name ("_money", "maxMoneyPerSec", "curLevelIndex"),
    /// in declaration order.
    static std::span<const std::string_view> Fields();
    /// The value of field `name`; empty for an unknown name.
    static std::optional<Value> Get(std::string_view name, const GameData& data);
    /// Stores `value` in field `name`, a property through its setter (raising its event). False,
    /// with nothing changed, for an unknown name or a value of another type than the field's.
    static bool Set(std::string_view name, GameData& data, const Value& value);

    // ---- the global keys -----------------------------------------------------------------------
    /// The keys from "MetroLevel" to "offlineLevel", in the order they are written and read.
    static std::span<const std::string_view> Keys();
    /// The domain of a numeric key of the table; empty for "lastSessionDate" and unknown keys.
    static std::optional<SavedRange> DomainOf(std::string_view key);
    /// The value of a numeric key's field in `data` (ints and floats widened); empty otherwise.
    static std::optional<double> ValueOf(std::string_view key, const GameData& data);

    // ---- what the save does with them ------------------------------------------------------
    /// Fills every field of the global keys from `read`, each with its fresh-game value where the
    /// key is missing or unusable; `now` is the date text a missing "lastSessionDate" takes. Money
    /// and the money-per-second estimate go through their setters, so their events are raised.
    static void Load(const SavedValueReader& read, GameData& data, const std::string& now);
    /// After a load: the prices, the income per passenger and the train speed that are below
    /// their bases are raised to them (a tuning panel's apply stores them as 0). The offline
    /// values are left as loaded.
    static void RaiseToBases(GameData& data);
    /// Sets every global key from `data` (not committed).
    static void Save(engine::PreferencesStore& store, const GameData& data);
    /// The level change in memory: current values back to their bases, the counters, money,
    /// estimate, offline level and progress to their level-start values, `lastSessionDate` to
    /// `now`; bases and progressions are kept. Properties go through their setters.
    static void ResetForNextLevel(GameData& data, const std::string& now);
    /// Deletes every global key (not committed).
    static void DeleteKeys(engine::PreferencesStore& store);
    /// The first global key of `table` whose value a load could not use (another entry kind,
    /// malformed, outside its domain), as "key: why"; empty when every one present is usable.
    /// Missing keys are no problem: a load gives them their fresh-game values.
    static std::optional<std::string> FirstProblem(const engine::PreferenceTable& table);
};

}  // namespace game
