// TransitStatsStore — keeps TransitStats in the preferences store, under keys of its own beside
// the saved game (never one of the save format's keys, and never deleted by the level change):
//
//   stats.passengers, .fares, .stationsOpened, .playSeconds        over all levels
//   stats.level.passengers, .fares, .stationsOpened, .playSeconds  this level
//   stats.level.finished              int: 1 once this level's finish is recorded, else 0
//   stats.line.<line>.passengers, stats.line.<line>.fares         per line of this level
//   stats.finished.count              int, 0 to 10; then for each entry i, oldest first:
//   stats.finished.<i>.name, stats.finished.<i>.playSeconds
//   stats.income.minute               int: the newest minute of the income history
//   stats.income.sums                 the history's 60 sums, oldest first, one space apart
//
// Numbers are doubles as SaveFormat text, from 0 up, except the three ints. A missing key is a
// game from before the statistics and counts from zero in silence. A value that cannot be used
// replaces a value of the player's, so it is reported on the error tier (SavedValueReader) and
// only that value starts again: a damaged finished entry is dropped, a damaged history (or one
// newer than the play time) starts empty, and a damaged play time over all levels comes back as
// this level's and the kept finished levels' together.
//
// Frame phase: the game's load and its saves. Save sets the keys and never commits: the game's
// own save does, in the same commit as the game.
#pragma once

#include <string>
#include <vector>

#include "game/stats/TransitStats.h"

namespace engine {
class PreferencesStore;
}

namespace game {

class TransitStatsStore {
public:
    /// The stats a store holds, with a tally for each of `lineNames` (the current level's lines).
    static TransitStats Load(const engine::PreferencesStore* store,
                             const std::vector<std::string>& lineNames);
    /// Sets every key of `stats` (not committed).
    static void Save(engine::PreferencesStore& store, const TransitStats& stats);
    /// Deletes the tallies of lines no longer played (not committed).
    static void DeleteLines(engine::PreferencesStore& store,
                            const std::vector<std::string>& lineNames);

    /// The key of a line's passengers and of its fares.
    static std::string LinePassengersKey(const std::string& lineName);
    static std::string LineFaresKey(const std::string& lineName);
};

}  // namespace game
