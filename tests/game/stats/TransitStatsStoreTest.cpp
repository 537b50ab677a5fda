// The statistics in the store: what is saved reads back whole, a store from before them reads as
// nothing counted (in silence), and one damaged value is reported and only that value starts
// again, while everything else the player has counted stays.
#include "game/stats/TransitStatsStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/MemoryPreferences.h"
#include "tests/game/shell/ShellFixture.h"

namespace game {
namespace {

// A line's counts are stored under its name, not its index, so these names must be the same when
// saving and when loading.
const std::vector<std::string> kLines = {"Line Harbour Red", "Line Harbour Blue"};

/// Three minutes of play on a level after three finished ones.
TransitStats Played() {
    TransitStats s;
    s.lines = {{kLines[0], 0, 0}, {kLines[1], 0, 0}};
    s.finished = {{"Lakeshore", 900.5}, {"Millbrook", 1200.25}, {"Capital", 61.0}};
    // The finished levels took 900.5 + 1200.25 + 61 = 2161.75 s, which leaves 38.25 s for the win
    // popups. The 180 s played below bring the lifetime to 2380 s.
    s.lifetime.playSeconds = 2200.0;  // those levels and the time on their win popups
    s.AddPlayTime(10.0);
    s.AddFare(0, 5, 12.5);
    s.AddPlayTime(100.0);
    s.AddFare(1, 3, 0.1);
    s.AddStationOpened();
    s.AddPlayTime(70.0);
    s.AddFare(0, 2, 1e12);
    return s;
}

// Writing the statistics into the store and saving the store are two steps; the table is taken
// from the store only after its own save has succeeded.
engine::PreferenceTable Saved(const TransitStats& stats) {
    engine::MemoryPreferences store;
    TransitStatsStore::Save(store, stats);
    EXPECT_TRUE(store.Save());
    return store.Durable();
}

// The table is taken by value, so a caller can go on using its own copy, and each call reads from
// a new store.
TransitStats Load(engine::PreferenceTable table) {
    const engine::MemoryPreferences store(std::move(table));
    return TransitStatsStore::Load(&store, kLines);
}

// The doubles are compared exactly, not nearly: values such as 0.1 and 1e12 + 12.5 must come back
// from the store without losing a digit.
void ExpectSameTotals(const TransitStats::Totals& a, const TransitStats::Totals& b) {
    EXPECT_EQ(a.passengers, b.passengers);
    EXPECT_EQ(a.fares, b.fares);
    EXPECT_EQ(a.stationsOpened, b.stationsOpened);
    EXPECT_EQ(a.playSeconds, b.playSeconds);
}

TEST(TransitStatsStoreTest, WhatIsSavedReadsBackWholeUnderItsOwnKeys) {
    const TransitStats s = Played();
    const engine::PreferenceTable table = Saved(s);
    // The shared prefix keeps the statistics apart from the game's other keys in the same store,
    // such as "Money".
    for (const auto& [key, value] : table) {
        EXPECT_EQ(key.rfind("stats.", 0), 0u) << key << " is not a key of the statistics";
    }
    shelltest::LogCapture log;
    const TransitStats back = Load(table);
    EXPECT_TRUE(log.errors.empty());
    ExpectSameTotals(back.lifetime, s.lifetime);
    ExpectSameTotals(back.level, s.level);
    ASSERT_EQ(back.lines.size(), 2u);
    EXPECT_EQ(back.lines[0].fares, s.lines[0].fares);
    EXPECT_EQ(back.lines[1].passengers, 3.0);
    ASSERT_EQ(back.finished.size(), 3u);
    EXPECT_EQ(back.finished[1].name, "Millbrook");
    EXPECT_EQ(back.finished[1].playSeconds, 1200.25);
    EXPECT_EQ(back.income.Sums(), s.income.Sums());
    EXPECT_EQ(back.income.NewestMinute(), s.income.NewestMinute());

    // A line of another level has nothing counted yet.
    const engine::MemoryPreferences store(table);
    // The counts of the two saved lines are in the table, but a level is given only the lines it
    // asks for by name.
    const TransitStats other = TransitStatsStore::Load(&store, {"Line Capital Green"});
    ASSERT_EQ(other.lines.size(), 1u);
    EXPECT_EQ(other.lines[0].passengers, 0.0);
}

TEST(TransitStatsStoreTest, AGameFromBeforeTheStatisticsCountsFromNothingInSilence) {
    shelltest::LogCapture log;
    // The table has keys of the game but none of the statistics. With all of them absent there is
    // nothing to report, unlike a single missing part of a saved list.
    const TransitStats s = Load({{"CurLevelIndex", 2}, {"Money", std::string("1500")}});
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(s.lifetime.fares, 0.0);
    EXPECT_EQ(s.level.playSeconds, 0.0);
    EXPECT_TRUE(s.finished.empty());
    EXPECT_EQ(s.income.Largest(), 0.0);
    EXPECT_FALSE(s.levelFinished);
}

TEST(TransitStatsStoreTest, LinesOfALevelLeftAreDeletedAndTheOthersStay) {
    engine::MemoryPreferences store(Saved(Played()));
    // A name that was never stored may be in the list; deleting it changes nothing and does not
    // stop the rest.
    TransitStatsStore::DeleteLines(store, {kLines[0], "Line Never Saved"});
    EXPECT_FALSE(store.HasKey(TransitStatsStore::LinePassengersKey(kLines[0])));
    EXPECT_FALSE(store.HasKey(TransitStatsStore::LineFaresKey(kLines[0])));
    EXPECT_TRUE(store.HasKey(TransitStatsStore::LineFaresKey(kLines[1])));
}

TEST(TransitStatsStoreTest, ADamagedValueIsReportedAndOnlyItStartsAgain) {
    const TransitStats good = Played();
    using Change = std::function<void(engine::PreferenceTable&)>;
    using Check = std::function<void(const TransitStats&)>;
    // The returned function holds its own copies of the key and the value, since the parameters
    // are gone by the time the case is run.
    const auto set = [](std::string key, engine::PreferenceValue value) -> Change {
        return [key, value](engine::PreferenceTable& t) { t[key] = value; };
    };
    const auto drop = [](std::string key) -> Change {
        return [key](engine::PreferenceTable& t) { t.erase(key); };
    };
    const struct {
        const char* what;
        Change change;
        Check check;
    } cases[] = {
        {"passengers as a word", set("stats.passengers", std::string("lots")),
         [](const TransitStats& s) { EXPECT_EQ(s.lifetime.passengers, 0.0); }},
        {"this level's fares below zero", set("stats.level.fares", std::string("-5")),
         [](const TransitStats& s) { EXPECT_EQ(s.level.fares, 0.0); }},
        {"play time of another kind", set("stats.playSeconds", 180),
         [&good](const TransitStats& s) {
             // The lifetime is rebuilt from the level's own 180 s and the finished levels: 2341.75
             // s instead of 2380. What cannot be recovered is the 38.25 s on the win popups.
             EXPECT_EQ(s.lifetime.playSeconds, 180.0 + 900.5 + 1200.25 + 61.0);
             // The rebuilt 2341.75 s lies in minute 39, as 2380 s does, so the stored hour does
             // not end after the play time and is kept.
             EXPECT_EQ(s.income.Sums(), good.income.Sums()) << "the history went with it";
         }},
        {"a line's fares not finite",
         set(TransitStatsStore::LineFaresKey(kLines[1]), std::string("inf")),
         [](const TransitStats& s) { EXPECT_EQ(s.lines[1].fares, 0.0); }},
        {"the finish flag out of range", set("stats.level.finished", 2),
         [](const TransitStats& s) { EXPECT_FALSE(s.levelFinished); }},
        {"a finished level's name missing", drop("stats.finished.1.name"),
         [](const TransitStats& s) {
             // An entry without its name is dropped whole and the later ones move up, so "Capital"
             // goes from index 2 to 1. The ASSERT leaves only this lambda; the test itself goes
             // on.
             ASSERT_EQ(s.finished.size(), 2u);
             EXPECT_EQ(s.finished[0].name, "Lakeshore");
             EXPECT_EQ(s.finished[1].name, "Capital");
         }},
        {"a finished level's time damaged", set("stats.finished.0.playSeconds", std::string("x")),
         [](const TransitStats& s) {
             ASSERT_EQ(s.finished.size(), 2u);
             EXPECT_EQ(s.finished[0].name, "Millbrook");
         }},
        {"more finished levels than are kept", set("stats.finished.count", 11),
         [](const TransitStats& s) { EXPECT_TRUE(s.finished.empty()); }},
        {"the hour's sums cut short", set("stats.income.sums", std::string("1 2 3")),
         [](const TransitStats& s) { EXPECT_EQ(s.income.Largest(), 0.0); }},
        {"the hour's minute missing", drop("stats.income.minute"),
         [](const TransitStats& s) { EXPECT_EQ(s.income.Largest(), 0.0); }},
        {"the hour's minute after the play time", set("stats.income.minute", 50),
         [](const TransitStats& s) { EXPECT_EQ(s.income.Largest(), 0.0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a newly saved table, so the damage of one does not reach the
        // next.
        engine::PreferenceTable table = Saved(good);
        c.change(table);
        // A new capture for each case makes the count of one error belong to this damage alone.
        shelltest::LogCapture log;
        const TransitStats s = Load(table);
        EXPECT_EQ(log.errors.size(), 1u);
        c.check(s);
        // The rest of what the player counted is still there.
        EXPECT_EQ(s.lifetime.fares, good.lifetime.fares);
        EXPECT_EQ(s.level.stationsOpened, 1.0);
        EXPECT_EQ(s.lines[0].passengers, 7.0);
    }
}

}  // namespace
}  // namespace game
