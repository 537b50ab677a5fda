// The free money as a player meets it: the shop button's badge, the free collection and its
// five-minute wait, the ten of a day and the advertisement after them, the counters through a
// restart on the real store, a calendar moved back and counters that cannot be read.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Calendar.h"
#include "engine/prefs/SqlitePreferences.h"
#include "game/metro/Utils.h"
#include "game/rewards/CountdownText.h"
#include "game/rewards/FreeMoneyCounters.h"
#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/game/rewards/RewardsWorld.h"

namespace rewardstest {
namespace {

using game::FreeMoneyCounters;

// The timer, the free button and the advertisement button are children of the shop item, so their
// checks mean something only while the shop popup is open.
const std::string kShop = "RewardsCanvas/SafeArea/OfferRow/ShopButton";
const std::string kItem = "ShellCanvas/Popups/ShopPopup/Panel/Item";
const std::string kFree = kItem + "/Free";
const std::string kTimer = kItem + "/Timer";
const std::string kRewarded = kItem + "/Rewarded";

// Calendar times are whole ticks, so five minutes is written 300 * kSecond.
constexpr std::int64_t kSecond = engine::kTicksPerSecond;

/// A game whose trains earn nothing while the test counts, with the shop open.
struct ShopWorld : RewardsWorld {
    explicit ShopWorld(WorldOptions options = {}) : RewardsWorld(std::move(options)) {
        // Paused before the seconds run, so that no train payment falls between a test's reading
        // of the money and its check.
        Manager().SetPause(true);
        H().RunSeconds(6.0);  // the shop button looks every 5 s
    }
    // ASSERT leaves only this function: when the shop does not open, the calling test still
    // carries on and its later checks fail too.
    void Open() {
        Tap(kShop);
        H().RunSeconds(0.5);
        ASSERT_TRUE(Shown(kItem));
    }
    double PerSecond() { return Data().MoneyPerSec(); }
    FreeMoneyCounters& Counters() { return FreeMoneyCounters::Of(H().Rt()); }
    // Local ticks, which the tests compare with UTC ticks they have set. This holds only while the
    // test calendar's local time equals UTC.
    std::int64_t Now() { return H().Calendar().LocalNowTicks(); }
    /// Collects the free money (it must be offered) and lets a frame show the result.
    void Collect() {
        Tap(kFree);
        H().RunFrames(1);
    }
};

TEST(FreeMoneyTest, AFreeCollectionPaysAndStartsAFiveMinuteWait) {
    ShopWorld world;
    ASSERT_GT(world.PerSecond(), 0.0);
    EXPECT_TRUE(world.Shown(kShop + "/Badge")) << "a free collection waits";
    world.Open();
    EXPECT_TRUE(world.Shown(kFree));
    EXPECT_FALSE(world.Shown(kTimer));
    // A free collection is worth 150 seconds of income: at 2 per second it pays 300.
    const double amount = world.PerSecond() * 150.0;
    EXPECT_EQ(world.H().TextOf(kItem + "/Reward"), game::Utils::Format(amount));

    const double before = world.Data().Money();
    // Running frames does not move the calendar, only AdvanceCalendar and SetUtcTicks do. The
    // stored times can therefore be compared to the tick with this reading.
    const std::int64_t at = world.Now();
    world.Collect();
    EXPECT_DOUBLE_EQ(world.Data().Money(), before + amount);
    EXPECT_FALSE(world.Shown(kFree));
    EXPECT_EQ(world.H().TextOf(kTimer), "05:00");
    const engine::PreferencesStore& store = world.w.Prefs();
    // The fallback of -1 tells a counter that was not stored from one that is 0.
    EXPECT_EQ(store.GetInt(FreeMoneyCounters::FREE_REWARDS_LEFT_ID, -1), 9);
    EXPECT_EQ(store.GetString(FreeMoneyCounters::FIRST_COLLECT_TIME_ID, ""), std::to_string(at));
    EXPECT_EQ(store.GetString(FreeMoneyCounters::NEXT_FREE_REWARD_TIME_ID, ""),
              std::to_string(at + 300 * kSecond));

    world.H().AdvanceCalendar(1.0);
    world.H().RunFrames(1);
    EXPECT_EQ(world.H().TextOf(kTimer), "04:59");
    // 1 + 299 seconds land exactly on the stored end of the wait, where the collection is still
    // refused. The half second after it opens the collection.
    world.H().AdvanceCalendar(299.0);
    world.H().RunFrames(1);
    EXPECT_FALSE(world.Shown(kFree)) << "the very tick of the end is still the wait";
    world.H().AdvanceCalendar(0.5);
    world.H().RunFrames(1);
    EXPECT_TRUE(world.Shown(kFree));
}

TEST(FreeMoneyTest, AfterTenADayTheAdvertisementPaysMoreUntilADayAfterTheFirstCollection) {
    ShopWorld world;
    // The window opens late in the evening: midnight in between does not start a new day.
    const std::int64_t evening =
        (world.Now() / (86400 * kSecond) + 1) * 86400 * kSecond - 10 * 60 * kSecond;  // 23:50 local
    // The division drops the time of day, + 1 goes to the next midnight and ten minutes come off.
    // From 08:00 on day 100 this gives day 101 less 600 seconds, 23:50 on day 100. It is set
    // before the first collection, so the window starts here.
    world.H().Calendar().SetUtcTicks(evening);
    world.Open();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(world.Shown(kFree));
        world.Collect();
        // One second more than the wait, as its last tick does not count as free. Ten rounds take
        // 3010 seconds, from 23:50 to 00:40:10, so the loop crosses midnight and would show a
        // count renewed by the date.
        world.H().AdvanceCalendar(301.0);
        world.H().RunFrames(1);
    }
    EXPECT_FALSE(world.Shown(kFree)) << "the tenth was the last of the day";
    EXPECT_EQ(world.H().TextOf(kTimer), "Back tomorrow");
    // The advertisement pays 625 seconds of income against 150 for a free collection, and the
    // reward text switches to the larger sum once the ten are used.
    const double paid = world.PerSecond() * 625.0;
    EXPECT_EQ(world.H().TextOf(kItem + "/Reward"), game::Utils::Format(paid));

    const double before = world.Data().Money();
    world.Cancel(kRewarded);
    EXPECT_DOUBLE_EQ(world.Data().Money(), before) << "a cancelled advertisement pays nothing";
    world.WaitForAd();
    world.Watch(kRewarded);
    EXPECT_DOUBLE_EQ(world.Data().Money(), before + paid);
    EXPECT_EQ(world.Counters().FreeRewardsLeft(), 0) << "the advertisement counts no collection";

    // A day after the first collection (not after midnight) the ten are back.
    world.H().Calendar().SetUtcTicks(evening + 86400 * kSecond);
    world.H().RunFrames(1);
    EXPECT_FALSE(world.Shown(kFree)) << "exactly a day is not yet more than a day";
    world.H().AdvanceCalendar(1.0);
    world.H().RunFrames(1);
    EXPECT_TRUE(world.Shown(kFree));
    EXPECT_EQ(world.H().TextOf(kItem + "/Reward"), game::Utils::Format(world.PerSecond() * 150.0));
    world.Collect();
    EXPECT_EQ(world.w.Prefs().GetInt(FreeMoneyCounters::FREE_REWARDS_LEFT_ID, -1), 9);
}

TEST(FreeMoneyTest, TheCountersSurviveARestartOnTheRealStore) {
    // Declared before both games, so it is destroyed after them and the directory outlives the
    // stores opened in it.
    prefs_test::ScratchDir dir;
    WorldOptions options;
    // Called once for each game: both open their own store on the same file, so the second can
    // know the counters only from what the first wrote there.
    options.preferences = [&] { return std::make_unique<engine::SqlitePreferences>(dir / "p.db"); };
    // The first run ends where the second one's calendar starts.
    const std::int64_t restart = engine::ManualCalendar().UtcNowTicks();
    {
        ShopWorld first(options);
        // Three rounds of 301 seconds and a last 100 make 1003, so the first run ends exactly at
        // the time a new calendar starts with.
        first.H().Calendar().SetUtcTicks(restart - 1003 * kSecond);
        first.Open();
        for (int i = 0; i < 3; ++i) {
            first.Collect();
            first.H().AdvanceCalendar(301.0);
            first.H().RunFrames(1);
        }
        // The fourth collection leaves 6 of 10, and 100 of its 300 seconds pass before the quit.
        // The remaining 200 read as 03:20 after the restart.
        first.Collect();
        first.H().AdvanceCalendar(100.0);
        ASSERT_EQ(first.Now(), restart);
        first.H().Rt().SendApplicationQuit();
    }
    ShopWorld second(options);
    second.Open();
    EXPECT_EQ(second.Counters().FreeRewardsLeft(), 6);
    EXPECT_FALSE(second.Shown(kFree));
    EXPECT_EQ(second.H().TextOf(kTimer), "03:20") << "the wait goes on where it stopped";
    second.H().AdvanceCalendar(201.0);
    second.H().RunFrames(1);
    second.Collect();
    EXPECT_EQ(second.Counters().FreeRewardsLeft(), 5);
}

TEST(FreeMoneyTest, ACalendarMovedBackNeverLengthensTheWaitOrTheDay) {
    ShopWorld world;
    world.Open();
    world.Collect();
    // The stored end of the wait now lies 3 hours and 5 minutes ahead. It has to be cut to five
    // minutes from the new time and written back, or a restart would bring the long wait back.
    world.H().AdvanceCalendar(-3.0 * 3600.0);  // the player set the clock back three hours
    world.H().RunFrames(1);
    EXPECT_EQ(world.H().TextOf(kTimer), "05:00") << "not 03:05:00";
    EXPECT_EQ(world.w.Prefs().GetString(FreeMoneyCounters::NEXT_FREE_REWARD_TIME_ID, ""),
              std::to_string(world.Now() + 300 * kSecond))
        << "the shorter wait is stored";

    EXPECT_EQ(world.Counters().FreeRewardsLeft(), 10)
        << "the window's first collection now lies ahead: the window starts afresh";

    // All ten of the new window used, then the calendar goes back two days.
    for (int i = 0; i < 10; ++i) {
        // The calendar advances before the collection, unlike in the other loops, because the
        // shortened wait is still running. After the tenth collection a new wait is therefore open
        // when the calendar goes back.
        world.H().AdvanceCalendar(301.0);
        world.H().RunFrames(1);
        world.Collect();
    }
    ASSERT_EQ(world.Counters().FreeRewardsLeft(), 0);
    world.H().AdvanceCalendar(-2.0 * 86400.0);
    world.H().RunFrames(1);
    EXPECT_EQ(world.Counters().FreeRewardsLeft(), 10) << "a new window";
    EXPECT_EQ(world.H().TextOf(kTimer), "05:00") << "after at most the usual wait";
    world.H().AdvanceCalendar(301.0);
    world.H().RunFrames(1);
    EXPECT_TRUE(world.Shown(kFree));
    world.Collect();
    EXPECT_EQ(world.w.Prefs().GetInt(FreeMoneyCounters::FREE_REWARDS_LEFT_ID, -1), 9);
    // The first collection of the new window sets its start anew, so the day is counted from here
    // and not from the time that lay ahead.
    EXPECT_EQ(world.w.Prefs().GetString(FreeMoneyCounters::FIRST_COLLECT_TIME_ID, ""),
              std::to_string(world.Now()));
}

TEST(FreeMoneyTest, CountersThatCannotBeReadTakeTheirDefaultsAndAreReported) {
    const struct {
        const char* what;
        engine::PreferenceTable saved;
    } cases[] = {
        {"a time that is no number", {{FreeMoneyCounters::NEXT_FREE_REWARD_TIME_ID, "soon"}}},
        {"a negative time", {{FreeMoneyCounters::FIRST_COLLECT_TIME_ID, "-86400"}}},
        {"a count above ten", {{FreeMoneyCounters::FREE_REWARDS_LEFT_ID, 42}}},
        {"a negative count", {{FreeMoneyCounters::FREE_REWARDS_LEFT_ID, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShopWorld world(WorldOptions().Saved(c.saved));
        world.Open();
        EXPECT_TRUE(world.Shown(kFree)) << "the defaults: a full day, no wait";
        EXPECT_EQ(world.Counters().FreeRewardsLeft(), 10);
        // Exactly one line, although the badge, the popup and the checks above have looked at the
        // counters over several seconds: a bad value is reported once, not at each look.
        EXPECT_EQ(world.w.logs.Count(engine::LogLevel::Error, "free money"), 1);
        world.Collect();
        EXPECT_EQ(world.Counters().FreeRewardsLeft(), 9);
    }
}

TEST(CountdownTextTest, MinutesAndSecondsWithHoursOnlyWhenThereAreAny) {
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {{0, "00:00"},       {9, "00:09"},       {299, "04:59"},      {3599, "59:59"},
                 {3600, "01:00:00"}, {3725, "01:02:05"}, {90000, "25:00:00"}, {-5, "00:00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Hours are not wrapped into days, so 90000 seconds read 25:00:00, and a negative
        // remainder reads as zero. 3725 is 3600 + 2 * 60 + 5, hence 01:02:05.
        EXPECT_EQ(game::CountdownText::Of(c.seconds), c.text);
    }
}

}  // namespace
}  // namespace rewardstest
