// GameScenes — registers the game's scenes with every part of the game installed.
//
// The game scene "SampleScene" is built by the metro map builder; the economy (purchase button,
// upgrade controllers), the progression (save and load, level completion, header, tuning panel)
// and, unless left out, the presentation shell (audio, vibration, popups, camera layer) add their
// objects and fill the game manager's hooks, in that order. The tuning panel is there only when
// asked for. Every entry point (the desktop game,
// the web page, the headless player) registers through here, so they all play the same game.
#pragma once

#include "engine/core/Runtime.h"

namespace game {

struct GameScenesOptions {
    /// The presentation shell; the headless player may leave it out.
    bool shell = true;
    /// The developer's tuning panel (ProgressScene); off in players' builds.
    bool tuningPanel = false;
};

class GameScenes {
public:
    static void Register(engine::Runtime& rt, GameScenesOptions options = {});
};

}  // namespace game
