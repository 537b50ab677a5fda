// ContentValidator — checks level maps and tuning assets against the rules the game relies on.
//
// Level rules: every line has at least two points; exactly two stations are open at the start,
// and they share a line (so a train can run); station ids are unique and every station lies on
// a line, at most once per line; neighbouring points of a line are apart; the camera bounds have
// a size; `multiStationIndex` is above 0; `trainStartLevel` is a level of the train table; a line
// that meets others at several interchanges is the last line listing each of them (or starts with
// two open stations), so it gets its train whichever of them opens second. Line
// names are unique across all levels (the save keys are made from them). Tables: N and M from 2
// to 10, the other arrays long enough. Economy record: speeds, intervals and waits usable.
//
// Every problem is one line "file: field: reason". Reading errors (malformed JSON, wrong types,
// unknown ids) come from AssetError and have the same form. Nothing here touches a scene.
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
    /// The rules of one level map; `trains` (may be null) bounds the train start levels.
    static std::vector<std::string> CheckLevel(const LevelMap& map, const UpgradeTrainData* trains);
    /// Line names used more than once across the maps.
    static std::vector<std::string> CheckUniqueLineNames(const std::vector<LevelMap>& maps);
    /// Values of the economy record the simulation cannot run with.
    static std::vector<std::string> CheckGameData(const GameData& data, const std::string& file);

    /// Reads and checks the given files; folders are searched (recursively) for *.json. Each
    /// file is recognised by its content: a level map, the level index (its levels are read
    /// too), the economy record or one of the two tables.
    static std::vector<std::string> ValidatePaths(const std::vector<std::filesystem::path>& paths);
    /// Checks the asset root the game reads: the three tuning assets and every indexed level.
    static std::vector<std::string> ValidateAssetRoot();
};

}  // namespace game
