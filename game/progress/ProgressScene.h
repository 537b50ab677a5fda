// ProgressScene — adds the persistence and progression parts to the game scene: the save and
// load component with the start-up load, the level completion check, the header with the notice
// of a failed save ("HudCanvas/Header/SaveNotice/Strip", shown while saves fail), and, in
// developers' runs only, the hidden tuning panel.
//
// The tuning panel is a developer tool: it is built only when the options ask for it. Then five
// quick taps on "HudCanvas/Header/LevelName" open it, on a canvas of its own above every other
// canvas of the game: "AdminPanel/Content/<field or button name>", and the wipe's confirmation
// "AdminPanel/Content/ConfirmWipe/<Wipe or Keep>". Without it neither the panel nor the
// gesture exists.
#pragma once

#include "game/metro/MetroParts.h"
#include "game/ui/ScreenLayout.h"

namespace engine {
class RectTransform;
}

namespace game {

class AdminPanel;
class LevelCompletion;
class LevelProgressUI;
class SaveAndLoad;
class UiKit;

struct ProgressSceneOptions {
    /// The developer's tuning panel; players' builds leave it out.
    bool tuningPanel = false;
};

/// What the progression built, for the parts installed after it; all empty when it is left out.
struct ProgressParts {
    SaveAndLoad* save = nullptr;
    LevelCompletion* completion = nullptr;
    /// The header; its object spans the screen, so that the shell can fit it to the safe area.
    LevelProgressUI* header = nullptr;
    /// The header's band of colour, what covers the map at the top.
    engine::RectTransform* headerBand = nullptr;
    /// The tuning panel; nullptr unless the options asked for it.
    AdminPanel* tuningPanel = nullptr;
};

class ProgressScene {
public:
    static constexpr const char* kCanvas = "HudCanvas";
    static constexpr const char* kPanel = "AdminPanel";
    static constexpr int kPanelSorting = ScreenLayout::Sorting::kTuningPanel;

    static ProgressParts Install(const UiKit& kit, const MetroParts& metro,
                                 ProgressSceneOptions options = {});
};

}  // namespace game
