// LevelIndex — the order of the game's levels: assets/levels/levels.json,
//   { "levels": ["harbour", "riverside"] }
// names of level maps in the same folder, without ".json". The game plays them in this order
// and wraps to the first after the last.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/JsonReader.h"

namespace game {

class LevelIndex {
public:
    static constexpr const char* kAsset = "levels/levels";
    static constexpr const char* kFolder = "levels/";

    /// The level names; throws AssetError for a malformed index or an empty or repeated name.
    static std::vector<std::string> Read(const engine::JsonReader& root);
};

}  // namespace game
