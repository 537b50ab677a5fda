// What becomes of the tutorial's step when the scene goes away under it: a level change keeps
// the step (also in the store), the tuning panel's wipe starts the tutorial again, and a step
// still showing when the scene reloads shows again in the new scene.
#include <gtest/gtest.h>

#include <variant>

#include "tests/game/tutorial/TutorialGame.h"

namespace tutorial_test {
namespace {

int StoredStep(TutorialGame& game) {
    const engine::PreferenceTable saved = game.H().SavedPreferences();
    const auto it = saved.find("TutorialStep");
    return it != saved.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second)
                                                                        : -1;
}

TEST(TutorialProgressTest, ALevelChangeKeepsTheStepAndTheWipeStartsTheTutorialAgain) {
    TutorialGame game;
    game.TapHand();  // the first purchase
    ASSERT_EQ(game.Step(), 1);

    game.NextLevel();
    EXPECT_EQ(game.Data().curLevelIndex, 1);
    EXPECT_EQ(game.Step(), 1);
    EXPECT_EQ(StoredStep(game), 1);
    // The new level's 100 pays for the income upgrade: the next step shows at once.
    EXPECT_TRUE(game.HandOn(kIncomeCard));

    game.WipeSave();
    EXPECT_EQ(game.Data().curLevelIndex, 0);
    EXPECT_EQ(game.Step(), 0);
    EXPECT_TRUE(game.HandOn(kBuyButton));
}

TEST(TutorialProgressTest, AStepShowingWhenTheSceneReloadsShowsAgainInTheNewScene) {
    TutorialGame game;
    ASSERT_TRUE(game.HandOn(kBuyButton));
    ASSERT_TRUE(game::TutorialManager::TutorialInProgress());

    game.NextLevel();  // the first step is cut short
    EXPECT_EQ(game.Step(), 0);
    ASSERT_TRUE(game.HandOn(kBuyButton));
    game.TapHand();
    EXPECT_EQ(game.Data().openedStationsCount, 1);
    EXPECT_EQ(game.Step(), 1);
}

}  // namespace
}  // namespace tutorial_test
