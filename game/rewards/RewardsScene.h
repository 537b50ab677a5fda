// RewardsScene — adds the rewards to the game scene: the rewarded-ad buttons in every place the
// other parts kept for one (the purchase button, the station panel's two upgrades, the four
// upgrade cards), the offline reward (its controller, created by the manager's start-up, the
// check the save and load component starts, its popup), the three timed bonuses (controllers,
// their offers in the row under the header, their popups and continue popups, the modifiers the
// payment and the train speed read), the free station-upgrade trial (its card over the station
// and the save's view of a running trial), and the free money (the shop button in the row under
// the header, its popup and item).
//
// Layout: the row of the cards' rewarded-ad alternatives narrows the camera's visible area, so
// the map, the station panel and the station on offer with its price are framed above it; the
// row under the header is drawn over the map but under the purchase button and the station
// panel (and the header and cards are never under it), and the free-upgrade card is a map
// marker, drawn under the purchase button too. Popups go on the shell's popup stack, one shown
// at a time. Everything is inside the safe area.
//
// Installed after the shell, whose popup root and camera it takes; a part left out hands over
// an empty record, and what would connect to it is left out too.
//
// Object names (for scripted taps): the row "RewardsCanvas/SafeArea/OfferRow/<SpeedBonus|
// MoneyBonus|VipBonus|ShopButton>"; the popups "ShellCanvas/Popups/<OfflineRewardPopup|
// SpeedBonusPopup|MoneyBonusPopup|VipBonusPopup|SpeedContinueBonusPopup|MoneyContinueBonusPopup|
// ShopPopup>/Panel/<Claim|Rewarded|Free>"; the free upgrade "OffersCanvas/FreeUpgrade/Content/
// <Offer/Apply|Keep>".
#pragma once

#include "game/economy/EconomyScene.h"
#include "game/economy/UpgradeScene.h"
#include "game/metro/MetroParts.h"
#include "game/progress/ProgressScene.h"
#include "game/shell/ShellScene.h"

namespace game {

class FreeUpgradeController;
class RewardControllers;
class UiKit;

/// What the rewards built.
struct RewardsParts {
    RewardControllers* controllers = nullptr;
    FreeUpgradeController* freeUpgrade = nullptr;
};

class RewardsScene {
public:
    static constexpr const char* kCanvas = "RewardsCanvas";
    static constexpr const char* kOffersCanvas = "OffersCanvas";
    static constexpr const char* kRow = "OfferRow";

    static RewardsParts Install(const UiKit& kit, const MetroParts& metro,
                                const EconomyParts& economy, const UpgradeParts& upgrades,
                                const ProgressParts& progress, const ShellParts& shell);
};

}  // namespace game
