// Which station the station step teaches, on a game saved at that step with three open stations
// of the first map at level 0 (Hilltop, Northgate and Market, in that order on the red line; its
// big stations start higher) and the prices they were bought for: the one whose passenger upgrade
// is cheapest, the first in line order on a tie. The hand shows which.
#include <string>

#include <gtest/gtest.h>

#include "tests/game/tutorial/TutorialGame.h"

namespace tutorial_test {
namespace {

engine::PreferenceTable SavedWithRedLinePrices(const std::string& prices) {
    return {{"TutorialStep", 3},
            {"MetroLevel", 12},
            {"Line Harbour Red", std::string("110011")},
            {"Line Harbour RedStationLevel", std::string("000000")},
            {"Line Harbour RedStationPrice", prices},
            {"Line Harbour RedTrain", std::string("000010")},
            {"Line Harbour RedTrainsLevel", std::string("000020")},
            {"Line Harbour RedTrainsOnLine", std::string("000010")}};
}

TEST(TutorialStationChoiceTest, TheCheapestUpgradeIsTaughtTheFirstInLineOrderOnATie) {
    struct Row {
        const char* prices;  ///< what each point of the red line was bought for
        const char* taught;
    };
    const Row rows[] = {
        {"300/200/0/0/0/250/", "Northgate"},
        {"250/300/0/0/0/200/", "Market"},
        {"200/200/0/0/0/200/", "Hilltop"},
        {"300/200/0/0/0/200/", "Northgate"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.prices);
        TutorialGame game(SavedWithRedLinePrices(row.prices));
        ASSERT_TRUE(game.RunUntil([&] { return game.Hand().has_value(); }, 1.0));
        game.H().RunSeconds(1.5);  // the camera's glide to it
        const game::StationMetro* station = game.StationUnderHand();
        ASSERT_NE(station, nullptr);
        EXPECT_EQ(station->GetGameObject().Name(), row.taught);
    }
}

}  // namespace
}  // namespace tutorial_test
