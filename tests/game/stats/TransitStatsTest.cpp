// The counters themselves: the hour's window of minute sums as play time moves on, the stored
// text of the window and what it refuses, sums that never leave what the store reads back, a
// level's finish recorded once, and how the popup writes its numbers.
#include "game/stats/TransitStats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/stats/IncomeHistory.h"
#include "game/stats/StatsText.h"

namespace game {
namespace {

// The newest minute is always in the last place and the oldest in place 0.
constexpr int kLast = IncomeHistory::kMinutes - 1;

// `i` has to be from 0 to `kLast`; it is not checked.
double At(const IncomeHistory& h, int i) {
    return h.Sums()[static_cast<std::size_t>(i)];
}

TEST(IncomeHistoryTest, TheWindowMovesOnWithPlayTimeAndForgetsWhatLeavesIt) {
    // Minute m stands at index `kLast` - (newest - m). With minute 59 as the newest, minute 3 is
    // at index 3; with minute 60 it is at index 2.
    IncomeHistory window;
    window.Add(0.0, 1.0);         // minute 0
    window.Add(3 * 60.0, 2.0);    // minute 3: minutes 1 and 2 hold nothing
    window.AdvanceTo(59 * 60.0);  // minute 0 is now the oldest of the hour
    EXPECT_EQ(At(window, 0), 1.0);
    EXPECT_EQ(At(window, 1), 0.0);
    EXPECT_EQ(At(window, 3), 2.0);
    EXPECT_EQ(At(window, kLast), 0.0);
    window.AdvanceTo(60 * 60.0);  // minute 0 leaves the hour
    EXPECT_EQ(At(window, 0), 0.0);
    EXPECT_EQ(At(window, 2), 2.0);
    EXPECT_EQ(window.Largest(), 2.0);
    window.AdvanceTo(500 * 60.0);  // a jump past the whole hour empties it
    EXPECT_EQ(window.Largest(), 0.0);
    // A time before the newest minute (play time never goes back) counts in the newest.
    window.Add(10.0, 4.0);
    // 10 s would be minute 0, long out of the window, yet the newest minute stays 500 and the sum
    // goes into the last bar.
    EXPECT_EQ(window.NewestMinute(), 500);
    EXPECT_EQ(At(window, kLast), 4.0);
}

TEST(IncomeHistoryTest, AMinutesFaresAddUpInItsBarAndTheNextMinuteStartsANewOne) {
    IncomeHistory h;
    h.Add(10.0, 5.0);
    // 59.9 s still belongs to minute 0, so its bar holds 5 + 2 = 7. The fare at 61 s opens minute
    // 1 and moves that 7 one place to the left.
    h.Add(59.9, 2.0);
    EXPECT_EQ(h.NewestMinute(), 0);
    EXPECT_EQ(At(h, kLast), 7.0);
    h.Add(61.0, 3.0);
    EXPECT_EQ(h.NewestMinute(), 1);
    EXPECT_EQ(At(h, kLast - 1), 7.0);
    EXPECT_EQ(At(h, kLast), 3.0);
    EXPECT_EQ(h.Largest(), 7.0);
}

TEST(IncomeHistoryTest, TheStoredTextReadsBackAndAnythingElseIsRefused) {
    IncomeHistory h;
    // The amounts are chosen to be hard to write as text: 0.1 has no exact binary form and 1e300
    // is huge. The fares at 120 s and 150 s share minute 2, where adding 12.5 to 1e300 does not
    // change it.
    h.Add(0.0, 0.1);
    h.Add(120.0, 1e300);
    h.Add(150.0, 12.5);
    const std::optional<IncomeHistory> back = IncomeHistory::Read(h.NewestMinute(), h.SumsText());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Sums(), h.Sums());
    EXPECT_EQ(back->NewestMinute(), 2);

    // One "0" and 58 more make 59 sums, one short of a full hour, so each case below can put its
    // own ending in the last place.
    const std::string zeros59 = [] {
        std::string t = "0";
        for (int i = 1; i < IncomeHistory::kMinutes - 1; ++i) {
            t += " 0";
        }
        return t;
    }();
    // Nearly all cases are a good text with one thing wrong at its end, or a good text with a bad
    // minute. Sums must be finite, not negative, exactly 60 and parted by single spaces.
    const struct {
        const char* what;
        std::int64_t minute;
        std::string text;
    } bad[] = {
        {"empty", 0, ""},
        {"59 sums", 0, zeros59},
        {"61 sums", 0, zeros59 + " 0 0"},
        {"two spaces", 0, zeros59 + "  0"},
        {"a space after the last", 0, zeros59 + " 0 "},
        {"a negative sum", 0, zeros59 + " -1"},
        {"not a number", 0, zeros59 + " nan"},
        {"infinite", 0, zeros59 + " inf"},
        {"a word", 0, zeros59 + " lots"},
        {"a negative minute", -1, zeros59 + " 0"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(IncomeHistory::Read(c.minute, c.text).has_value());
    }
    // The same 59 sums with a plain last one are accepted, which shows that the endings above are
    // what was refused.
    EXPECT_TRUE(IncomeHistory::Read(7, zeros59 + " 0").has_value());
}

TEST(TransitStatsTest, FaresAddToTheTotalsTheLevelItsLineAndTheMinuteButNeverPastWhatIsStored) {
    TransitStats s;
    s.lines = {{"Line A", 0, 0}, {"Line B", 0, 0}};
    s.AddPlayTime(30.0);
    s.AddFare(1, 4, 10.0);
    s.AddFare(-1, 2, 6.0);  // a payer that named no line: only the totals
    s.AddFare(0, -3, 0.0);  // nobody boarded
    EXPECT_EQ(s.lifetime.passengers, 6.0);
    EXPECT_EQ(s.level.fares, 16.0);
    EXPECT_EQ(s.lines[0].passengers, 0.0);
    EXPECT_EQ(s.lines[1].fares, 10.0);
    // The share is that of the fares, not of the passengers: 10 of 16, where the passengers would
    // give 4 of 6. An index past the lines gives 0.
    EXPECT_DOUBLE_EQ(s.ShareOf(1), 10.0 / 16.0);
    EXPECT_EQ(s.ShareOf(5), 0.0);
    EXPECT_EQ(s.income.Sums().back(), 16.0);

    constexpr double kMax = std::numeric_limits<double>::max();
    // The second of these would carry the sums to infinity, which the stored text refuses on
    // reading, so they stop at the largest double. The NaN and the negative fare after them must
    // leave the sums as they are.
    s.AddFare(0, 1, kMax);
    s.AddFare(0, 1, kMax);
    s.AddFare(0, 1, std::numeric_limits<double>::quiet_NaN());
    s.AddFare(0, 1, -5.0);
    for (double sum : {s.lifetime.fares, s.level.fares, s.lines[0].fares, s.income.Largest()}) {
        EXPECT_EQ(sum, kMax);
    }
}

TEST(TransitStatsTest, ALevelIsFinishedOnceAndTheNextStartsItsOwnCountsKeepingTheTotals) {
    TransitStats s;
    // The line starts with counts of its own, so there is something for `StartNextLevel` to clear;
    // it empties the list, and the next level's lines have to be set again.
    s.lines = {{"Line A", 3, 30}};
    s.AddPlayTime(100.0);
    s.AddStationOpened();
    s.AddFare(0, 3, 30.0);
    s.FinishLevel("Harbour");
    // These 20 s count in the lifetime, 100 + 20 = 120, but the recorded time stays at the 100 s
    // of the first finish.
    s.AddPlayTime(20.0);  // the win popup, seen again after a restart
    s.FinishLevel("Harbour");
    ASSERT_EQ(s.finished.size(), 1u);
    EXPECT_EQ(s.finished[0].playSeconds, 100.0);

    s.StartNextLevel();
    EXPECT_TRUE(s.lines.empty());
    EXPECT_EQ(s.level.fares, 0.0);
    EXPECT_EQ(s.level.playSeconds, 0.0);
    EXPECT_EQ(s.lifetime.stationsOpened, 1.0);
    EXPECT_EQ(s.lifetime.playSeconds, 120.0);
    // The hour's income belongs to the player and not to the level, so it goes on across the
    // change.
    EXPECT_EQ(s.income.Largest(), 30.0);

    // Only the newest ten are kept.
    for (int i = 0; i < 12; ++i) {
        // A level finishes only once, so each round needs `StartNextLevel` before the next finish
        // is recorded. With "Harbour" there are 13 entries; the oldest three, "Harbour", "L0" and
        // "L1", are dropped.
        s.FinishLevel("L" + std::to_string(i));
        s.StartNextLevel();
    }
    ASSERT_EQ(s.finished.size(), TransitStats::kFinishedKept);
    EXPECT_EQ(s.finished.front().name, "L2");
    EXPECT_EQ(s.finished.back().name, "L11");
}

TEST(StatsTextTest, NumbersAreWrittenTheWayThePopupShowsThem) {
    // Durations are cut, not rounded, so 59.99 gives "59s", and from an hour on the seconds are
    // left out. Values that are negative or not finite give "0s", and 1e300 is held at 9e15 s,
    // which is 2500000000000 hours. A share of 0.004 shows as "<1%" to tell it from nothing. The
    // "Line Harbour " prefix is removed only if a name is left after it.
    const struct {
        std::string got;
        std::string want;
    } rows[] = {
        {StatsText::Amount(0.0), "0"},
        {StatsText::Amount(87.0), "87"},
        {StatsText::Duration(0.0), "0s"},
        {StatsText::Duration(59.99), "59s"},
        {StatsText::Duration(60.0), "1m 00s"},
        {StatsText::Duration(754.0), "12m 34s"},
        {StatsText::Duration(3600.0 * 3 + 300.0 + 59.0), "3h 05m"},
        {StatsText::Duration(-4.0), "0s"},
        {StatsText::Duration(std::numeric_limits<double>::quiet_NaN()), "0s"},
        {StatsText::Duration(std::numeric_limits<double>::infinity()), "0s"},
        {StatsText::Duration(1e300), "2500000000000h 00m"},
        {StatsText::Share(0.0), "0%"},
        {StatsText::Share(0.004), "<1%"},
        {StatsText::Share(0.374), "37%"},
        {StatsText::Share(1.0), "100%"},
        {StatsText::Share(std::numeric_limits<double>::quiet_NaN()), "0%"},
        {StatsText::LineName("Line Harbour Red", "Harbour"), "Red"},
        {StatsText::LineName("Line Red", "Harbour"), "Line Red"},
        {StatsText::LineName("Line Harbour ", "Harbour"), "Line Harbour "},
        {StatsText::LineName("Line Harbour Red", ""), "Line Harbour Red"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // The rows have no label, so the index in the trace tells which one failed.
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].got, rows[i].want);
    }
}

}  // namespace
}  // namespace game
