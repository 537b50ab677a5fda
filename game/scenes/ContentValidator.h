// ContentValidator — checks level maps and tuning assets against the rules the game relies on.
//
// Level rules: every line has at least two points; exactly two stations are open at the start,
// and they share a line (so a train can run); station ids are unique and every station lies on
// a line, at most once per line; neighbouring points of a line are apart; the camera bounds have
// a size; `multiStationIndex` is above 0; `trainStartLevel` is a level of the train table; a line
// that meets others at several interchanges is the last line listing each of them (or starts with
// two open stations), so it gets its train whichever of them opens second. Line
// names are unique across all levels (the save keys are made from them). Tables: N and M from 2
// to 10, the other arrays long enough.
//
// Economy record, the domain of every field: counters (`MetroLevel`, `openedStationsCount`,
// `upgradesCount`, `curLevelIndex`) 0 to kMaxCount and `offlineLevel` 1 to kMaxCount; money and
// the money-per-second estimate finite and not negative; every price, progression, income,
// speed, speed step and the passenger interval finite and above 0, and the top speed not below
// the base speed; the interval spread, the boarding wait and the offline times finite and not
// negative; the offline shares and the level progress 0 to 1; the last session empty or a time
// in the save's form.
// Sounds: every file the audio clips asset names exists and decodes. Shell settings: the
// addresses the game may open. The outside services' settings (assets/sdk/*.json) and the
// advertising side's (TarnwickCustomSettings.json): read by the readers the game uses, so every
// member is known, of its type and in its range (keys, ids, the attribution key's form).
//
// Every problem is one line "file: field: reason". Reading errors (malformed JSON, numbers too
// large, wrong types, unknown ids) come from AssetError and have the same form. Nothing here
// touches a scene.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/metro/GameData.h"
#include "game/metro/UpgradeTrainData.h"
#include "game/scenes/LevelMap.h"

namespace game {

class ContentValidator {
public:
    /// Upper bound of the record's counters: far beyond what play reaches, and far enough from
    /// the end of int that play can keep adding to them.
    static constexpr int kMaxCount = 1'000'000;

    /// The rules of one level map; `trains` (may be null) bounds the train start levels.
    static std::vector<std::string> CheckLevel(const LevelMap& map, const UpgradeTrainData* trains);
    /// Line names used more than once across the maps.
    static std::vector<std::string> CheckUniqueLineNames(const std::vector<LevelMap>& maps);
    /// Values of the economy record the simulation cannot run with.
    static std::vector<std::string> CheckGameData(const GameData& data, const std::string& file);

    /// Reads and checks the given files; folders are searched (recursively) for *.json. A file
    /// named as one of the game's assets ("tuning/shell.json", "levels/levels.json", …) is
    /// checked as that asset; any other is recognised by its content: a level map, the level
    /// index (its levels are read too), the economy record, a table, the clips or the shell
    /// settings. Sound files are looked for below the folder that holds the clips' folder.
    static std::vector<std::string> ValidatePaths(const std::vector<std::filesystem::path>& paths);
    /// Checks the asset root the game reads: every tuning asset, the level index and every
    /// indexed level, and the sounds.
    static std::vector<std::string> ValidateAssetRoot();
};

}  // namespace game
