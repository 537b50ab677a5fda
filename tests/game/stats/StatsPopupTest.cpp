// The stats popup on the real game, through the screen: what a fresh game shows, the counts after
// play matching the money the trains brought, the numbers following the trains while it is open,
// the income chart, a restart and a level change.
#include "game/stats/StatsPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/metro/LineMetro.h"
#include "game/metro/Point.h"
#include "game/metro/StationMetro.h"
#include "game/metro/TrainMetro.h"
#include "game/stats/StatsText.h"
#include "tests/game/stats/StatsGame.h"

namespace {

using statstest::StatsGame;

// Each name is a row of the panel with two texts under it, "Level" and "Lifetime".
constexpr const char* kTotals[] = {"Passengers", "Fares", "Stations", "PlayTime"};

/// The trains of the level that run on its `line`-th line, counted from the stations' trains.
int TrainsOnLine(const game::Level& level, std::size_t line) {
    // The index is not checked; the caller keeps `line` below the number of the level's lines.
    const game::LineMetro* wanted = level.LinesMetro()[line];
    // A train can be met more than once on the walk, at several stations or at one station reached
    // through several lines, so each is counted once by its pointer.
    std::vector<const game::TrainMetro*> seen;
    for (const game::LineMetro* l : level.LinesMetro()) {
        for (const game::Point* p : l->Points()) {
            // A point that is no station gives null, and the loop below then runs over an empty
            // list.
            const game::StationMetro* s = p->AsStation();
            for (const game::TrainMetro* t :
                 s != nullptr ? s->Trains() : std::vector<game::TrainMetro*>{}) {
                if (t->Line() == wanted && std::find(seen.begin(), seen.end(), t) == seen.end()) {
                    seen.push_back(t);
                }
            }
        }
    }
    return static_cast<int>(seen.size());
}

// An empty text gives -1, so it cannot pass for a count of zero. std::stoi stops at the first
// character that is no digit, which makes "37%" read as 37; the text has to begin with a number.
int Whole(const std::string& text) {
    return text.empty() ? -1 : std::stoi(text);
}

/// "45s" or "2m 05s" as seconds; -1 for anything else.
int Seconds(const std::string& text) {
    int minutes = 0;
    int seconds = 0;
    char unit = 0;
    // sscanf returns how many values it filled. "2m 05s" fills two and gives 2 * 60 + 5 = 125;
    // "45s" fills one, stops at the missing 'm' and goes on to the second pattern.
    if (std::sscanf(text.c_str(), "%dm %ds", &minutes, &seconds) == 2) {
        return minutes * 60 + seconds;
    }
    // The unit is read as a character and compared, so "3h 05m" reads as 3 and 'h' and gives -1,
    // not 3 seconds.
    return std::sscanf(text.c_str(), "%d%c", &seconds, &unit) == 2 && unit == 's' ? seconds : -1;
}

TEST(StatsPopupTest, TheHeaderButtonOpensTheStatsOfAFreshGameAndCloseHidesThem) {
    StatsGame game;
    game.OpenStats();
    for (const char* total : kTotals) {
        SCOPED_TRACE(total);
        // The fixture runs 1.1 s of start-up before the first tap, and the popup shows whole
        // seconds, so the play time is already "1s" while the other counts are still zero.
        const std::string zero = std::string(total) == "PlayTime" ? "1s" : "0";
        EXPECT_EQ(game.Text(std::string(total) + "/Level"), zero);
        EXPECT_EQ(game.Text(std::string(total) + "/Lifetime"), zero);
    }
    const game::Level& level = game.CurrentLevel();
    EXPECT_EQ(game.Text("LinesHeading/Text"), "Lines of " + level.LevelName());
    const std::size_t lines = level.LinesMetro().size();
    ASSERT_GT(lines, 0u);
    // The popup has a fixed number of rows; those past the level's last line must be hidden, not
    // shown empty.
    for (std::size_t i = 0; i < game::ScreenLayout::Stats::kLineRows; ++i) {
        SCOPED_TRACE(i);
        const std::string row = "Line" + std::to_string(i);
        EXPECT_EQ(game.Visible(statstest::kPanel + row), i < lines);
        if (i < lines) {
            EXPECT_FALSE(game.Text(row + "/Name").empty());
            EXPECT_EQ(game.Text(row + "/Passengers"), "0");
            EXPECT_EQ(game.Text(row + "/Share"), "0%");
        }
    }
    EXPECT_TRUE(game.Visible(statstest::kPanel + "Chart/Empty"));
    EXPECT_EQ(game.Text("ChartHeading/Best"), "");
    EXPECT_TRUE(game.Visible(statstest::kPanel + "NoneFinished"));
    EXPECT_FALSE(game.Visible(statstest::kPanel + "Finished0"));
    game.CloseStats();
}

// The popup cannot show more lines than it has rows, so a level added with more than `kLineRows`
// lines fails here.
TEST(StatsPopupTest, EveryLevelHasARowForEachOfItsLines) {
    StatsGame game;
    const auto& levels = game::GameManager::Instance()->Levels();
    ASSERT_GT(levels.size(), 1u) << "every level of the game is built with the scene";
    for (const game::Level* level : levels) {
        SCOPED_TRACE(level->LevelName());
        EXPECT_LE(level->LinesMetro().size(),
                  static_cast<std::size_t>(game::ScreenLayout::Stats::kLineRows));
    }
}

TEST(StatsPopupTest, PlayIsCountedAsTheMoneyTheTrainsBroughtAndTheStationsBought) {
    StatsGame game;
    // The money is read after the start-up. A fresh game still shows "0" fares at that point, so
    // what is gained from here on is the whole of the fares.
    const double start = game.Data().Money();
    game.Play(25.0);
    const double earned = game.Data().Money() - start;
    ASSERT_GT(earned, 0.0) << "the trains paid nothing in 25 s";
    game.OpenStats();
    // The expected text goes through the popup's own formatter, so the comparison is of the
    // amounts and not of a way of writing them.
    EXPECT_EQ(game.Text("Fares/Level"), game::StatsText::Amount(earned));
    EXPECT_EQ(game.Text("Fares/Lifetime"), game::StatsText::Amount(earned));
    // 1.1 s of start-up and 25 s of play make 26.1 s, shown without the fraction.
    EXPECT_EQ(game.Text("PlayTime/Level"), "26s");

    // Every passenger rode one of the lines, and the lines' shares make up the whole.
    const game::Level& level = game.CurrentLevel();
    const int passengers = Whole(game.Text("Passengers/Level"));
    EXPECT_GT(passengers, 0);
    int onLines = 0;
    int shares = 0;
    for (std::size_t i = 0; i < level.LinesMetro().size(); ++i) {
        SCOPED_TRACE(i);
        const std::string row = "Line" + std::to_string(i) + "/";
        onLines += Whole(game.Text(row + "Passengers"));
        shares += Whole(game.Text(row + "Share"));
        EXPECT_EQ(Whole(game.Text(row + "Trains")), TrainsOnLine(level, i));
    }
    EXPECT_EQ(onLines, passengers);
    // Each share is cut to a whole percent by itself and may be off by up to one point, so the
    // allowance is one point per line: three equal lines would show 33 each and add up to 99.
    EXPECT_NEAR(shares, 100, static_cast<int>(level.LinesMetro().size()));
    game.CloseStats();

    // A purchase opens a station; what it cost is not taken off the fares.
    const std::string fares = game::StatsText::Amount(game.Data().Money() - start);
    // The fares text above has to be taken before this call, because the purchase lowers the
    // money. The trains keep running during the opening animation, so the fares are compared with
    // "at least" further down.
    game.BuyStationOnOffer();
    game.OpenStats();
    EXPECT_EQ(game.Text("Stations/Level"), "1");
    EXPECT_EQ(game.Text("Stations/Lifetime"), "1");
    EXPECT_GE(Whole(game.Text("Fares/Level")), Whole(fares));
}

TEST(StatsPopupTest, TheNumbersFollowTheTrainsWhileThePopupIsOpen) {
    StatsGame game;
    game.Play(10.0);
    game.OpenStats();
    // The popup stays open between the two readings, so a changed text can only come from its
    // refreshing itself, not from being opened again.
    const std::string passengers = game.Text("Passengers/Lifetime");
    const std::string time = game.Text("PlayTime/Lifetime");
    game.H().RunSeconds(15.0);
    EXPECT_NE(game.Text("PlayTime/Lifetime"), time);
    // The counts are compared as numbers; as texts, "10" would sort before "9".
    EXPECT_GT(Whole(game.Text("Passengers/Lifetime")), Whole(passengers));
}

TEST(StatsPopupTest, TheChartHasABarForEachMinuteOfFaresWithTheBestOneFull) {
    StatsGame game;
    // With the start-up the play time is 151.1 s, which lies in minute 2. The last three bars
    // therefore hold minutes 0, 1 and 2, and all the earlier ones are empty.
    game.Play(150.0);  // minutes 0, 1 and part of 2 of the player's time
    game.OpenStats();
    constexpr int kLast = game::IncomeHistory::kMinutes - 1;
    float best = 0.0f;
    for (int i = 0; i <= kLast; ++i) {
        SCOPED_TRACE(i);
        const float bar = game.Bar(i);
        if (i < kLast - 2) {
            // `Bar` returns -1 for a bar it does not find, so a missing bar fails this check as
            // well as the one for a filled bar.
            EXPECT_EQ(bar, 0.0f) << "a minute before the game began";
        } else {
            EXPECT_GT(bar, 0.0f);
        }
        best = std::max(best, bar);
    }
    // The bars are drawn relative to the best minute, so the largest of them fills its whole
    // height.
    EXPECT_FLOAT_EQ(best, 1.0f);
    EXPECT_FALSE(game.Visible(statstest::kPanel + "Chart/Empty"));
    // rfind with position 0 looks only at the start of the text, so this checks the prefix and
    // leaves the amount open.
    EXPECT_EQ(game.Text("ChartHeading/Best").rfind("Best minute ", 0), 0u);
}

TEST(StatsPopupTest, ARestartShowsTheSameCountsAndTheChartGoesOn) {
    StatsGame game;
    // The time adds up to 1.1 s of start-up, 40 s, 1 s of opening animation and 30 s: 72.1 s
    // before the quit. The second start-up brings it to 73.2 s.
    game.Play(40.0);
    game.BuyStationOnOffer();
    game.Play(30.0);
    game.OpenStats();
    std::vector<std::string> before;
    // The play time is left out, since the start-up after the restart adds to it; the other counts
    // must come back unchanged.
    const auto read = [&game] {
        std::vector<std::string> texts;
        for (const char* total : {"Passengers", "Fares", "Stations"}) {
            texts.push_back(game.Text(std::string(total) + "/Level"));
            texts.push_back(game.Text(std::string(total) + "/Lifetime"));
        }
        for (int i = 0; i < game::ScreenLayout::Stats::kLineRows; ++i) {
            texts.push_back(game.Text("Line" + std::to_string(i) + "/Passengers"));
        }
        return texts;
    };
    before = read();
    // Both 72.1 s and 73.2 s lie in minute 1, so the restart does not move the window and the same
    // two bars can be compared.
    const float lastBar = game.Bar(game::IncomeHistory::kMinutes - 1);
    const float barBefore = game.Bar(game::IncomeHistory::kMinutes - 2);
    game.CloseStats();

    game.Restart();
    game.OpenStats();
    EXPECT_EQ(read(), before);
    // 72 s before the quit and the 1.1 s of the start-up.
    EXPECT_EQ(game.Text("PlayTime/Lifetime"), "1m 13s");
    EXPECT_EQ(game.Text("PlayTime/Level"), "1m 13s");
    EXPECT_FLOAT_EQ(game.Bar(game::IncomeHistory::kMinutes - 1), lastBar);
    EXPECT_FLOAT_EQ(game.Bar(game::IncomeHistory::kMinutes - 2), barBefore);
}

TEST(StatsPopupTest, ADamagedCountIsReportedAndShownFromNothingWhileTheOthersStay) {
    StatsGame game;
    game.Play(40.0);
    game.OpenStats();
    const std::string fares = game.Text("Fares/Lifetime");
    const std::string line = game.Text("Line0/Passengers");
    game.CloseStats();
    // The capture starts after the first game has been played, so it holds only what the quit and
    // the new start report.
    shelltest::LogCapture log;
    game.Restart([](engine::PreferenceTable& saved) {
        // Only this one key is changed, in the table handed to the new game; the single error
        // expected below must name it.
        saved["stats.passengers"] = std::string("a great many");
    });
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("stats.passengers"), std::string::npos) << log.errors[0];
    game.OpenStats();
    EXPECT_EQ(game.Text("Passengers/Lifetime"), "0");
    EXPECT_EQ(game.Text("Fares/Lifetime"), fares);
    EXPECT_EQ(game.Text("Line0/Passengers"), line);
}

TEST(StatsPopupTest, AFinishedLevelIsListedWithItsTimeAndTheNextLevelCountsAfresh) {
    StatsGame game;
    const std::string first = game.CurrentLevel().LevelName();
    game.Play(20.0);
    game.FinishLevel();
    // The clock is read with the win popup already up, which makes it an upper limit for the time
    // the level took.
    const double finishedAfter = game.H().Rt().Clock().TimeAsDouble();
    game.NextLevel();
    // If both levels had the same name, the checks of the finished level's name and of the new
    // heading would prove nothing.
    ASSERT_NE(game.CurrentLevel().LevelName(), first);

    game.OpenStats();
    EXPECT_FALSE(game.Visible(statstest::kPanel + "NoneFinished"));
    EXPECT_EQ(game.Text("Finished0/Name"), first);
    // From the level's load to its last station: at least the 20 s played, not the time on the
    // win popup after it.
    const int taken = Seconds(game.Text("Finished0/Time"));
    EXPECT_GE(taken, 20);
    EXPECT_LE(taken, static_cast<int>(finishedAfter));
    EXPECT_FALSE(game.Visible(statstest::kPanel + "Finished1"));
    EXPECT_EQ(game.Text("LinesHeading/Text"), "Lines of " + game.CurrentLevel().LevelName());
    // The level's counts start again with the new level while the lifetime ones go on. For the
    // lifetime only the one station surely bought in `FinishLevel` is asked for.
    EXPECT_EQ(game.Text("Stations/Level"), "0");
    EXPECT_GE(Whole(game.Text("Stations/Lifetime")), 1);
    EXPECT_EQ(game.Text("Passengers/Level"), "0");
    EXPECT_GT(Whole(game.Text("Passengers/Lifetime")), 0);
}

TEST(StatsPopupTest, ALevelWonAgainAfterARestartOnItsWinIsListedOnce) {
    StatsGame game;
    const std::string first = game.CurrentLevel().LevelName();
    game.FinishLevel();
    // The win was already recorded before the quit. When it comes up again in the new game, the
    // stored finish must keep it from being listed a second time.
    game.Restart();  // on the win popup: the game shows the win again
    game.H().RunSeconds(3.0);
    ASSERT_TRUE(game.Visible(statstest::kPopups + "WinPopup"));
    game.NextLevel();
    game.OpenStats();
    EXPECT_EQ(game.Text("Finished0/Name"), first);
    EXPECT_FALSE(game.Visible(statstest::kPanel + "Finished1"));
}

}  // namespace
