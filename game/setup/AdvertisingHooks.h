// AdvertisingHooks — connects the game scene's calls into the advertising and analytics side:
//   the game manager's interstitial requests (a station opened after the fifth, the upgrade
//   schedule)                             → AdsManager::ShowInter(placement), but never once the
//                                           level is complete (the win popup is up)
//   the level start                       → AnalyticSystem::TrackLevelStarted
//   each station bought                   → AnalyticSystem::TrackStationOpened
//   the level complete                    → AnalyticSystem::TrackLevelFinished
//   the rate-us answer                    → AnalyticSystem::OnRateUs
// The ad manager's own policy decides whether an interstitial really shows (its cooldowns, no
// finger down, never two ads at once). A part left out of the scene hands over an empty record,
// and what would connect to it is left out too.
#pragma once

#include "game/economy/EconomyScene.h"
#include "game/metro/MetroParts.h"
#include "game/progress/ProgressScene.h"
#include "game/shell/ShellScene.h"

namespace game {

class AdvertisingHooks {
public:
    static void Connect(const MetroParts& metro, const EconomyParts& economy,
                        const ProgressParts& progress, const ShellParts& shell);
};

}  // namespace game
