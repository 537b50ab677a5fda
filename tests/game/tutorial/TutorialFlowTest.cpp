// The tutorial as a new player meets it on the first level, through the screen only: each step
// waits for its own condition, shows the hand on what to press, and ends when the player taps
// there. Played once straight through and once quitting and restarting the game in every step
// (and in both phases of the station step), which must bring back the same step on the same
// target.
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/economy/StationUpgradeUI.h"
#include "game/metro/StationMetro.h"
#include "tests/game/tutorial/TutorialGame.h"

namespace tutorial_test {
namespace {

using game::StationMetro;
using game::StationUpgradeUI;
using game::TutorialManager;

class TutorialFlowTest : public testing::TestWithParam<bool> {
protected:
    /// In restart mode, quits and starts the game again on its save, then lets `check` look at
    /// the restarted game (the step must be the same and the hand back on its target).
    template <class Check>
    void MaybeRestart(const char* where, Check check) {
        if (!GetParam()) {
            return;
        }
        SCOPED_TRACE(std::string("after a restart in ") + where);
        const int step = game->Step();
        Restart(game);
        EXPECT_EQ(game->Step(), step);
        EXPECT_TRUE(game->RunUntil([&] { return game->Hand().has_value(); }, 1.0));
        check();
    }

    std::unique_ptr<TutorialGame> game = std::make_unique<TutorialGame>();
};

TEST_P(TutorialFlowTest, ANewPlayerIsLedThroughTheFourStepsByTappingTheHand) {
    const auto data = [&]() -> game::GameData& { return game->Data(); };

    // The first purchase: the hand on the button over the station on offer.
    ASSERT_EQ(game->Step(), 0);
    EXPECT_TRUE(game->HandOn(kBuyButton));
    MaybeRestart("the first purchase", [&] { EXPECT_TRUE(game->HandOn(kBuyButton)); });
    game->TapHand();
    EXPECT_EQ(data().openedStationsCount, 1);
    EXPECT_EQ(game->Step(), 1);

    // The income upgrade waits until the player can pay for it (190 - 100 is not enough yet).
    EXPECT_FALSE(game->Hand().has_value());
    ASSERT_LT(data().Money(), data().costUpCurrentPrice);
    ASSERT_TRUE(game->RunUntil([&] { return game->Hand().has_value(); }, 120.0));
    EXPECT_GE(data().Money(), data().costUpCurrentPrice);
    EXPECT_TRUE(game->HandOn(kIncomeCard));
    MaybeRestart("the income upgrade", [&] { EXPECT_TRUE(game->HandOn(kIncomeCard)); });
    const double income = data().costCurrent;
    game->TapHand();
    EXPECT_GT(data().costCurrent, income);
    EXPECT_EQ(game->Step(), 2);

    // The seats upgrade waits for a second station (the opening price above 220), however rich
    // the player is.
    game->AddMoney("1000000000");
    game->H().RunSeconds(1.0);
    EXPECT_FALSE(game->Hand().has_value());
    game->Tap(kBuyButton);  // not what the hand shows, and it works
    EXPECT_EQ(data().openedStationsCount, 2);
    ASSERT_TRUE(game->RunUntil([&] { return game->Hand().has_value(); }, 2.0));
    EXPECT_GT(data().openStationCurrentPrice, 220.0);
    EXPECT_TRUE(game->HandOn(kSeatsCard));
    // Another card works meanwhile and leaves the step as it is.
    const float speed = data().speedTrainCurrent;
    game->Tap(kSpeedCard);
    EXPECT_GT(data().speedTrainCurrent, speed);
    EXPECT_TRUE(game->HandOn(kSeatsCard));
    MaybeRestart("the seats upgrade", [&] { EXPECT_TRUE(game->HandOn(kSeatsCard)); });
    game->TapHand();
    EXPECT_EQ(data().MetroLevel, 1);
    EXPECT_EQ(game->Step(), 3);

    // A station's own upgrade waits until the seats have evolved (metro level 12).
    while (data().MetroLevel < 11) {
        game->Tap(kSeatsCard);
    }
    game->H().RunSeconds(0.5);
    EXPECT_FALSE(game->Hand().has_value());
    game->Tap(kSeatsCard);
    ASSERT_TRUE(game->RunUntil([&] { return game->Hand().has_value(); }, 1.0));
    game->H().RunSeconds(1.5);  // the camera glides to the station; the hand goes with it
    StationMetro* station = game->StationUnderHand();
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->StationLevel(), 0);
    const std::string name = station->GetGameObject().Name();
    const auto sameStation = [&] {
        game->H().RunSeconds(1.5);
        StationMetro* s = game->StationUnderHand();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetGameObject().Name(), name);
        station = s;
    };
    MaybeRestart("the station upgrade, before its panel", sameStation);

    // Tapping the station opens its panel; the hand moves to the panel's upgrade.
    const auto openPanel = [&] {
        game->TapHand();
        ASSERT_TRUE(StationUpgradeUI::IsActive());
        game->H().RunSeconds(0.5);
        EXPECT_TRUE(game->HandOn(kPanelUpgrade));
    };
    openPanel();
    // A restart now closes the panel: the step starts again on the station.
    MaybeRestart("the station upgrade, on its panel", [&] {
        sameStation();
        openPanel();
    });
    game->TapHand();
    EXPECT_EQ(station->StationLevel(), 1);
    EXPECT_EQ(game->Step(), 4);
    EXPECT_FALSE(game->Hand().has_value());
    EXPECT_TRUE(game->Manager().Finished());

    // Over for good: never again, also after a restart.
    game->H().RunSeconds(3.0);
    EXPECT_FALSE(game->Hand().has_value());
    Restart(game);
    game->H().RunSeconds(3.0);
    EXPECT_EQ(game->Step(), 4);
    EXPECT_FALSE(game->Hand().has_value());
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialFlowTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "RestartingInEveryStep" : "StraightThrough";
                         });

}  // namespace
}  // namespace tutorial_test
