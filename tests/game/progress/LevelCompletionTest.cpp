/*
 * Tests how the open stations of a level become its progress, the number left to buy and the win,
 * and what moving to the next level resets, keeps and saves. CheckLevelComplete counts the
 * stations, publishes the progress in the game data and, when none is left, pauses the game and
 * fires the three win signals. NextLevelStart then advances the level index, puts the economy back
 * to its base values and writes the store. The tests build small levels from pattern strings,
 * where a capital S is an open station and a small s a closed one.
 */
#include "game/progress/LevelCompletion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/progress/LevelProgressUI.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game {
namespace {

using progress_test::MiniGame;

// Two stations are left out of the count, so progress is (open - 2) / (12 - 2): with 7 open that
// is 5 / 10 = 0.5, and 12 - 7 = 5 remain to buy.
TEST(LevelCompletion, ProgressRemainingAndTheWinFollowTheOpenStations) {
    struct Row {
        int open;
        float progress;
        int remaining;
        const char* percent;
        bool win;
    };
    const Row rows[] = {
        {2, 0.0f, 10, "0%", false}, {7, 0.5f, 5, "50%", false}, {12, 1.0f, 0, "100%", true}};
    for (const Row& row : rows) {
        // A new game for each row, since the winning row leaves the manager paused and the signals
        // connected.
        MiniGame fresh;
        std::vector<std::string> seen;
        fresh.completion->showWinPopup.Connect([&] { seen.push_back("popup"); });
        fresh.completion->playWin.Connect([&] { seen.push_back("sound"); });
        fresh.completion->trackLevelFinished.Connect([&] { seen.push_back("analytics"); });
        Level* level = fresh.AddLevel("Twelve");
        std::string pattern;
        for (int i = 0; i < 12; ++i) {
            pattern += i < row.open ? "Sp" : "sp";
        }
        fresh.AddLine(*level, "Long", pattern);
        int progressEvents = 0;
        auto sub = fresh.data.CurrentLevelProgressChanged.Subscribe([&] { ++progressEvents; });

        EXPECT_EQ(fresh.completion->CheckLevelComplete(*level), row.remaining) << row.open;
        EXPECT_EQ(fresh.data.CurrentLevelProgress(), row.progress) << row.open;
        EXPECT_EQ(progressEvents, 1);
        // The level's own count leaves out the same two stations: 7 open ones are reported as 5.
        EXPECT_EQ(level->OpenStationCount(), row.open - 2);
        EXPECT_EQ(LevelProgressUI::ProgressText(fresh.data.CurrentLevelProgress()), row.percent);
        EXPECT_EQ(fresh.manager->Pause(), row.win) << row.open;
        // The order matters as well as the number: popup, then sound, then analytics, and nothing
        // at all while a station is still closed.
        EXPECT_EQ(seen, row.win ? (std::vector<std::string>{"popup", "sound", "analytics"})
                                : std::vector<std::string>{});
    }
}

// The win signals all append to one list, so a test can check how often and in which order they
// fired.
class LevelCompletionTest : public ::testing::Test {
protected:
    LevelCompletionTest() {
        game.completion->showWinPopup.Connect([this] { calls.push_back("popup"); });
        game.completion->playWin.Connect([this] { calls.push_back("sound"); });
        game.completion->trackLevelFinished.Connect([this] { calls.push_back("analytics"); });
    }
    /// Opens the first `open` stations of a 12-station line.
    Level* TwelveStations(int open) {
        Level* level = game.AddLevel("Twelve");
        std::string pattern;
        for (int i = 0; i < 12; ++i) {
            // Each station is followed by a 'p', which adds a point to the line but nothing to the
            // station count.
            pattern += i < open ? 'S' : 's';
            pattern += 'p';
        }
        game.AddLine(*level, "Long", pattern);
        return level;
    }
    MiniGame game;
    std::vector<std::string> calls;
};

// The win is not latched: each check of a full level fires all three signals, so two checks leave
// 2 * 3 = 6 calls. A caller that wants a single popup must check once.
TEST_F(LevelCompletionTest, EveryCheckOfACompleteLevelRunsTheWinAgain) {
    Level* level = TwelveStations(12);
    game.completion->CheckLevelComplete(*level);
    game.completion->CheckLevelComplete(*level);
    EXPECT_EQ(calls.size(), 6u);
}

TEST_F(LevelCompletionTest, AnInterchangeCountsOnceAndTheListIsCached) {
    Level* level = game.AddLevel("Cross");
    LineMetro* red = game.AddLine(*level, "Red", "SsS");
    // The '*' takes Red's middle station instead of making a new one, so the six pattern
    // characters give five distinct stations.
    game.AddLine(*level, "Blue", "s*s", MiniGame::Station(*red, 1));
    EXPECT_EQ(game.completion->CheckLevelComplete(*level), 3);  // 5 stations, 3 to buy
    EXPECT_EQ(level->allStations.size(), 5u);
    // Opened behind the cached list's back: the second check must still see it, because the list
    // holds the stations and not their state. One of the 3 to buy is now open, hence 2 left and a
    // progress of 1/3.
    MiniGame::Station(*red, 1)->IsActive = true;
    EXPECT_EQ(game.completion->CheckLevelComplete(*level), 2);
    EXPECT_FLOAT_EQ(game.data.CurrentLevelProgress(), 1.0f / 3.0f);
}

// Both stations are open from the start, so there are 2 - 2 = 0 to buy. Progress must then be 1
// and not the result of 0 / 0, and the win still pauses the game.
TEST_F(LevelCompletionTest, ALevelWithNothingToBuyIsCompleteAndFull) {
    Level* level = game.AddLevel("Tiny");
    game.AddLine(*level, "Short", "SpS");
    EXPECT_EQ(game.completion->CheckLevelComplete(*level), 0);
    EXPECT_EQ(game.data.CurrentLevelProgress(), 1.0f);
    EXPECT_TRUE(game.manager->Pause());
}

// ---- the level change -------------------------------------------------------------------------

TEST_F(LevelCompletionTest, NextLevelResetsTheEconomyKeepsBasesAndSaves) {
    game.AddLevel("One");
    Level* two = game.AddLevel("Two");
    game.AddLevel("Three");
    LineMetro* line = game.AddLine(*two, "TwoA", "SSS");
    // The index has to be in the store before LoadGame, which picks the current level from it.
    // Level 1 of three also means the step to 2 is not a wrap.
    game.store->SetInt("CurLevelIndex", 1);
    game.save->LoadGame();
    GameData& d = game.data;
    ASSERT_EQ(game.manager->CurrentLevel(), two);
    TutorialProgress::SetCurrentStep(6);
    d.SetMoney(12345.0);
    d.MetroLevel = 14;
    d.upgradesCount = 40;
    d.openedStationsCount = 12;
    d.offlineLevel = 5;
    // Base and current differ on purpose: costCurrent must fall from 30 to 12, which shows that
    // the reset copies the changed base and leaves that base alone.
    d.costBase = 12.0;
    d.costCurrent = 30.0;
    d.costProgression = 1.1f;
    d.speedTrainCurrent = 0.9f;
    d.metroUpCurrentPrice = d.costUpCurrentPrice = d.speedUpCurrentPrice = 9999.0;
    d.openStationCurrentPrice = d.offlineUpCurPrice = 9999.0;
    d.maxOfflineSecCurrent = 20000.0;
    d.maxPercentOfflineCurrent = 0.5f;
    d.maxPercentOfflinePluse = 0.05f;
    d.SetMoneyPerSec(77.0);
    d.SetCurrentLevelProgress(1.0f);
    // The hour passes after the load, so the session date checked below can only have been taken
    // at the level change.
    game.clock->AdvanceSeconds(3600.0);
    // Fills the station cache by hand, so that the check for an empty list below proves it was
    // cleared.
    two->allStations = {MiniGame::Station(*line, 0)};
    int moneyEvents = 0;
    auto sub = d.MoneyChanged.Subscribe([&](double) { ++moneyEvents; });

    game.completion->NextLevelStart(*two);

    EXPECT_EQ(d.curLevelIndex, 2);
    EXPECT_EQ(d.Money(), 100.0);
    EXPECT_EQ(moneyEvents, 1);
    EXPECT_EQ(d.MetroLevel, 0);
    EXPECT_EQ(d.upgradesCount, 0);
    EXPECT_EQ(d.openedStationsCount, 0);
    EXPECT_EQ(d.offlineLevel, 1);
    EXPECT_EQ(d.costCurrent, 12.0);
    EXPECT_EQ(d.costBase, 12.0);
    EXPECT_EQ(d.costProgression, 1.1f);
    EXPECT_EQ(d.speedTrainCurrent, d.speedTrainBase);
    EXPECT_EQ(d.metroUpCurrentPrice, d.metroUpBasePrice);
    EXPECT_EQ(d.costUpCurrentPrice, d.costUpBasePrice);
    EXPECT_EQ(d.speedUpCurrentPrice, d.speedUpBasePrice);
    EXPECT_EQ(d.openStationCurrentPrice, d.openStationBasePrice);
    EXPECT_EQ(d.offlineUpCurPrice, d.offlineUpBasePrice);
    EXPECT_EQ(d.maxOfflineSecCurrent, d.maxOfflineSecBase);
    EXPECT_EQ(d.maxPercentOfflineCurrent, d.maxPercentOfflineBase);
    // Unlike the values above, this one returns to a fixed 0.045 and not to a base field; it was
    // set to 0.05 before.
    EXPECT_EQ(d.maxPercentOfflinePluse, 0.045f);
    EXPECT_EQ(d.MoneyPerSec(), 1.0);
    EXPECT_EQ(d.CurrentLevelProgress(), 0.0f);
    EXPECT_EQ(d.lastSessionDate, "2026-12-23T05:11:51Z");
    EXPECT_TRUE(two->allStations.empty());
    EXPECT_EQ(TutorialProgress::CurrentStep(), 6);

    // Reads what reached the durable store, types included: doubles are kept as text, while ints
    // and floats keep their own type.
    const engine::PreferenceTable& saved = game.Memory().Durable();
    EXPECT_EQ(saved.at("money"), engine::PreferenceValue(std::string("100")));
    EXPECT_EQ(saved.at("CurLevelIndex"), engine::PreferenceValue(2));
    EXPECT_EQ(saved.at("TutorialStep"), engine::PreferenceValue(6));
    EXPECT_EQ(saved.at("costBase"), engine::PreferenceValue(std::string("12")));
    EXPECT_EQ(saved.at("costProgression"), engine::PreferenceValue(1.1f));
    // The finished level's lines are not written again.
    EXPECT_FALSE(saved.contains("TwoA"));
}

// With one level, index 0 + 1 runs past the end and returns to 0, so the finished level is also
// the next one. Its saved line has to go, or the level would start with the stations already
// bought.
TEST_F(LevelCompletionTest, TheLastLevelWrapsToTheFirstWhichStartsAsItsMap) {
    Level* one = game.AddLevel("One");
    game.AddLine(*one, "OneA", "SSS");
    game.save->LoadGame();
    game.save->SaveGame();
    // Without this the later check that the key is gone would pass even if it had never been
    // written.
    ASSERT_TRUE(game.store->HasKey("OneA"));
    game.completion->NextLevelStart(*one);
    EXPECT_EQ(game.data.curLevelIndex, 0);
    EXPECT_FALSE(game.Memory().Durable().contains("OneA"));

    Level* two = game.AddLevel("Two");
    // With two levels the wrap comes from index 1: 1 + 1 = 2 is past the end, so it becomes 0.
    game.data.curLevelIndex = 1;
    game.completion->NextLevelStart(*two);
    EXPECT_EQ(game.data.curLevelIndex, 0);
}

}  // namespace
}  // namespace game
