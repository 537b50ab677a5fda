/*
 * Applies the global upgrades to GameData. Each upgrade tests its limit if it has one, takes the
 * money through TryCharge, changes its value and next price, and ends in Finish, which refreshes
 * the income estimate, counts the upgrade and may ask for an advertisement. A refusal returns
 * before anything has changed.
 */
#include "game/economy/UpgradeManager.h"

#include <limits>

#include "game/metro/GameData.h"
#include "game/metro/GameManager.h"
#include "game/metro/Rounding.h"

namespace game {
namespace {

/// +1 that stops at the int limit instead of overflowing.
void Increment(int& count) {
    if (count < std::numeric_limits<int>::max()) {
        ++count;
    }
}

}  // namespace

bool UpgradeManager::TryCharge(bool force, double price) {
    if (force) {
        return true;
    }
    // Money equal to the price is enough and leaves a balance of zero.
    if (_data->Money() < price) {
        return false;
    }
    _data->SetMoney(_data->Money() - price);
    return true;
}

void UpgradeManager::Finish(bool recalcMoneyPerSec, bool count) {
    if (recalcMoneyPerSec) {
        if (GameManager* manager = GameManager::Instance()) {
            manager->NewCalcMoneyPerSec();
        }
    }
    if (count) {
        Increment(_data->upgradesCount);
    }
    // Must follow the count, because the schedule is tested against the number that includes this
    // upgrade.
    if (CanShowUpgradeInter()) {
        // The advertising side decides whether one really shows (its cooldown policy).
        if (GameManager* manager = GameManager::Instance()) {
            manager->hooks.showInterstitial("upgrade");
        }
    }
}

void UpgradeManager::UpgradeSpeed(bool force) {
    GameData& d = *_data;
    // The limit comes first: a successful TryCharge has already taken the money.
    if (d.speedTrainCurrent >= d.speedTrainMax || !TryCharge(force, d.speedUpCurrentPrice)) {
        return;
    }
    // Full steps below speed 1, a sixth of a step from there on.
    const float step = d.speedTrainCurrent < 1.0f ? d.speedTrainProgressionIndex
                                                  : d.speedTrainProgressionIndex / 6.0f;
    d.speedTrainCurrent += step;
    if (d.speedTrainCurrent >= d.speedTrainMax) {
        d.speedTrainCurrent = d.speedTrainMax;
    }
    // Read after the speed has risen, so the purchase that reaches 1 already gets the gentler
    // price growth: a progression of 1.3 becomes 1 + 0.3 / 6 = 1.05.
    const float factor = d.speedTrainCurrent < 1.0f ? d.speedUpProgression
                                                    : 1.0f - (1.0f - d.speedUpProgression) / 6.0f;
    d.speedUpCurrentPrice =
        Rounding::AwayFromZero(d.speedUpCurrentPrice * static_cast<double>(factor), 0);
    Finish(true, true);
}

void UpgradeManager::UpgradeCost(bool force) {
    GameData& d = *_data;
    if (!TryCharge(force, d.costUpCurrentPrice)) {
        return;
    }
    d.costCurrent =
        Rounding::AwayFromZero(d.costCurrent * static_cast<double>(d.costProgression), 2);
    d.costUpCurrentPrice =
        Rounding::AwayFromZero(d.costUpCurrentPrice * static_cast<double>(d.costUpProgression), 0);
    Finish(true, true);
}

void UpgradeManager::UpgradeMetro(bool force) {
    GameData& d = *_data;
    if (!TryCharge(force, d.metroUpCurrentPrice)) {
        return;
    }
    Increment(d.MetroLevel);
    d.metroUpCurrentPrice = Rounding::AwayFromZero(
        d.metroUpCurrentPrice * static_cast<double>(d.metroUpProgression), 0);
    Finish(true, true);
}

void UpgradeManager::UpgradeOfflineReward(bool force) {
    GameData& d = *_data;
    if (d.maxPercentOfflineCurrent >= 1.0f || !TryCharge(force, d.offlineUpCurPrice)) {
        return;
    }
    d.offlineUpCurPrice =
        Rounding::AwayFromZero(d.offlineUpCurPrice * d.offlineUpPriceProgression, 0);
    Increment(d.offlineLevel);
    Increment(d.upgradesCount);  // counted before the two value changes; the order has no effect
    d.maxOfflineSecCurrent += d.maxOfflineSecPluseLevel;
    d.maxPercentOfflineCurrent += d.maxPercentOfflinePluse;
    // Already counted above, and the income estimate is left alone; the call still runs the
    // advertisement test.
    Finish(false, false);
}

// For example, 30 and 33 match, 61 does not, 62 and 74 do, 75 does not, and from 76 on each count
// matches. Zero matches too.
bool UpgradeManager::IsInterstitialCount(int n) {
    int every = 1;
    if (n >= 0 && n <= 30) {
        every = 5;
    } else if (n >= 31 && n <= 60) {
        every = 3;
    } else if (n >= 61 && n <= 75) {
        every = 2;
    }
    return n % every == 0;
}

bool UpgradeManager::CanShowUpgradeInter() const {
    return IsInterstitialCount(_data->upgradesCount);
}

}  // namespace game
