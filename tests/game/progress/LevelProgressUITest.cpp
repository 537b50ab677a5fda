/*
 * Tests the header that shows the level name, money, income and progress, first its text
 * formatting and then the live component. The static text functions are checked without a game.
 * The fixture then wires a LevelProgressUI to real labels and a slider; the first tick fills them
 * from the game data, and later changes arrive through the data's events until the object is
 * destroyed.
 */
#include "game/progress/LevelProgressUI.h"

#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game {
namespace {

using progress_test::MiniGame;

// No zero is written before the point, so 0.5 is ".5" and 0.04, which rounds to nothing, leaves
// only the unit. Rounding can cross the limit: 99.96 gives "100", not "100.0". From a thousand on
// the short form has up to two decimals, as in "1.23K".
TEST(LevelProgressUIText, IncomePerSecondHasOneDecimalBelowAHundred) {
    struct Row {
        double n;
        const char* text;
    };
    const Row rows[] = {{0.0, " /sec"},       {0.5, ".5 /sec"},       {0.04, " /sec"},
                        {0.05, ".1 /sec"},    {2.0, "2 /sec"},        {3.6, "3.6 /sec"},
                        {99.94, "99.9 /sec"}, {99.96, "100 /sec"},    {100.0, "100 /sec"},
                        {45.44, "45.4 /sec"}, {1234.0, "1.23K /sec"}, {2.5e9, "2.5B /sec"}};
    for (const Row& row : rows) {
        EXPECT_EQ(LevelProgressUI::MoneyPerSecText(row.n), row.text) << row.n;
    }
}

TEST(LevelProgressUIText, PercentAndMoney) {
    EXPECT_EQ(LevelProgressUI::ProgressText(0.0f), "0%");
    EXPECT_EQ(LevelProgressUI::ProgressText(0.1f), "10%");
    EXPECT_EQ(LevelProgressUI::ProgressText(1.0f / 3.0f), "33%");
    EXPECT_EQ(LevelProgressUI::ProgressText(0.995f), "100%");  // 99.5 rounds up
    EXPECT_EQ(LevelProgressUI::ProgressText(0.004f), "%");     // "#" writes nothing for 0.4
    // Zero money is written as "0", unlike a zero income, whose number is left blank.
    EXPECT_EQ(LevelProgressUI::MoneyText(0.0), "0");
    EXPECT_EQ(LevelProgressUI::MoneyText(190.0), "190");
    EXPECT_EQ(LevelProgressUI::MoneyText(1500.0), "1.5K");
}

class LevelProgressUITest : public ::testing::Test {
protected:
    LevelProgressUITest() {
        game.AddLevel("Harbour");
        game.save->LoadGame();
        engine::GameObject* header = game.runtime.CreateObject("Header");
        ui = header->AddComponent<LevelProgressUI>();
        auto label = [&](const char* name) {
            return game.runtime.CreateObject(name, header)->AddComponent<engine::TextLabel>();
        };
        // The test sets these references itself, and must do so before the first tick, when the
        // component shows its state.
        ui->_levelName = label("Name");
        ui->_money = label("Money");
        ui->_moneyPerSec = label("PerSec");
        ui->_progressText = label("Percent");
        ui->_progress = game.runtime.CreateObject("Bar", header)->AddComponent<engine::Slider>();
        game.manager->SetPause(true);  // keep the manager's start-up out of this test
    }
    MiniGame game;
    LevelProgressUI* ui = nullptr;
};

TEST_F(LevelProgressUITest, ShowsTheStateAtStartAndFollowsItsEvents) {
    // Set before the first tick, so the 25% below shows that the start state is read and not only
    // later changes.
    game.data.SetCurrentLevelProgress(0.25f);
    game.runtime.Tick(1.0 / 60.0);
    EXPECT_EQ(ui->_levelName->text, "Harbour");
    EXPECT_EQ(ui->_money->text, "190");
    EXPECT_EQ(ui->_moneyPerSec->text, "1 /sec");
    EXPECT_EQ(ui->_progressText->text, "25%");
    EXPECT_FLOAT_EQ(ui->_progress->Value(), 0.25f);

    // No tick runs between a setter and its check: the labels are updated inside the setter's
    // event. 12345678 is 12.345678 million, shown as "12.35M".
    game.data.SetMoney(0.0);
    EXPECT_EQ(ui->_money->text, "0");
    game.data.SetMoney(12345678.0);
    EXPECT_EQ(ui->_money->text, "12.35M");
    game.data.SetMoneyPerSec(0.4);
    EXPECT_EQ(ui->_moneyPerSec->text, ".4 /sec");
    game.data.SetCurrentLevelProgress(0.5f);
    EXPECT_EQ(ui->_progressText->text, "50%");
    EXPECT_FLOAT_EQ(ui->_progress->Value(), 0.5f);
}

TEST_F(LevelProgressUITest, UnsubscribesWhenDestroyed) {
    game.runtime.Tick(1.0 / 60.0);
    EXPECT_EQ(game.data.MoneyChanged.SubscriberCount(), 1u);
    EXPECT_EQ(game.data.MoneyPerSecChanged.SubscriberCount(), 1u);
    EXPECT_EQ(game.data.CurrentLevelProgressChanged.SubscriberCount(), 1u);
    // Destroys the whole object, and the counts must be zero at once, without another tick. A
    // handler left behind would be called on a destroyed component by the setters below.
    game.runtime.Destroy(&ui->GetGameObject());
    EXPECT_EQ(game.data.MoneyChanged.SubscriberCount(), 0u);
    EXPECT_EQ(game.data.MoneyPerSecChanged.SubscriberCount(), 0u);
    EXPECT_EQ(game.data.CurrentLevelProgressChanged.SubscriberCount(), 0u);
    game.data.SetMoney(5.0);  // nothing left to call
    game.data.SetMoneyPerSec(5.0);
    game.data.SetCurrentLevelProgress(0.5f);
}

}  // namespace
}  // namespace game
