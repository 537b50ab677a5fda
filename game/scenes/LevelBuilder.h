// LevelBuilder — turns a level map into scene objects: the Level, its stations (one object per
// station, shared by the lines that list it), its lines with their plain points, and the edge
// arrow of the camera, all copied from the metro templates. The level is left active; the game
// manager's start-up shows only the current one. The level's ColourBlindLines gets the map's and
// the colour-blind palette's line colours and the letters of each station's lines (an object
// "Letter" on the station, hidden until the player asks for colour-blind lines); the caller gives
// it the train tables.
#pragma once

#include "engine/core/Runtime.h"
#include "game/scenes/LevelMap.h"
#include "game/scenes/MetroTemplates.h"

namespace game {

class Level;

class LevelBuilder {
public:
    static constexpr const char* kLetter = "Letter";

    static Level* Build(engine::Runtime& rt, const LevelMap& map, const MetroTemplates& templates,
                        engine::GameObject* parent);
};

}  // namespace game
