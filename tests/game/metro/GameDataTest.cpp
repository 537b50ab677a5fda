/*
 * Pins down the economy record on its own, without a runtime: its default values, the events its
 * setters raise, and the seat and stage numbers derived from MetroLevel.
 */
#include "game/metro/GameData.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(GameDataTest, ConstructionDefaultsAreThoseOfANewAsset) {
    const GameData d;
    EXPECT_EQ(d.MetroLevel, 1);
    EXPECT_EQ(d.intervalPassager, 2.0f);
    EXPECT_EQ(d.maxOfflineSecBase, 10800.0);
    // The literal needs its f suffix: 0.1f and 0.1 are different values, and the comparison is
    // exact.
    EXPECT_EQ(d.maxPercentOfflineBase, 0.1f);
    EXPECT_EQ(d.Money(), 0.0);
    EXPECT_EQ(d.MoneyPerSec(), 0.0);
    EXPECT_EQ(d.CurrentLevelProgress(), 0.0f);
    EXPECT_EQ(d.costCurrent, 0.0);
    EXPECT_EQ(d.speedTrainBase, 0.0f);
    EXPECT_EQ(d.offlineLevel, 0);
    EXPECT_TRUE(d.lastSessionDate.empty());
}

TEST(GameDataTest, EveryAssignmentRaisesItsEventOnceEvenWithTheSameValue) {
    GameData d;
    std::vector<double> money;
    int perSec = 0;
    int progress = 0;
    // MoneyChanged passes the new value, so the values are recorded; the other two events pass
    // nothing and are only counted.
    auto s1 = d.MoneyChanged.Subscribe([&](double v) { money.push_back(v); });
    auto s2 = d.MoneyPerSecChanged.Subscribe([&] { ++perSec; });
    auto s3 = d.CurrentLevelProgressChanged.Subscribe([&] { ++progress; });

    d.SetMoney(190);
    d.SetMoney(190);
    d.SetMoney(-5);  // never clamped
    d.SetMoneyPerSec(2);
    d.SetMoneyPerSec(2);
    d.SetCurrentLevelProgress(0.5f);

    EXPECT_EQ(money, (std::vector<double>{190, 190, -5}));
    EXPECT_EQ(d.Money(), -5);
    EXPECT_EQ(perSec, 2);
    EXPECT_EQ(d.MoneyPerSec(), 2);
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(d.CurrentLevelProgress(), 0.5f);
}

TEST(GameDataTest, AssignmentWithoutSubscribersOnlyStoresAndUnsubscribedHandlersStayQuiet) {
    GameData d;
    d.SetMoney(3);
    EXPECT_EQ(d.Money(), 3);
    int calls = 0;
    auto s = d.MoneyChanged.Subscribe([&](double) { ++calls; });
    s.Reset();
    d.SetMoney(4);
    // Zero calls prove two things: subscribing does not replay the stored 3, and a handler that
    // was reset misses the 4.
    EXPECT_EQ(calls, 0);
}

TEST(GameDataTest, MetroLevelArithmetic) {
    struct Case {
        int metroLevel;
        int seats;
        int stage;
        bool evolved;
    };
    // Twelve levels make a stage: seats are level % 12 + 1 and the stage is level / 12, so 23
    // gives 12 seats in stage 1 and 24 gives 1 seat in stage 2. IsEvolved holds on both sides of a
    // stage change (11 and 12, 23 and 24), but not at level 0.
    const Case cases[] = {
        {0, 1, 0, false},  {10, 11, 0, false}, {11, 12, 0, true}, {12, 1, 1, true},
        {23, 12, 1, true}, {24, 1, 2, true},   {5, 6, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metroLevel);
        GameData d;
        d.MetroLevel = c.metroLevel;
        EXPECT_EQ(d.Seats(), c.seats);
        EXPECT_EQ(d.SeatStage(), c.stage);
        EXPECT_EQ(d.IsEvolved(), c.evolved);
    }
}

}  // namespace
}  // namespace game
