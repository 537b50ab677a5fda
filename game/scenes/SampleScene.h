// SampleScene — the builder of the game scene "SampleScene": the game manager, the main camera,
// every level of the level index (all present, the manager shows only the current one) and the
// metro templates, with the references an editor would set.
//
// The shared GameContext (GameData and the two tables) is created from the tuning assets the
// first time the scene is built and kept as a runtime service across reloads. Content that
// cannot be read or breaks the validator's rules is logged as an error naming the file and
// field. A bad tuning asset leaves its part of the context at its defaults. A level that cannot
// be read stops the game from starting: the scene then holds the manager without levels and a
// screen naming the files, and the other parts of the game are not installed, so nothing loads or
// saves the player's game. (Playing on without that level would renumber the levels after it,
// and the saved level index with them.) `Extension` lets the other parts of the game add their
// objects and connect to the manager's hooks after the map is built; it gets what the map
// builder made (MetroParts).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/metro/GameContext.h"
#include "game/metro/MetroParts.h"
#include "game/scenes/LevelMap.h"

namespace game {

class SampleScene {
public:
    static constexpr const char* kName = "SampleScene";
    /// The map's camera.
    static constexpr const char* kCamera = "Main Camera";
    /// The canvas of the screen shown instead of the game when a level cannot be read.
    static constexpr const char* kContentErrorCanvas = "ContentErrorCanvas";
    using Extension = std::function<void(engine::Runtime&, const MetroParts&)>;

    /// Registers the builder under "SampleScene".
    static void Register(engine::Runtime& rt, Extension extension = {});

    /// The shared context, loaded from the tuning assets on first use.
    static GameContext& EnsureContext(engine::Runtime& rt);
    struct LevelList {
        /// The maps that read and pass the validator, in the index's order.
        std::vector<LevelMap> maps;
        /// Every problem found, each naming its file and field.
        std::vector<std::string> problems;
        /// The files those problems are in ("assets/levels/…"), each once.
        std::vector<std::string> brokenFiles;
    };
    /// The maps of the level index, in order, with what is wrong with the others.
    static LevelList LoadLevels(const UpgradeTrainData* trains);
    /// Builds the scene's objects from `maps` into the active scene: the manager, the main
    /// camera and every level.
    static MetroParts BuildWith(engine::Runtime& rt, const std::vector<LevelMap>& maps);
    /// The screen a game that cannot start shows, naming the files it cannot read.
    static void BuildContentError(engine::Runtime& rt, const std::vector<std::string>& files);
};

}  // namespace game
