/*
 * Checks the arithmetic and the side effects of the four global upgrades directly on the game
 * data, without a scene. An accepted upgrade changes its value, raises its price and adds to a
 * shared count, which in turn decides when an interstitial is requested. Paid upgrades need the
 * full price; forced ones skip the charge but not the rest. The derived fixture adds a game
 * manager to observe the income estimate and the interstitial requests.
 */
#include "game/economy/UpgradeManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/metro/GameData.h"
#include "game/metro/GameManager.h"

namespace game {
namespace {

// The values a fresh install loads (the save's defaults), with a speed ceiling out of reach.
void LoadDefaults(GameData& d) {
    d.MetroLevel = 0;
    d.metroUpBasePrice = d.metroUpCurrentPrice = 100.0;
    d.metroUpProgression = 1.5f;
    d.openStationBasePrice = d.openStationCurrentPrice = 100.0;
    d.openStationProgression = 1.5;
    d.openedStationsCount = 0;
    d.upgradesCount = 0;
    // Enough for one purchase at 100 but not for a second, leaving 90.
    d.SetMoney(190.0);
    d.costBase = d.costCurrent = 10.0;
    d.costProgression = 1.08f;
    d.costUpBasePrice = d.costUpCurrentPrice = 100.0;
    d.costUpProgression = 1.2f;
    d.speedTrainBase = d.speedTrainCurrent = 0.5f;
    d.speedTrainMax = 100.0f;
    d.speedTrainProgressionIndex = 0.033334f;
    d.speedUpBasePrice = d.speedUpCurrentPrice = 100.0;
    d.speedUpProgression = 1.2f;
    d.maxOfflineSecBase = d.maxOfflineSecCurrent = 10800.0;
    d.maxOfflineSecPluseLevel = 1620.0;
    d.maxPercentOfflineBase = d.maxPercentOfflineCurrent = 0.1f;
    d.maxPercentOfflinePluse = 0.045f;
    d.offlineUpBasePrice = d.offlineUpCurPrice = 100.0;
    d.offlineUpPriceProgression = 2.0;
    d.offlineLevel = 1;
}

// The manager works on the fixture's own data, so values loaded or edited after its construction
// take effect. The subscription starts after loading, which keeps the initial balance out of the
// recorded events, and it is declared last so that it is destroyed before the list it writes to.
class UpgradeManagerTest : public ::testing::Test {
protected:
    UpgradeManagerTest() : manager(data) {
        LoadDefaults(data);
        moneyEvents = data.MoneyChanged.Subscribe([this](double m) { raised.push_back(m); });
    }
    GameData data;
    UpgradeManager manager;
    std::vector<double> raised;
    engine::Subscription moneyEvents;
};

// Below speed 1 a step adds 0.033334 and the price grows by 1.2; from 1 on both increments shrink
// to a sixth. The step uses the speed before the upgrade and the price the speed after it. Upgrade
// 15 therefore still takes a full step to 1.0000103, yet its price grows only by 1.0333, from 1289
// to 1332.
TEST_F(UpgradeManagerTest, SpeedFollowsTheReferenceSequence) {
    struct Row {
        int upgrade;
        float speed;
        double price;
    };
    const Row rows[] = {{1, 0.533334f, 120},    {2, 0.566668f, 144},
                        {3, 0.600002f, 173},    {14, 0.96667624f, 1289},
                        {15, 1.0000103f, 1332}, {16, 1.0000103f + 0.0055557f, 1376}};
    int done = 0;
    for (const Row& row : rows) {
        // Upgrades accumulate across the rows, so the rows must stay in ascending order.
        while (done < row.upgrade) {
            manager.UpgradeSpeed(true);
            ++done;
        }
        EXPECT_FLOAT_EQ(data.speedTrainCurrent, row.speed) << "upgrade " << row.upgrade;
        EXPECT_EQ(data.speedUpCurrentPrice, row.price) << "upgrade " << row.upgrade;
    }
    EXPECT_EQ(data.speedTrainCurrent, 1.0000103f + 0.033334f / 6.0f);
    EXPECT_EQ(data.upgradesCount, 16);
}

// The expected values contain the rounding of repeated float additions. Computing 0.5 + 14 ×
// 0.033334 in one go gives 0.966676, not 0.96667624, so replacing the running sum with a formula
// or with doubles would break this.
TEST_F(UpgradeManagerTest, SpeedStepsAreExactSinglePrecision) {
    manager.UpgradeSpeed(true);
    EXPECT_EQ(data.speedTrainCurrent, 0.5f + 0.033334f);
    for (int i = 1; i < 14; ++i) {
        manager.UpgradeSpeed(true);
    }
    EXPECT_EQ(data.speedTrainCurrent, 0.96667624f);
    manager.UpgradeSpeed(true);
    EXPECT_EQ(data.speedTrainCurrent, 1.0000103f);
}

TEST_F(UpgradeManagerTest, SpeedClampsToTheCeilingAndPricesFromTheClampedValue) {
    // 0.98 plus a step would be about 1.0133 and is cut to 1.0. Exactly 1.0 already counts for the
    // reduced price growth: 100 × 1.0333 rounds to 103.
    data.speedTrainCurrent = 0.98f;
    data.speedTrainMax = 1.0f;
    manager.UpgradeSpeed(false);
    EXPECT_EQ(data.speedTrainCurrent, 1.0f);
    EXPECT_EQ(data.speedUpCurrentPrice, 103.0);  // the reduced factor 1.0333333, not 1.2
    EXPECT_EQ(data.Money(), 90.0);

    manager.UpgradeSpeed(true);  // at the ceiling: nothing, even forced
    EXPECT_EQ(data.speedUpCurrentPrice, 103.0);
    EXPECT_EQ(data.upgradesCount, 1);
}

// 10.8 × 1.08 is 11.664 and is stored as 11.66. The float 1.08 is not exact either, so the strict
// comparison with 10.8 holds only because of the rounding.
TEST_F(UpgradeManagerTest, CostRoundsTheIncomeToCents) {
    manager.UpgradeCost(true);
    EXPECT_EQ(data.costCurrent, 10.8);
    EXPECT_EQ(data.costUpCurrentPrice, 120.0);
    manager.UpgradeCost(true);
    EXPECT_EQ(data.costCurrent, 11.66);
    EXPECT_EQ(data.costUpCurrentPrice, 144.0);
}

TEST_F(UpgradeManagerTest, MetroRaisesTheLevelAndRoundsPricesHalfAway) {
    const double prices[] = {150, 225, 338, 507, 761};
    for (int i = 0; i < 5; ++i) {
        manager.UpgradeMetro(true);
        EXPECT_EQ(data.MetroLevel, i + 1);
        EXPECT_EQ(data.metroUpCurrentPrice, prices[i]);
    }
}

// The percentage climbs from 0.1 by 0.045 and is about 0.955 after 19 upgrades, so a twentieth is
// allowed and ends just above 1. The level started at 1 and reaches 21, and the price has doubled
// twenty times.
TEST_F(UpgradeManagerTest, OfflineStopsAfterTheTwentiethUpgrade) {
    for (int i = 0; i < 19; ++i) {
        manager.UpgradeOfflineReward(true);
    }
    EXPECT_LT(data.maxPercentOfflineCurrent, 1.0f);
    manager.UpgradeOfflineReward(true);
    EXPECT_EQ(data.maxPercentOfflineCurrent, 1.0000002f);
    EXPECT_EQ(data.offlineLevel, 21);
    EXPECT_EQ(data.maxOfflineSecCurrent, 10800.0 + 20 * 1620.0);
    EXPECT_EQ(data.offlineUpCurPrice, 100.0 * (1 << 20));
    EXPECT_EQ(data.upgradesCount, 20);

    // Far more than the price of 104,857,600, so the maximum and not the balance is what refuses
    // the next purchase.
    data.SetMoney(1e12);
    raised.clear();
    manager.UpgradeOfflineReward(false);
    manager.UpgradeOfflineReward(true);
    EXPECT_EQ(data.offlineLevel, 21);
    EXPECT_EQ(data.upgradesCount, 20);
    EXPECT_EQ(data.Money(), 1e12);
    EXPECT_TRUE(raised.empty());
}

TEST_F(UpgradeManagerTest, PurchasesChargeThroughMoneyAndRefuseWhenShort) {
    data.SetMoney(100.0);  // exactly the price
    raised.clear();
    manager.UpgradeCost(false);
    EXPECT_EQ(data.Money(), 0.0);
    EXPECT_EQ(raised, std::vector<double>{0.0});
    EXPECT_EQ(data.upgradesCount, 1);

    // The balance is now 0, so all four kinds are refused, and a refusal must leave value, price,
    // count and money events unchanged.
    raised.clear();
    manager.UpgradeSpeed(false);
    manager.UpgradeCost(false);
    manager.UpgradeMetro(false);
    manager.UpgradeOfflineReward(false);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(data.upgradesCount, 1);
    EXPECT_EQ(data.speedTrainCurrent, 0.5f);
    EXPECT_EQ(data.MetroLevel, 0);
    EXPECT_EQ(data.offlineLevel, 1);
    EXPECT_EQ(data.costUpCurrentPrice, 120.0);
}

TEST_F(UpgradeManagerTest, ForcedUpgradesAreFreeButCounted) {
    data.SetMoney(3.0);
    raised.clear();
    manager.UpgradeSpeed(true);
    manager.UpgradeCost(true);
    manager.UpgradeMetro(true);
    manager.UpgradeOfflineReward(true);
    EXPECT_EQ(data.Money(), 3.0);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(data.upgradesCount, 4);
    EXPECT_EQ(data.MetroLevel, 1);
    EXPECT_EQ(data.offlineLevel, 2);
}

// With a registered game manager: the estimate and the interstitial request.
class UpgradeManagerWithGameTest : public UpgradeManagerTest {
protected:
    // The upgrade manager in the base fixture is built before this game manager exists, so it
    // cannot pick it up at construction.
    UpgradeManagerWithGameTest() {
        gameManager = runtime.CreateObject("GameManager")->AddComponent<GameManager>();
        gameManager->gameData = &data;
        gameManager->hooks.showInterstitial.Connect(
            [this](std::string_view placement) { placements.emplace_back(placement); });
        estimates = data.MoneyPerSecChanged.Subscribe([this] { ++estimateCount; });
    }
    engine::Runtime runtime;
    GameManager* gameManager = nullptr;
    std::vector<std::string> placements;
    int estimateCount = 0;
    engine::Subscription estimates;
};

TEST_F(UpgradeManagerWithGameTest, SpeedCostAndMetroRecomputeTheEstimateButOfflineDoesNot) {
    manager.UpgradeSpeed(true);
    manager.UpgradeCost(true);
    manager.UpgradeMetro(true);
    EXPECT_EQ(estimateCount, 3);
    // No level: one line's worth of nothing, k = -0.8; metro level 1, income 10.8, speed ratio.
    const double b = 1 * 1.62 + 10.8 * 1.0 / 5.0;
    // With b = 1.62 + 2.16 = 3.78 the bracket gives 0.756, and the speed ratio of about 1.0667
    // brings it to roughly 0.8064. The ratio is divided in float before widening, since a double
    // division would differ in the late digits.
    EXPECT_DOUBLE_EQ(data.MoneyPerSec(), (b + b * -0.8) * static_cast<double>(0.533334f / 0.5f));
    manager.UpgradeOfflineReward(true);
    EXPECT_EQ(estimateCount, 3);
}

TEST_F(UpgradeManagerWithGameTest, AsksForAnInterstitialOnTheScheduledUpgrades) {
    for (int i = 0; i < 9; ++i) {
        manager.UpgradeCost(true);
    }
    EXPECT_EQ(placements, std::vector<std::string>{"upgrade"});  // after the 5th
    manager.UpgradeOfflineReward(true);                          // the 10th, offline counts too
    EXPECT_EQ(placements.size(), 2u);

    // The next accepted upgrade would be the scheduled fifth, so a refusal that still counted
    // would show up as a third request.
    data.upgradesCount = 4;
    data.SetMoney(0.0);
    manager.UpgradeMetro(false);  // refused: not counted, no request
    EXPECT_EQ(data.upgradesCount, 4);
    EXPECT_EQ(placements.size(), 2u);
}

// Adding one to the largest int is undefined behaviour, so the counters have to stop at the limit.
TEST_F(UpgradeManagerTest, CountsAtTheIntLimitStayThereInsteadOfOverflowing) {
    constexpr int kLimit = std::numeric_limits<int>::max();
    data.upgradesCount = kLimit;
    data.MetroLevel = kLimit;
    data.offlineLevel = kLimit;
    manager.UpgradeMetro(true);
    manager.UpgradeCost(true);
    manager.UpgradeOfflineReward(true);
    EXPECT_EQ(data.upgradesCount, kLimit);
    EXPECT_EQ(data.MetroLevel, kLimit);
    EXPECT_EQ(data.offlineLevel, kLimit);
}

TEST(UpgradeInterstitial, FollowsTheScheduleOfCounts) {
    struct Row {
        int count;
        bool show;
    };
    // The rows fit multiples of five up to 30, of three up to 60, then even numbers, with 76 and
    // 77 both showing. Zero and the negative counts show as well.
    const Row rows[] = {{1, false},  {4, false},   {5, true},   {10, true}, {29, false}, {30, true},
                        {31, false}, {32, false},  {33, true},  {36, true}, {59, false}, {60, true},
                        {61, false}, {62, true},   {63, false}, {74, true}, {75, false}, {76, true},
                        {77, true},  {1000, true}, {-1, true},  {-7, true}, {0, true}};
    for (const Row& row : rows) {
        EXPECT_EQ(UpgradeManager::IsInterstitialCount(row.count), row.show) << row.count;
        GameData data;
        // Runs the same row through an instance, so the static rule and the count held in the data
        // must agree.
        data.upgradesCount = row.count;
        EXPECT_EQ(UpgradeManager(data).CanShowUpgradeInter(), row.show) << row.count;
    }
}

}  // namespace
}  // namespace game
