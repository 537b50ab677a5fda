// GameScenes — registers the game's scenes with every part of the game installed.
//
// The composition of the game scene "SampleScene", in one place: the metro map builder makes the
// manager, the camera and the levels (MetroParts); then the economy (purchase button, upgrade
// controllers), the upgrade controls, the progression (save and load, level completion, header,
// tuning panel) and, unless left out, the presentation shell (audio, vibration, popups, camera
// layer) with the rewards on it (rewarded-ad buttons, offline reward, bonuses, free upgrade,
// free money) are installed in that order. Each install returns a record of what it built and takes
// the records it needs, so the order is the compiler's to check and no part looks for another's
// objects. They all build their controls from one UiKit. The tuning panel is there only when
// asked for. Every entry point (the desktop game, the web page, the headless player) registers
// through here, so they all play the same game.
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
