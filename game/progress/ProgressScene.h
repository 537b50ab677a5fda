// ProgressScene — adds the persistence and progression parts to the game scene: the save and
// load component with the start-up load, the level completion check, the header with the notice
// of a failed save ("HudCanvas/Header/SaveNotice/Strip", shown while saves fail), and, in
// developers' runs only, the hidden tuning panel. Called by the scene's extension after the map
// is built.
//
// The tuning panel is a developer tool: it is built only when the options ask for it. Then five
// quick taps on "HudCanvas/Header/LevelName" open it, on a canvas of its own above every other
// canvas of the game: "AdminPanel/Content/<field or button name>", and the wipe's confirmation
// "AdminPanel/Content/ConfirmWipe/<Wipe or Keep>". Without it neither the panel nor the
// gesture exists.
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class GameManager;

struct ProgressSceneOptions {
    /// The developer's tuning panel; players' builds leave it out.
    bool tuningPanel = false;
};

class ProgressScene {
public:
    static constexpr const char* kCanvas = "HudCanvas";
    static constexpr const char* kPanel = "AdminPanel";
    /// Above every other canvas of the game, so nothing draws over the panel or takes its taps.
    static constexpr int kPanelSorting = 10000;

    static void Install(engine::Runtime& rt, GameManager& manager,
                        ProgressSceneOptions options = {});
};

}  // namespace game
