// SampleScene — the builder of the game scene "SampleScene": the game manager, the main camera,
// every level of the level index (all present, the manager shows only the current one) and the
// metro templates, with the references an editor would set.
//
// The shared GameContext (GameData and the two tables) is created from the tuning assets the
// first time the scene is built and kept as a runtime service across reloads. Content that
// cannot be read or breaks the validator's rules is logged as an error naming the file and
// field: a bad tuning asset leaves its part of the context at its defaults, a bad level map is
// left out of the game. `Extension` lets the other parts of the game add their objects and fill
// the manager's hooks after the map is built.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/metro/GameContext.h"
#include "game/scenes/LevelMap.h"

namespace game {

class GameManager;

class SampleScene {
public:
    static constexpr const char* kName = "SampleScene";
    using Extension = std::function<void(engine::Runtime&, GameManager&)>;

    /// Registers the builder under "SampleScene".
    static void Register(engine::Runtime& rt, Extension extension = {});

    /// The shared context, loaded from the tuning assets on first use.
    static GameContext& EnsureContext(engine::Runtime& rt);
    /// The maps of the level index, in order; unreadable or invalid maps are logged and skipped.
    static std::vector<LevelMap> LoadLevels(const UpgradeTrainData* trains);
    /// Builds the scene's objects from `maps` into the active scene; returns the manager.
    static GameManager* BuildWith(engine::Runtime& rt, const std::vector<LevelMap>& maps);
};

}  // namespace game
