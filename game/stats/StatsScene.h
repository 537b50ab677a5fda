// StatsScene — adds the transit statistics to the game scene: the keeper of the counters (object
// "TransitStats"), connected to the game's payments, station purchases, win, level change, load
// and saves; and, with the presentation shell, the popup and the header button that opens it.
//
// Object names (for scripted taps): "HudCanvas/Header/StatsButton", and under
// "ShellCanvas/Popups/StatsPopup/SafeArea/Panel/": "Close"; the totals
// "<Passengers|Fares|Stations|PlayTime>/<Level|Lifetime>"; "LinesHeading/Text" and per line
// "Line<i>/<Swatch|Name|Passengers|Trains|Share>"; "ChartHeading/Best", "Chart/Bar<i>" (oldest
// first), "Chart/Empty"; "Finished<i>/<Name|Time>" (newest first) and "NoneFinished". The panel
// sits in the safe area, so no notch covers its title or its close button.
//
// Installed after the shell; a part left out hands over an empty record and what would connect to
// it is left out too: without the shell the counters are kept and saved, with nothing to show them.
#pragma once

#include "game/economy/EconomyScene.h"
#include "game/metro/MetroParts.h"
#include "game/progress/ProgressScene.h"
#include "game/shell/ShellScene.h"

namespace game {

class StatsPopup;
class TransitStatsKeeper;
class UiKit;

/// What the statistics built.
struct StatsParts {
    TransitStatsKeeper* keeper = nullptr;
    /// nullptr without the shell.
    StatsPopup* popup = nullptr;
};

class StatsScene {
public:
    static constexpr const char* kKeeper = "TransitStats";
    static constexpr const char* kButton = "StatsButton";
    static constexpr const char* kPopup = "StatsPopup";

    static StatsParts Install(const UiKit& kit, const MetroParts& metro,
                              const EconomyParts& economy, const ProgressParts& progress,
                              const ShellParts& shell);
};

}  // namespace game
