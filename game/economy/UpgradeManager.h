// UpgradeManager — the four global upgrades the player buys with money: train speed, income
// per passenger, seats per station (the metro level) and offline earnings.
//
// A plain object created by the game manager's start-up after the save is loaded; it lives as
// long as the game scene. Every upgrade changes only GameData. `force` = false is a purchase
// (refused silently when money is short); `force` = true is a reward: applied free whatever the
// money, but still stopped by the speed and offline limits. The arithmetic follows the save
// format exactly: single precision where GameData holds floats, prices rounded to whole units
// and the income per passenger to cents, halves away from zero.
#pragma once

namespace game {

class GameData;

class UpgradeManager {
public:
    explicit UpgradeManager(GameData& data) : _data(&data) {}

    void UpgradeSpeed(bool force);
    void UpgradeCost(bool force);
    void UpgradeMetro(bool force);
    void UpgradeOfflineReward(bool force);

    /// Whether the upgrade just counted should be followed by an interstitial advertisement.
    bool CanShowUpgradeInter() const;
    /// The schedule behind CanShowUpgradeInter: every 5th upgrade up to 30, every 3rd up to 60,
    /// every 2nd up to 75, then every one (also for a negative count).
    static bool IsInterstitialCount(int upgradesCount);

private:
    /// Money check and charge (steps 2 and 3); false when a purchase is refused.
    bool TryCharge(bool force, double price);
    /// Steps 5 to 7: estimate, count, interstitial.
    void Finish(bool recalcMoneyPerSec, bool count);

    GameData* _data;
};

}  // namespace game
