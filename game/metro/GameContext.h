// GameContext — the game's shared state that outlives scene loads: the one GameData record and
// the two upgrade tables.
//
// Held as a runtime service (`engine::Runtime::SetService<GameContext>`), so a reload of the
// game scene keeps the record, and a fresh runtime (every test) starts a fresh one. The scene
// builder creates it from the tuning assets the first time the game scene is built and hands
// its parts to the game manager, as an editor would set the references.
#pragma once

#include "engine/core/Runtime.h"
#include "game/metro/GameData.h"
#include "game/metro/UpgradeStationData.h"
#include "game/metro/UpgradeTrainData.h"

namespace game {

class GameContext {
public:
    GameData gameData;
    UpgradeStationData upgradeStationData;
    UpgradeTrainData upgradeTrainData;

    /// The runtime's context, or nullptr before the first build.
    static GameContext* Of(const engine::Runtime& runtime) {
        return runtime.GetService<GameContext>();
    }
};

}  // namespace game
