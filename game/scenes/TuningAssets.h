// TuningAssets — the economy record's asset values and the two upgrade tables, from content.
//
// Files (assets/tuning/):
//   GameData.json            every field of GameData by its own name ("_money" for the money,
//                            "maxMoneyPerSec" for the estimate); all numbers required,
//                            "lastSessionDate" and "_currentLevelProgress" optional
//   UpgradeStationData.json  { "StationUpgradeMultiplier": [ints], "PassengerColor": [colours],
//                              "BasicIncomeMultiplier": [ints], "StationScale": [numbers] }
//   UpgradeTrainData.json    { "TrainUpgradeMultiplier": [ints], "TrainColor": [colours],
//                              "SpeedMultiplier": [ints] }
// Unknown members are refused, so a misspelt field is an error rather than a silent zero. The
// readers throw AssetError naming the file and field; `Load` reads all three into a context.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/JsonReader.h"
#include "game/metro/GameContext.h"

namespace game {

class TuningAssets {
public:
    static constexpr const char* kGameDataAsset = "tuning/GameData";
    static constexpr const char* kStationTableAsset = "tuning/UpgradeStationData";
    static constexpr const char* kTrainTableAsset = "tuning/UpgradeTrainData";

    static void ReadGameData(const engine::JsonReader& root, GameData& data);
    static UpgradeStationData ReadStationTable(const engine::JsonReader& root);
    static UpgradeTrainData ReadTrainTable(const engine::JsonReader& root);

    /// Reads the three assets into `context`; each file that fails is reported in the returned
    /// list ("assets/tuning/...: field: reason") and leaves its part of the context unchanged.
    static std::vector<std::string> Load(GameContext& context);
};

}  // namespace game
