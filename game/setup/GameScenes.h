// GameScenes — registers the game's two scenes with every part of the game installed: the
// loading scene every run starts in (kFirstScene, LoadingScene), and the game scene.
//
// The composition of the game scene "SampleScene", in one place: the metro map builder makes the
// manager, the camera and the levels (MetroParts); then the economy (purchase button, upgrade
// controllers), the upgrade controls, the progression (save and load, level completion, header,
// tuning panel), unless left out the presentation shell (audio, vibration, popups, camera
// layer) with the rewards on it (rewarded-ad buttons, offline reward, bonuses, free upgrade,
// free money), the transit statistics (their popup only with the shell) and the tutorial are
// installed in that order, and the advertising side is connected to them (AdvertisingHooks); the
// tutorial's "finished" goes to the ad manager's interstitial policy. Each install returns a
// record of what it built and takes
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
    /// Where every run starts: the loading scene, which goes on to the game scene.
    static constexpr const char* kFirstScene = "LoadingScene";

    static void Register(engine::Runtime& rt, GameScenesOptions options = {});
};

}  // namespace game
