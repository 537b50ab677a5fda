// ProgressScene — adds the persistence and progression parts to the game scene: the save and
// load component with the start-up load, the level completion check, the header with the notice
// of a failed save, and the hidden tuning panel. Called by the scene's extension after the map
// is built.
//
// Object names (for scripted taps): "HudCanvas/Header/LevelName" (the panel's opening gesture),
// "HudCanvas/Header/SaveNotice/Strip" (shown while saves fail),
// "HudCanvas/AdminPanel/Content/<field or button name>".
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class GameManager;

class ProgressScene {
public:
    static constexpr const char* kCanvas = "HudCanvas";

    static void Install(engine::Runtime& rt, GameManager& manager);
};

}  // namespace game
