/*
 * Checks how the game is written to a preference store and read back. Most tests build a MiniGame
 * on a memory store or an SQLite file, load it, change the shared GameData or the stations, save,
 * and then read the entries or build a second game from them. The damage tests fill the store by
 * hand and look at the error lines. LoadGame has to come before a save, since nothing is written
 * until then. A metro line is stored as strings under keys made from its name, with one entry per
 * point.
 */
#include "game/progress/SaveAndLoad.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <functional>

#include "engine/prefs/SqlitePreferences.h"
#include "game/progress/SaveFormat.h"
#include "game/progress/SaveStatus.h"
#include "game/progress/SavedGlobals.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game {
namespace {

using progress_test::ErrorLines;
using progress_test::kNowTicks;
using progress_test::MiniGame;
using progress_test::ScratchDir;

// A game and the one that follows it open the same file in `dir`. The callers close the first game
// with an inner block before they open the next, and declare the directory first so that it is
// removed last.
std::unique_ptr<engine::PreferencesStore> SqliteAt(const ScratchDir& dir) {
    return std::make_unique<engine::SqlitePreferences>(dir / "preferences.sqlite");
}

// Every saved field set to a value no default has, some of them awkward as text.
void FillUnusual(GameData& d) {
    d.MetroLevel = 13;
    d.metroUpBasePrice = 120.0;
    // Several of these numbers test the text form of a double: 1.5e16 is written with an exponent,
    // 2147483648 does not fit a 32-bit int, and the money, 0.1 + 0.2, needs 17 digits to come back
    // as the same double.
    d.metroUpCurrentPrice = 1.5e16;
    d.metroUpProgression = 1.7f;
    d.openStationBasePrice = 90.0;
    d.openStationCurrentPrice = 2147483648.0;
    d.openStationProgression = 1.45;
    d.openedStationsCount = 9;
    d.upgradesCount = 77;
    d.SetMoney(0.1 + 0.2);
    d.costBase = 11.0;
    d.costCurrent = 11.66;
    d.costProgression = 1.09f;
    d.costUpBasePrice = 130.0;
    d.costUpCurrentPrice = 7.9228162514264338e28;
    d.costUpProgression = 1.25f;
    d.speedTrainBase = 0.6f;
    d.speedTrainCurrent = 1.0000103f;
    d.speedTrainProgressionIndex = 0.033334f;
    d.speedUpBasePrice = 140.0;
    d.speedUpCurrentPrice = 1332.0;
    d.speedUpProgression = 1.3f;
    d.intervalPassager = 1.1f;
    d.spreadPercent = 1.4f;
    d.loadSpeed = 0.25f;
    d.SetMoneyPerSec(1.0 / 3.0);
    d.lastSessionDate = "2026-01-02T03:04:05Z";
    d.maxOfflineSecBase = 10000.0;
    d.maxOfflineSecCurrent = 13240.0;
    d.maxOfflineSecPluseLevel = 1620.5;
    d.maxPercentOfflineBase = 0.11f;
    d.maxPercentOfflineCurrent = 0.155f;
    d.maxPercentOfflinePluse = 0.046f;
    d.offlineUpBasePrice = 150.0;
    d.offlineUpCurPrice = 300.0;
    d.offlineUpPriceProgression = 2.5;
    d.offlineLevel = 3;
    // Index 1 needs a game with two levels; with fewer, loading brings it inside the range and the
    // comparison fails.
    d.curLevelIndex = 1;
}

// Compares for exact equality, floats included: the stored form has to bring back the same number,
// not a near one. A new saved field belongs here and in FillUnusual, or a round trip that loses it
// goes unnoticed.
void ExpectSameSavedFields(const GameData& a, const GameData& b) {
    EXPECT_EQ(a.MetroLevel, b.MetroLevel);
    EXPECT_EQ(a.metroUpBasePrice, b.metroUpBasePrice);
    EXPECT_EQ(a.metroUpCurrentPrice, b.metroUpCurrentPrice);
    EXPECT_EQ(a.metroUpProgression, b.metroUpProgression);
    EXPECT_EQ(a.openStationBasePrice, b.openStationBasePrice);
    EXPECT_EQ(a.openStationCurrentPrice, b.openStationCurrentPrice);
    EXPECT_EQ(a.openStationProgression, b.openStationProgression);
    EXPECT_EQ(a.openedStationsCount, b.openedStationsCount);
    EXPECT_EQ(a.upgradesCount, b.upgradesCount);
    EXPECT_EQ(a.Money(), b.Money());
    EXPECT_EQ(a.costBase, b.costBase);
    EXPECT_EQ(a.costCurrent, b.costCurrent);
    EXPECT_EQ(a.costProgression, b.costProgression);
    EXPECT_EQ(a.costUpBasePrice, b.costUpBasePrice);
    EXPECT_EQ(a.costUpCurrentPrice, b.costUpCurrentPrice);
    EXPECT_EQ(a.costUpProgression, b.costUpProgression);
    EXPECT_EQ(a.speedTrainBase, b.speedTrainBase);
    EXPECT_EQ(a.speedTrainCurrent, b.speedTrainCurrent);
    EXPECT_EQ(a.speedTrainProgressionIndex, b.speedTrainProgressionIndex);
    EXPECT_EQ(a.speedUpBasePrice, b.speedUpBasePrice);
    EXPECT_EQ(a.speedUpCurrentPrice, b.speedUpCurrentPrice);
    EXPECT_EQ(a.speedUpProgression, b.speedUpProgression);
    EXPECT_EQ(a.intervalPassager, b.intervalPassager);
    EXPECT_EQ(a.spreadPercent, b.spreadPercent);
    EXPECT_EQ(a.loadSpeed, b.loadSpeed);
    EXPECT_EQ(a.MoneyPerSec(), b.MoneyPerSec());
    EXPECT_EQ(a.lastSessionDate, b.lastSessionDate);
    EXPECT_EQ(a.maxOfflineSecBase, b.maxOfflineSecBase);
    EXPECT_EQ(a.maxOfflineSecCurrent, b.maxOfflineSecCurrent);
    EXPECT_EQ(a.maxOfflineSecPluseLevel, b.maxOfflineSecPluseLevel);
    EXPECT_EQ(a.maxPercentOfflineBase, b.maxPercentOfflineBase);
    EXPECT_EQ(a.maxPercentOfflineCurrent, b.maxPercentOfflineCurrent);
    EXPECT_EQ(a.maxPercentOfflinePluse, b.maxPercentOfflinePluse);
    EXPECT_EQ(a.offlineUpBasePrice, b.offlineUpBasePrice);
    EXPECT_EQ(a.offlineUpCurPrice, b.offlineUpCurPrice);
    EXPECT_EQ(a.offlineUpPriceProgression, b.offlineUpPriceProgression);
    EXPECT_EQ(a.offlineLevel, b.offlineLevel);
    EXPECT_EQ(a.curLevelIndex, b.curLevelIndex);
}

// ---- fresh install and defaults ---------------------------------------------------------------

TEST(SaveAndLoadFresh, AnEmptyStoreStartsANewGame) {
    MiniGame game;
    game.AddLevel("First");
    game.AddLevel("Second");
    // Neither value is the one expected below, so loading an empty store must write the fresh
    // values over them rather than leave the data alone.
    game.data.SetMoney(5.0);
    game.data.MetroLevel = 1;  // the asset's construction default
    game.save->LoadGame();

    const GameData& d = game.data;
    EXPECT_EQ(d.Money(), 190.0);
    EXPECT_EQ(d.MetroLevel, 0);
    EXPECT_EQ(d.offlineLevel, 1);
    EXPECT_EQ(d.costCurrent, 10.0);
    EXPECT_EQ(d.speedTrainCurrent, 0.5f);
    EXPECT_EQ(d.speedTrainProgressionIndex, 0.033334f);
    for (double price : {d.metroUpCurrentPrice, d.openStationCurrentPrice, d.costUpCurrentPrice,
                         d.speedUpCurrentPrice, d.offlineUpCurPrice}) {
        EXPECT_EQ(price, 100.0);
    }
    EXPECT_EQ(d.maxOfflineSecCurrent, 10800.0);
    EXPECT_EQ(d.maxPercentOfflineCurrent, 0.1f);
    EXPECT_EQ(d.MoneyPerSec(), 1.0);
    EXPECT_EQ(d.lastSessionDate, "2026-12-23T04:11:51Z");
    EXPECT_EQ(d.curLevelIndex, 0);
    EXPECT_EQ(TutorialProgress::CurrentStep(), 0);
    EXPECT_EQ(game.manager->CurrentLevel(), game.manager->levels[0]);
    EXPECT_EQ(game.save->LoadedLevel(), game.manager->levels[0]);
}

TEST(SaveAndLoadFresh, LoadingRaisesTheMoneyAndEstimateEvents) {
    MiniGame game;
    // The counters start only after construction, so they count LoadGame alone. It writes many
    // fields but must tell the listeners of each of these two values just once.
    int money = 0, perSec = 0;
    auto a = game.data.MoneyChanged.Subscribe([&](double) { ++money; });
    auto b = game.data.MoneyPerSecChanged.Subscribe([&] { ++perSec; });
    game.save->LoadGame();
    EXPECT_EQ(money, 1);
    EXPECT_EQ(perSec, 1);
}

TEST(SaveAndLoadFresh, OfflineCheckRunsHalfASecondAfterCreationOnlyWhenASaveExists) {
    for (bool saved : {false, true}) {
        auto store = std::make_unique<engine::MemoryPreferences>();
        if (saved) {
            store->SetString("lastSessionDate", "2026-12-23T03:00:00Z");
        }
        MiniGame game(std::move(store));
        // A second save component made after the store was filled, as a scene start would.
        auto* save = game.runtime.CreateObject("Save")->AddComponent<SaveAndLoad>();
        save->GD = &game.data;
        int checks = 0;
        save->checkOfflineReward.Connect([&] { ++checks; });
        // The check is due at 0.5 s: four frames of 0.1 s stay before it and two more reach 0.6 s.
        // The further two seconds show that it does not repeat.
        game.runtime.RunFrames(4, 0.1);  // 0.4 s
        EXPECT_EQ(checks, 0);
        game.runtime.RunFrames(2, 0.1);
        EXPECT_EQ(checks, saved ? 1 : 0) << saved;
        game.runtime.RunFrames(20, 0.1);
        EXPECT_EQ(checks, saved ? 1 : 0) << saved;
    }
}

// ---- round trips through a real store file ---------------------------------------------------

TEST(SaveAndLoadRoundTrip, EveryEconomyFieldSurvivesARestart) {
    ScratchDir dir;
    // The expected values are filled into data of their own, because the game that saved them is
    // gone when the second one is compared.
    GameData saved;
    FillUnusual(saved);
    {
        MiniGame game(SqliteAt(dir));
        game.AddLevel("A");
        game.AddLevel("B");
        game.save->LoadGame();
        FillUnusual(game.data);
        TutorialProgress::SetCurrentStep(4);
        // SaveLevel, not SaveGame: it writes the data as they stand, so the session date given by
        // FillUnusual is not replaced with the present time.
        game.save->SaveLevel();
    }
    MiniGame game(SqliteAt(dir));
    game.AddLevel("A");
    game.AddLevel("B");
    game.save->LoadGame();
    ExpectSameSavedFields(game.data, saved);
    EXPECT_EQ(TutorialProgress::CurrentStep(), 4);
    EXPECT_EQ(game.manager->CurrentLevel(), game.manager->levels[1]);
}

TEST(SaveAndLoadRoundTrip, StoresEachValueAsItsDocumentedEntry) {
    MiniGame game;
    game.save->LoadGame();
    FillUnusual(game.data);
    game.save->SaveGame();
    const engine::PreferencesStore& s = *game.store;
    // The fallback of -1 is not an expected value, so a missing key cannot pass as a stored one.
    EXPECT_EQ(s.GetInt("MetroLevel", -1), 13);
    EXPECT_EQ(s.GetString("metroUpCurrentPrice"), "1.5e+16");
    EXPECT_EQ(s.GetFloat("metroUpProgression"), 1.7f);
    EXPECT_EQ(s.GetString("openStationProgression"), "1.45");
    // Doubles are stored as text with the digits needed to read back the same number, hence 17
    // digits here and only "1.45" above. Floats go into float entries and need no text.
    EXPECT_EQ(s.GetString("money"), "0.30000000000000004");
    EXPECT_EQ(s.GetFloat("speedTrainCurrent"), 1.0000103f);
    EXPECT_EQ(s.GetString("maxMoneyPerSec"), "0.3333333333333333");
    EXPECT_EQ(s.GetInt("offlineLevel"), 3);
    EXPECT_EQ(s.GetInt("CurLevelIndex", -1), 1);
    EXPECT_EQ(s.GetInt("TutorialStep", -1), 0);
    // SaveGame stamps the time of the save.
    EXPECT_EQ(s.GetString("lastSessionDate"), "2026-12-23T04:11:51Z");
    for (std::string_view key : SaveAndLoad::GlobalKeys()) {
        EXPECT_TRUE(s.HasKey(key)) << key;
    }
    // The number of keys and both ends pin the list and its order, so an added or lost key has to
    // be noticed here.
    EXPECT_EQ(SaveAndLoad::GlobalKeys().size(), 37u);
    EXPECT_EQ(SaveAndLoad::GlobalKeys().front(), "MetroLevel");
    EXPECT_EQ(SaveAndLoad::GlobalKeys().back(), "offlineLevel");
    EXPECT_EQ(game.Memory().SuccessfulSaves(), 1);
}

TEST(SaveAndLoadRoundTrip, TheExampleLineIsStoredAndRestored) {
    ScratchDir dir;
    {
        MiniGame game(SqliteAt(dir));
        Level* level = game.AddLevel("A");
        LineMetro* line = game.AddLine(*level, "Red", "SPs");
        game.save->LoadGame();
        StationMetro* first = MiniGame::Station(*line, 0);
        first->SetStationLevel(2);
        first->SetStationPrice(150.0);
        first->SetIsActiveTrain(true);
        first->TrainStartLevel = 1;  // no train object here: the level was not initialised
        game.save->SaveGame();
        const engine::PreferencesStore& s = *game.store;
        // One character per point for "SPs": open station, open plain point, closed station.
        // Prices differ in length, so each ends in a slash instead. The plain point holds its
        // place with a 0 in the strings that only concern stations.
        EXPECT_EQ(s.GetString("Red"), "110");
        EXPECT_EQ(s.GetString("RedTrain"), "100");
        EXPECT_EQ(s.GetString("RedStationLevel"), "200");
        EXPECT_EQ(s.GetString("RedStationPrice"), "150/0/0/");
        EXPECT_EQ(s.GetString("RedTrainsLevel"), "100");
    }
    MiniGame game(SqliteAt(dir));
    Level* level = game.AddLevel("A");
    LineMetro* line = game.AddLine(*level, "Red", "sps");  // the map's own flags differ
    game.save->LoadGame();
    EXPECT_EQ(MiniGame::Flags(*line), "SPs");
    const StationMetro* first = MiniGame::Station(*line, 0);
    EXPECT_EQ(first->StationLevel(), 2);
    EXPECT_EQ(first->StationPrice(), 150.0);
    EXPECT_TRUE(first->IsActiveTrain());
    EXPECT_EQ(first->TrainStartLevel, 1);
    const StationMetro* last = MiniGame::Station(*line, 2);
    EXPECT_FALSE(last->IsActiveTrain());
    EXPECT_EQ(last->StationPrice(), 0.0);
}

TEST(SaveAndLoadRoundTrip, PricesFromTwoToThe31stOnAreKept) {
    engine::PreferenceTable saved;
    {
        MiniGame game;
        Level* level = game.AddLevel("A");
        LineMetro* line = game.AddLine(*level, "Blue", "SSs");
        game.save->LoadGame();
        // 2147483648 is 2 to the 31st, one more than the largest 32-bit int, so a price must not
        // pass through an int on its way.
        MiniGame::Station(*line, 0)->SetStationPrice(2147483648.0);
        MiniGame::Station(*line, 1)->SetStationPrice(1.5e16);
        game.save->SaveGame();
        EXPECT_EQ(game.store->GetString("BlueStationPrice"), "2147483648/1.5e+16/0/");
        saved = game.Memory().Durable();
    }
    MiniGame game(std::make_unique<engine::MemoryPreferences>(saved));
    Level* level = game.AddLevel("A");
    LineMetro* line = game.AddLine(*level, "Blue", "Sss");
    game.save->LoadGame();
    EXPECT_EQ(MiniGame::Flags(*line), "SSs");
    EXPECT_EQ(MiniGame::Station(*line, 0)->StationPrice(), 2147483648.0);
    EXPECT_EQ(MiniGame::Station(*line, 1)->StationPrice(), 1.5e16);
}

// ---- level index and the raise-to-base rule
// -------------------------------------------------------

TEST(SaveAndLoadIndex, AStoredIndexOutsideTheLevelsIsBroughtInside) {
    struct Case {
        int stored;
        int loaded;
    };
    // With five levels the last index is 4: 7 and 5 come down to it, -3 goes up to 0, and 4 and 2
    // stay as they are.
    for (const Case c : {Case{7, 4}, Case{5, 4}, Case{4, 4}, Case{2, 2}, Case{-3, 0}}) {
        auto store = std::make_unique<engine::MemoryPreferences>();
        store->SetInt("CurLevelIndex", c.stored);
        MiniGame game(std::move(store));
        for (int i = 0; i < 5; ++i) {
            game.AddLevel("L" + std::to_string(i));
        }
        game.save->LoadGame();
        EXPECT_EQ(game.data.curLevelIndex, c.loaded) << c.stored;
        EXPECT_EQ(game.manager->CurrentLevel(),
                  game.manager->levels[static_cast<std::size_t>(c.loaded)]);
    }
}

TEST(SaveAndLoadIndex, CurrentValuesBelowTheirBasesLoadAsTheBases) {
    auto store = std::make_unique<engine::MemoryPreferences>();
    for (const char* key :
         {"costCurrent", "costUpCurrentPrice", "speedUpCurrentPrice", "metroUpCurrentPrice",
          "openStationCurrentPrice", "offlineUpCurPrice"}) {
        // 0 is a readable and permitted price, so this is not the fallback for damaged values: the
        // load raises a current value that lies under its base.
        store->SetString(key, "0");
    }
    store->SetString("costBase", "12");
    store->SetFloat("speedTrainCurrent", 0.0f);
    MiniGame game(std::move(store));
    game.save->LoadGame();
    // 12, the stored base, and not the 10 of a fresh game: the base has to be known before the
    // current value is compared with it.
    EXPECT_EQ(game.data.costCurrent, 12.0);
    EXPECT_EQ(game.data.costUpCurrentPrice, 100.0);
    EXPECT_EQ(game.data.speedTrainCurrent, 0.5f);
    EXPECT_EQ(game.data.speedUpCurrentPrice, 100.0);
    EXPECT_EQ(game.data.metroUpCurrentPrice, 100.0);
    EXPECT_EQ(game.data.openStationCurrentPrice, 100.0);
    EXPECT_EQ(game.data.offlineUpCurPrice, 0.0);  // the offline values are not raised
}

// ---- damaged stores ---------------------------------------------------------------------------

// Loads `stored` into a fresh game and writes it back: what the game made of it.
engine::PreferenceTable LoadAndWriteBack(engine::PreferenceTable stored) {
    // The game has no levels, so the result holds no line strings. SaveLevel keeps the date that
    // was loaded; SaveGame would write the present time over it and hide what loading made of a
    // bad one.
    MiniGame game(std::make_unique<engine::MemoryPreferences>(std::move(stored)));
    game.save->LoadGame();
    game.save->SaveLevel();
    return game.Memory().Entries();
}

TEST(SaveAndLoadDamaged, AMalformedGlobalValueFallsBackAndTheRestLoads) {
    struct Case {
        const char* key;
        engine::PreferenceValue stored;
    };
    // Some texts fail as a whole: a number followed by letters, a comma, a leading space. Others
    // are well formed but not usable, like "1e999", which exceeds a double, or of the wrong kind,
    // like the int 3 stored as text.
    const Case cases[] = {
        {"money", std::string("12abc")},
        {"money", std::string("1,5")},
        {"money", std::string("")},
        {"money", std::string("nan")},
        {"money", std::string("1e999")},
        {"money", 12.0f},
        {"costBase", std::string(" 10")},
        {"MetroLevel", std::string("3")},
        {"MetroLevel", -4},
        {"metroUpProgression", std::string("1.5")},
        {"metroUpProgression", std::nanf("")},
        {"speedTrainBase", INFINITY},
        {"lastSessionDate", std::string("12/23/2026 4:11:51 AM")},
    };
    engine::PreferenceTable good;
    good["upgradesCount"] = 6;
    good["costUpCurrentPrice"] = std::string("144");
    // The table without a damaged key gives the reference. Each case adds one bad entry to it and
    // must end with the same table, which means that the entry counted as absent and that 6 and
    // 144 were still loaded.
    const engine::PreferenceTable expected = LoadAndWriteBack(good);
    EXPECT_EQ(expected.at("money"), engine::PreferenceValue(std::string("190")));
    EXPECT_EQ(expected.at("upgradesCount"), engine::PreferenceValue(6));
    for (const Case& c : cases) {
        engine::PreferenceTable damaged = good;
        damaged[c.key] = c.stored;
        EXPECT_EQ(LoadAndWriteBack(damaged), expected) << c.key;
    }
}

TEST(SaveAndLoadDamaged, EveryValueThatFallsBackIsReportedWithWhatReplacesIt) {
    // What the store holds, how the report quotes it, and the value the game uses instead.
    struct Case {
        const char* key;
        engine::PreferenceValue stored;
        const char* shown;
        const char* used;
    };
    // A text is quoted and its bytes beyond ASCII are written as \x escapes, a float is named as
    // one, an int stands bare. The text "1.5" for metroUpProgression is replaced by the equal
    // number 1.5 and reported all the same, because its kind is wrong.
    const Case cases[] = {
        {"money", std::string("12abc"), "\"12abc\"", "190"},
        {"money", std::string("1e999"), "\"1e999\"", "190"},
        {"money", std::string("-5"), "\"-5\"", "190"},
        {"money", 12.0f, "the float 12", "190"},
        {"costBase", std::string("\xC2\xB9\xE2\x81\xB0"), "\"\\xC2\\xB9\\xE2\\x81\\xB0\"", "10"},
        {"MetroLevel", std::string("3"), "\"3\"", "0"},
        {"MetroLevel", 2147483647, "2147483647", "0"},
        {"offlineLevel", -3, "-3", "1"},
        {"metroUpProgression", std::string("1.5"), "\"1.5\"", "1.5"},
        {"speedTrainBase", INFINITY, "the float inf", "0.5"},
        {"loadSpeed", -0.2f, "the float -0.2", "0.2"},
        {"lastSessionDate", std::string("12/23/2026 4:11:51 AM"), "\"12/23/2026 4:11:51 AM\"",
         "\"2026-12-23T04:11:51Z\""},
        {"TutorialStep", -2, "-2", "0"},
        {"CurLevelIndex", std::string("one"), "\"one\"", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        engine::PreferenceTable table;
        table[c.key] = c.stored;
        MiniGame game(std::make_unique<engine::MemoryPreferences>(table));
        game.AddLevel("A");
        // Made after the game and just before the load, so the count of one below covers loading
        // alone.
        ErrorLines errors;
        game.save->LoadGame();
        const std::string key = std::string("\"") + c.key + "\"";
        const std::string used = std::string("; ") + c.used + " is used instead";
        EXPECT_EQ(errors.With({key, c.shown, used}).size(), 1u)
            << (errors.lines.empty() ? "no report" : errors.lines.front());
        EXPECT_EQ(errors.lines.size(), 1u);
    }
}

TEST(SaveAndLoadDamaged, AGameSavedByTheGameLoadsWithoutAReport) {
    engine::PreferenceTable saved;
    {
        MiniGame game;
        Level* level = game.AddLevel("A");
        LineMetro* red = game.AddLine(*level, "Red", "SPSs");
        // The '*' puts Red's third station into Blue as its second point, so the save also holds
        // an interchange, written once under each line.
        game.AddLine(*level, "Blue", "s*S", MiniGame::Station(*red, 2));
        game.save->LoadGame();
        FillUnusual(game.data);
        // FillUnusual set index 1, but this game has a single level; the index has to be one that
        // needs no correction.
        game.data.curLevelIndex = 0;
        MiniGame::Station(*red, 0)->SetIsActiveTrain(true);
        game.save->SaveGame();
        saved = game.Memory().Durable();
    }
    MiniGame game(std::make_unique<engine::MemoryPreferences>(saved));
    Level* level = game.AddLevel("A");
    LineMetro* red = game.AddLine(*level, "Red", "SPss");
    game.AddLine(*level, "Blue", "s*s", MiniGame::Station(*red, 2));
    ErrorLines errors;
    game.save->LoadGame();
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
    EXPECT_EQ(MiniGame::Flags(*red), "SPSs");
}

TEST(SaveAndLoadDamaged, NumbersOutsideTheirDomainTakeTheirFreshValue) {
    struct Case {
        const char* key;
        engine::PreferenceValue stored;
        double loaded;
    };
    // Limits differ between values. 0 is refused for intervalPassager and offlineLevel, while the
    // next test accepts it for loadSpeed; -0.0001 shows that even a tiny negative amount of money
    // is refused.
    const Case cases[] = {
        {"money", std::string("-1"), 190.0},
        {"money", std::string("-0.0001"), 190.0},
        {"costCurrent", std::string("-10"), 10.0},
        {"maxMoneyPerSec", std::string("-3"), 1.0},
        {"MetroLevel", 2147483647, 0.0},
        {"MetroLevel", -1, 0.0},
        {"upgradesCount", 2147483647, 0.0},
        {"upgradesCount", -1, 0.0},
        {"openedStationsCount", -1, 0.0},
        {"offlineLevel", -3, 1.0},
        {"offlineLevel", 0, 1.0},
        {"loadSpeed", -0.2f, 0.2f},
        {"intervalPassager", -1.2f, 1.2f},
        {"intervalPassager", 0.0f, 1.2f},
        {"speedTrainProgressionIndex", -0.033334f, 0.033334f},
        {"speedTrainBase", -0.5f, 0.5f},
        {"metroUpProgression", -1.5f, 1.5f},
        {"maxPercentOfflineCurrent", 5.0f, 0.1f},
        {"maxOfflineSecCurrent", std::string("-10800"), 10800.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        engine::PreferenceTable table;
        table[c.key] = c.stored;
        table["costUpCurrentPrice"] = std::string("144");
        MiniGame game(std::make_unique<engine::MemoryPreferences>(table));
        ErrorLines errors;
        game.save->LoadGame();
        // The expected column is a double, so 0.2f stands there widened, just as a float field is
        // when it is compared here. The comparison can therefore be exact.
        EXPECT_EQ(SavedGlobals::ValueOf(c.key, game.data), c.loaded);
        EXPECT_EQ(game.data.costUpCurrentPrice, 144.0);  // the rest of the save is kept
        EXPECT_EQ(errors.With({c.key}).size(), 1u);
    }
}

TEST(SaveAndLoadDamaged, TheLargestValuesPlayCanReachStillLoad) {
    engine::PreferenceTable table;
    // The text of DBL_MAX, the largest amount the money can hold, must not count as an overflow.
    table["money"] = std::string("1.7976931348623157e+308");
    table["MetroLevel"] = 1'000'000;
    table["maxPercentOfflineCurrent"] = 1.04f;  // the last offline upgrade passes 100 %
    // Under its base and so raised to it, but that is an ordinary correction and gives no report.
    // A price of 0 is within its limits.
    table["costUpCurrentPrice"] = std::string("0");
    table["loadSpeed"] = 0.0f;
    MiniGame game(std::make_unique<engine::MemoryPreferences>(table));
    ErrorLines errors;
    game.save->LoadGame();
    EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
    EXPECT_EQ(game.data.Money(), DBL_MAX);
    EXPECT_EQ(game.data.MetroLevel, 1'000'000);
    EXPECT_EQ(game.data.maxPercentOfflineCurrent, 1.04f);
    EXPECT_EQ(game.data.loadSpeed, 0.0f);
}

TEST(SaveAndLoadDamaged, AMalformedLineIsLeftAsItsMapAndOtherLinesLoad) {
    struct Case {
        const char* what;
        const char* open;
        const char* train;
        const char* level;
        const char* price;
        const char* trains;
        bool loads;
    };
    // The map is "sSpS" and the tables have station levels 0 to 3 and train levels 0 to 2, so
    // "4001" and "3000" are one too high. Of the longer strings tried here, only the train string
    // is accepted. With "1010" the second and fourth points are closed and the third is plain, so
    // the letters in their places are not read.
    const Case cases[] = {
        {"valid", "1101", "1000", "2001", "150/0/0/225/", "1000", true},
        {"several train digits of an older save", "1101", "1000", "2001", "150/0/0/225/", "11000",
         true},
        {"closed and plain entries are not read", "1010", "1xyz", "2xyz", "150/x/y/z/", "1xyz",
         true},
        {"open string longer than the line", "11011", "1000", "2001", "150/0/0/225/", "1000",
         false},
        {"train string too short", "1101", "100", "2001", "150/0/0/225/", "1000", false},
        {"level string too long", "1101", "1000", "20010", "150/0/0/225/", "1000", false},
        {"trains string too short", "1101", "1000", "2001", "150/0/0/225/", "100", false},
        {"price entries missing", "1101", "1000", "2001", "150/0/0/", "1000", false},
        {"price without its last slash", "1101", "1000", "2001", "150/0/0/225", "1000", false},
        {"level not a digit", "1101", "1000", "x001", "150/0/0/225/", "1000", false},
        {"level outside the table", "1101", "1000", "4001", "150/0/0/225/", "1000", false},
        {"train level outside the table", "1101", "1000", "2001", "150/0/0/225/", "3000", false},
        {"train level not a digit", "1101", "1000", "2001", "150/0/0/225/", "-000", false},
        {"price not a number", "1101", "1000", "2001", "15O/0/0/225/", "1000", false},
        {"negative price", "1101", "1000", "2001", "150/0/0/-225/", "1000", false},
        {"price with a comma", "1101", "1000", "2001", "150/0/0/2,5/", "1000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PreferenceTable table;
        table["Green"] = std::string(c.open);
        table["GreenTrain"] = std::string(c.train);
        table["GreenStationLevel"] = std::string(c.level);
        table["GreenStationPrice"] = std::string(c.price);
        table["GreenTrainsLevel"] = std::string(c.trains);
        // Pink is sound in each case and comes after Green in the level, so it shows that a
        // refused line does not end the loading.
        table["Pink"] = std::string("11");
        table["PinkTrain"] = std::string("00");
        table["PinkStationLevel"] = std::string("13");
        table["PinkStationPrice"] = std::string("100/338/");
        table["PinkTrainsLevel"] = std::string("00");
        table["money"] = std::string("777");
        MiniGame game(std::make_unique<engine::MemoryPreferences>(table));
        Level* level = game.AddLevel("A");
        LineMetro* green = game.AddLine(*level, "Green", "sSpS");
        LineMetro* pink = game.AddLine(*level, "Pink", "ss");
        game.save->LoadGame();

        EXPECT_EQ(MiniGame::Flags(*pink), "SS");
        EXPECT_EQ(MiniGame::Station(*pink, 1)->StationLevel(), 3);
        EXPECT_EQ(MiniGame::Station(*pink, 1)->StationPrice(), 338.0);
        EXPECT_EQ(game.data.Money(), 777.0);
        if (!c.loads) {
            // The first station is open in each refused save but stays closed here: the strings
            // are checked as a whole before any of them is applied.
            EXPECT_EQ(MiniGame::Flags(*green), "sSpS");
            EXPECT_EQ(MiniGame::Station(*green, 0)->StationLevel(), 0);
            EXPECT_FALSE(MiniGame::Station(*green, 0)->IsActiveTrain());
            continue;
        }
        // The stations the map opens at start stay open whatever the save says.
        const std::string expectFlags = std::string(c.open) == "1010" ? "SSPS" : "SSpS";
        EXPECT_EQ(MiniGame::Flags(*green), expectFlags);
        EXPECT_EQ(MiniGame::Station(*green, 0)->StationLevel(), 2);
        EXPECT_EQ(MiniGame::Station(*green, 0)->StationPrice(), 150.0);
        EXPECT_TRUE(MiniGame::Station(*green, 0)->IsActiveTrain());
        EXPECT_EQ(MiniGame::Station(*green, 0)->TrainStartLevel, 1);
        // With "1010" the save closes the fourth point, so its level and price are not taken over,
        // although the map keeps it open.
        if (std::string(c.open) == "1101") {
            EXPECT_EQ(MiniGame::Station(*green, 3)->StationLevel(), 1);
            EXPECT_EQ(MiniGame::Station(*green, 3)->StationPrice(), 225.0);
            EXPECT_FALSE(MiniGame::Station(*green, 3)->IsActiveTrain());
        }
    }
}

TEST(SaveAndLoadDamaged, ALineWithAMissingKeyOrAnotherLengthIsLeftAsItsMap) {
    // Rounds 0 to 4 leave out one key each, in the order open flags, train flags, station levels,
    // prices, train levels. Round 5 has them all but a single open flag for a line of two points.
    for (int missing = 0; missing < 6; ++missing) {
        engine::PreferenceTable table;
        const auto keys = SaveAndLoad::LineKeys("Gold");
        const char* values[] = {"11", "00", "11", "100/100/", "00"};
        for (int k = 0; k < 5; ++k) {
            if (k != missing) {
                table[keys[static_cast<std::size_t>(k)]] = std::string(values[k]);
            }
        }
        if (missing == 5) {
            table[keys[0]] = std::string("1");  // all keys there, but the map has another length
        }
        MiniGame game(std::make_unique<engine::MemoryPreferences>(table));
        Level* level = game.AddLevel("A");
        LineMetro* line = game.AddLine(*level, "Gold", "sS");
        game.save->LoadGame();
        // The save would open the first station and set level 1 on both; none of that may show,
        // not even from the strings that are whole.
        EXPECT_EQ(MiniGame::Flags(*line), "sS") << missing;
        EXPECT_EQ(MiniGame::Station(*line, 1)->StationLevel(), 0) << missing;
    }
}

TEST(SaveAndLoadDamaged, ADamagedStoreFileStartsANewGame) {
    ScratchDir dir;
    {
        std::ofstream out(dir / "preferences.sqlite", std::ios::binary);
        // Plain text where a database is expected: the store has to open all the same, as an empty
        // one, and not fail the start.
        out << "this is not a database, just some bytes that happen to be here";
    }
    {
        MiniGame game(SqliteAt(dir));
        game.AddLevel("A");
        game.save->LoadGame();
        EXPECT_EQ(game.data.Money(), 190.0);
        // Starting anew is not enough: the file must also take a save again, which the second game
        // below reads back.
        game.data.SetMoney(191.0);
        game.save->SaveGame();
    }
    MiniGame again(SqliteAt(dir));
    again.AddLevel("A");
    again.save->LoadGame();
    EXPECT_EQ(again.data.Money(), 191.0);
    EXPECT_EQ(again.data.lastSessionDate, "2026-12-23T04:11:51Z");
}

TEST(SaveAndLoadDamaged, ABrokenLineIsReportedAndLeftAsItsMap) {
    struct Case {
        const char* what;
        const char* key;
        const char* value;
        const char* reported;
    };
    // Line "Gold" of three points, sSs on its map; saved as 111 with a price each.
    const Case cases[] = {
        {"a key missing", "GoldTrain", nullptr, "\"GoldTrain\" holds nothing"},
        {"another length", "Gold", "1111", "\"1111\" for a line of 3 points"},
        {"an open flag other than 0 or 1", "Gold", "1?1", "open flag other than 0 or 1 at point 1"},
        {"a level not in the table", "GoldStationLevel", "090", "\"090\" with a station level"},
        {"a negative price", "GoldStationPrice", "100/-5/100/", "\"100/-5/100/\" with a price"},
        {"a train flag other than 0 or 1", "GoldTrain", "0x0", "train flag other than 0 or 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PreferenceTable table;
        table["Gold"] = std::string("111");
        table["GoldTrain"] = std::string("000");
        table["GoldStationLevel"] = std::string("010");
        table["GoldStationPrice"] = std::string("100/100/100/");
        table["GoldTrainsLevel"] = std::string("000");
        if (c.value == nullptr) {
            table.erase(c.key);
        } else {
            table[c.key] = std::string(c.value);
        }
        MiniGame game(std::make_unique<engine::MemoryPreferences>(table));
        LineMetro* line = game.AddLine(*game.AddLevel("A"), "Gold", "sSs");
        ErrorLines errors;
        game.save->LoadGame();
        EXPECT_EQ(MiniGame::Flags(*line), "sSs");
        // Both parts have to be in one report, the cause and what the game does about it.
        const auto reports = errors.With({c.reported, "the line as its map defines it"});
        EXPECT_EQ(reports.size(), 1u) << (errors.lines.empty() ? "none" : errors.lines.front());
    }
}

TEST(SaveAndLoadLine, StationsTheMapOpensAtStartStayOpenWhateverTheSaveSays) {
    engine::PreferenceTable table;
    // The save closes the whole line, and the last station, closed, still has level 3 stored. The
    // map opens points 1 and 3; each is kept open and reported by itself.
    for (const std::string& key : SaveAndLoad::LineKeys("Teal")) {
        table[key] = std::string(key == "TealStationPrice" ? "0/0/0/0/0/" : "00000");
    }
    table["TealStationLevel"] = std::string("00003");
    {
        MiniGame game(std::make_unique<engine::MemoryPreferences>(table));
        LineMetro* line = game.AddLine(*game.AddLevel("A"), "Teal", "sSpSs");
        ErrorLines errors;
        game.save->LoadGame();
        EXPECT_EQ(MiniGame::Flags(*line), "sSpSs");
        for (const char* at : {"opens at start at point 1", "opens at start at point 3"}) {
            EXPECT_EQ(errors.With({"\"Teal\"", at, "the station open"}).size(), 1u) << at;
        }
    }
    // A line the save opened further keeps what it opened, and the start stations.
    table["Teal"] = std::string("00011");
    // Now the save opens points 3 and 4. Point 1 stays open through the map alone, and level 3
    // from the earlier string takes effect because its station is open.
    table["TealStationPrice"] = std::string("0/0/0/0/150/");
    MiniGame again(std::make_unique<engine::MemoryPreferences>(table));
    LineMetro* reloaded = again.AddLine(*again.AddLevel("A"), "Teal", "sSpSs");
    again.save->LoadGame();
    EXPECT_EQ(MiniGame::Flags(*reloaded), "sSpSS");
    EXPECT_EQ(MiniGame::Station(*reloaded, 4)->StationLevel(), 3);
    EXPECT_EQ(MiniGame::Station(*reloaded, 4)->StationPrice(), 150.0);
}

TEST(SaveAndLoadLine, AnInterchangeThatOneLineOpensStaysOpenWhenAnotherClosesIt) {
    // Red's third point and Blue's second are one station, closed on the map. A damaged save has
    // it open on one line (level 2, bought for 150, a train at level 1) and closed on the other.
    using Strings = std::array<const char*, 5>;  // open, train, level, price, train levels
    // Lines load in the order they were added, Red first. If Red opens the station, Blue's closed
    // entry contradicts it and is reported. If Blue opens it, Red's earlier closed entry only
    // agreed with the map, so there is nothing to report.
    const struct {
        const char* name;
        Strings red;
        Strings blue;
        bool reported;  // a line closes what an earlier line opened
    } cases[] = {
        {"Red opens it",
         {"111", "001", "002", "0/0/150/", "001"},
         {"000", "000", "000", "0/0/0/", "000"},
         true},
        {"Blue opens it",
         {"110", "000", "000", "0/0/0/", "000"},
         {"010", "010", "020", "0/150/0/", "010"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PreferenceTable table;
        for (std::size_t k = 0; k < 5; ++k) {
            table[SaveAndLoad::LineKeys("Red")[k]] = std::string(c.red[k]);
            table[SaveAndLoad::LineKeys("Blue")[k]] = std::string(c.blue[k]);
        }
        MiniGame game(std::make_unique<engine::MemoryPreferences>(table));
        Level* level = game.AddLevel("A");
        LineMetro* red = game.AddLine(*level, "Red", "SSs");
        game.AddLine(*level, "Blue", "s*s", MiniGame::Station(*red, 2));
        ErrorLines errors;
        game.save->LoadGame();

        // The station ends with the level, price and train of the line that opens it; the zeros of
        // the other line must not overwrite them, whichever comes first.
        const StationMetro& interchange = *MiniGame::Station(*red, 2);
        EXPECT_TRUE(interchange.IsActive);
        EXPECT_TRUE(interchange.IsActiveTrain());
        EXPECT_EQ(interchange.TrainStartLevel, 1);
        EXPECT_EQ(interchange.StationLevel(), 2);
        EXPECT_EQ(interchange.StationPrice(), 150.0);
        EXPECT_EQ(errors.With({"\"000\"", "another of its lines opens", "the station open"}).size(),
                  c.reported ? 1u : 0u);
    }
}

TEST(SaveAndLoadLine, EachLineSavesHowManyOfAStationsTrainsRunOnIt) {
    engine::PreferenceTable saved;
    {
        MiniGame game;
        Level* level = game.AddLevel("A");
        LineMetro* red = game.AddLine(*level, "Red", "SSs");
        LineMetro* blue = game.AddLine(*level, "Blue", "s*S", MiniGame::Station(*red, 1));
        game.save->LoadGame();
        // Without train objects (no templates here) the counts the save gave are written back.
        MiniGame::Station(*red, 1)->SetIsActiveTrain(true);
        // The station's train flag cannot say which line its train runs on. The counts can: 1 on
        // Red and 0 on Blue give "010" and "000", although both train strings read "010".
        MiniGame::Station(*red, 1)->SetSavedTrainsOn(*red, 1);
        MiniGame::Station(*red, 1)->SetSavedTrainsOn(*blue, 0);
        game.save->SaveGame();
        const engine::PreferencesStore& s = *game.store;
        EXPECT_EQ(s.GetString("RedTrain"), "010");
        EXPECT_EQ(s.GetString("BlueTrain"), "010");  // the station's flag, on every line
        EXPECT_EQ(s.GetString("RedTrainsOnLine"), "010");
        EXPECT_EQ(s.GetString("BlueTrainsOnLine"), "000");
        saved = game.Memory().Durable();
    }
    MiniGame again(std::make_unique<engine::MemoryPreferences>(saved));
    Level* level2 = again.AddLevel("A");
    LineMetro* red2 = again.AddLine(*level2, "Red", "SSs");
    LineMetro* blue2 = again.AddLine(*level2, "Blue", "s*S", MiniGame::Station(*red2, 1));
    again.save->LoadGame();
    EXPECT_EQ(MiniGame::Station(*red2, 1)->SavedTrainsOn(*red2), 1);
    EXPECT_EQ(MiniGame::Station(*red2, 1)->SavedTrainsOn(*blue2), 0);
    // A known count of 0 is a value, unlike the absent count that the next test expects when the
    // save holds none.
    EXPECT_EQ(MiniGame::Station(*red2, 0)->SavedTrainsOn(*red2), 0);
}

TEST(SaveAndLoadLine, ASaveWithoutTrainCountsOrWithBadOnesKeepsTheOlderRule) {
    // The line has three points and its train starts at the second. "01" is too short, "0x0" has
    // no digit there, "100" counts a train where the flag is 0, and "011" counts one at a closed
    // station.
    const char* counts[] = {nullptr, "01", "0x0", "100", "011"};
    for (const char* stored : counts) {
        SCOPED_TRACE(stored == nullptr ? "none" : stored);
        engine::PreferenceTable table;
        table["Red"] = std::string("110");
        table["RedTrain"] = std::string("010");
        table["RedStationLevel"] = std::string("000");
        table["RedStationPrice"] = std::string("0/100/0/");
        table["RedTrainsLevel"] = std::string("010");
        if (stored != nullptr) {
            table["RedTrainsOnLine"] = std::string(stored);
        }
        MiniGame game(std::make_unique<engine::MemoryPreferences>(table));
        LineMetro* red = game.AddLine(*game.AddLevel("A"), "Red", "SSs");
        ErrorLines errors;
        game.save->LoadGame();
        EXPECT_EQ(MiniGame::Flags(*red), "SSs");
        EXPECT_TRUE(MiniGame::Station(*red, 1)->IsActiveTrain());
        EXPECT_EQ(MiniGame::Station(*red, 1)->TrainStartLevel, 1);
        // Only the counts are dropped: the rest of the line loads, and an empty optional tells a
        // missing count from a count of 0. A save without the key is simply an older one and is
        // not reported.
        EXPECT_FALSE(MiniGame::Station(*red, 1)->SavedTrainsOn(*red).has_value());
        EXPECT_EQ(errors.lines.size(), stored == nullptr ? 0u : 1u);
    }
}

TEST(SaveAndLoadLine, ParseStationsPriceKeepsEmptyEntries) {
    using V = std::vector<std::string>;
    // The slash after the last price leaves an empty entry at the end, so three prices give four
    // entries. A text cut short before that slash gives one fewer, which is how the two can be
    // told apart.
    EXPECT_EQ(SaveAndLoad::ParseStationsPrice("150/0/0/"), (V{"150", "0", "0", ""}));
    EXPECT_EQ(SaveAndLoad::ParseStationsPrice(""), (V{""}));
    EXPECT_EQ(SaveAndLoad::ParseStationsPrice("a//b"), (V{"a", "", "b"}));
}

TEST(SaveAndLoadLine, AnInterchangeIsSavedOnEveryLineThatListsIt) {
    MiniGame game;
    Level* level = game.AddLevel("A");
    LineMetro* red = game.AddLine(*level, "Red", "SSs");
    game.AddLine(*level, "Blue", "s*S", MiniGame::Station(*red, 1));
    game.save->LoadGame();
    // The change is made through Red, yet Blue's strings have to show it too, at the interchange's
    // place in that line.
    MiniGame::Station(*red, 1)->SetStationLevel(3);
    MiniGame::Station(*red, 1)->SetStationPrice(225.0);
    game.save->SaveGame();
    EXPECT_EQ(game.store->GetString("RedStationLevel"), "030");
    EXPECT_EQ(game.store->GetString("BlueStationLevel"), "030");
    EXPECT_EQ(game.store->GetString("BlueStationPrice"), "0/225/0/");
}

// ---- application events ------------------------------------------------------------------------

TEST(SaveAndLoadEvents, PauseFocusLossAndQuitSave) {
    MiniGame game;
    game.save->LoadGame();
    engine::MemoryPreferences& store = game.Memory();
    // Coming back is no reason to save: a pause that ends and a focus that returns leave the count
    // at 0.
    game.save->OnApplicationPause(false);
    game.save->OnApplicationFocus(true);
    EXPECT_EQ(store.SaveCalls(), 0);
    game.save->OnApplicationPause(true);
    EXPECT_EQ(store.SaveCalls(), 1);
    // A minute later, so that 04:12:51 can only come from the focus save and not from the pause
    // before it.
    game.clock->AdvanceSeconds(60.0);
    game.save->OnApplicationFocus(false);
    EXPECT_EQ(store.SaveCalls(), 2);
    EXPECT_EQ(store.Durable().at("lastSessionDate"),
              engine::PreferenceValue(std::string("2026-12-23T04:12:51Z")));

    // -1 shows whether the event came at all. It then records how many saves had been made: 2
    // means that it ran before the third, so what it changes is still saved.
    int savesSeenByDrop = -1;
    game.save->dropUpgradeBeforeSaveGame.Connect([&] { savesSeenByDrop = store.SaveCalls(); });
    game.runtime.SendApplicationQuit();
    EXPECT_EQ(savesSeenByDrop, 2);  // the trial ends before the quit save
    EXPECT_EQ(store.SaveCalls(), 3);
}

TEST(SaveAndLoadEvents, NothingIsSavedBeforeTheGameIsLoaded) {
    engine::PreferenceTable saved;
    saved["money"] = std::string("5000");
    MiniGame game(std::make_unique<engine::MemoryPreferences>(saved));
    game.data.SetMoney(0.0);  // the tuning asset's value, not the player's
    // These four ways to a save are tried before LoadGame. One that got through would replace the
    // player's 5000 with the 0 that the data hold at this point.
    game.save->OnApplicationPause(true);
    game.save->OnApplicationFocus(false);
    game.runtime.SendApplicationQuit();
    game.save->SaveGame();
    EXPECT_EQ(game.Memory().SaveCalls(), 0);
    EXPECT_EQ(game.store->GetString("money"), "5000");
    game.save->LoadGame();
    EXPECT_EQ(game.data.Money(), 5000.0);
    // Loading is what permits saving; the same call that did nothing above now writes.
    game.save->OnApplicationPause(true);
    EXPECT_EQ(game.Memory().SaveCalls(), 1);
}

TEST(SaveAndLoadEvents, AFailedSaveIsReportedOnceAndTheStatusHoldsUntilASaveSucceeds) {
    MiniGame game;
    game.save->LoadGame();
    SaveStatus& status = SaveStatus::Of(game.runtime);
    int changes = 0;
    auto sub = status.Changed.Subscribe([&] { ++changes; });
    ErrorLines errors;
    game.Memory().FailNextSaves(2);
    game.save->SaveGame();
    game.save->SaveGame();
    EXPECT_TRUE(status.Failing());
    EXPECT_EQ(status.FailedSaves(), 2);
    // The event marks a change of state, not a failure: two failed saves in a row raise it once,
    // and the success raises it again. The game's own report comes once as well, while the store
    // gives its reason for each failure.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(errors.With({"save: the game could not be saved"}).size(), 1u);
    EXPECT_EQ(errors.With({"Could not save preferences"}).size(), 2u);  // the store's reasons
    game.save->SaveGame();
    EXPECT_FALSE(status.Failing());
    EXPECT_EQ(changes, 2);
}

TEST(SaveAndLoadEvents, AStoreThatCannotWriteItsJournalFailsTheSaveAndSaysSo) {
    // The data folder's journal cannot be made: here a folder sits where it belongs. (While
    // the store is open it saves into its log, so the folder is there from the start.)
    ScratchDir dir;
    std::filesystem::create_directory(dir / "preferences.sqlite-journal");
    {
        MiniGame game(SqliteAt(dir));
        game.save->LoadGame();
        ErrorLines errors;
        game.save->SaveGame();
        EXPECT_TRUE(SaveStatus::Of(game.runtime).Failing());
        EXPECT_EQ(errors.With({"save: the game could not be saved"}).size(), 1u);
    }
    // The first game is closed by now. With the folder gone, the same file must take a save, so
    // the failure may not leave lasting harm.
    std::filesystem::remove(dir / "preferences.sqlite-journal");
    MiniGame game(SqliteAt(dir));
    game.save->LoadGame();
    game.save->SaveGame();
    EXPECT_FALSE(SaveStatus::Of(game.runtime).Failing());
}

TEST(SaveAndLoadEvents, ASaveCommitsOnlyTheValuesThatChanged) {
    engine::PreferenceTable table;
    table["MetroLevel"] = std::string("3");  // another kind: rewritten as the int it should be
    MiniGame game(std::make_unique<engine::MemoryPreferences>(table));
    game.AddLine(*game.AddLevel("A"), "Red", "SPs");
    ErrorLines errors;
    game.save->LoadGame();
    // The first save brings the store level with the game. After it, only the two changes below
    // may be written by the next one, not the line's strings or the rest of the globals.
    game.save->SaveGame();
    game.data.SetMoney(191.5);
    ++game.data.upgradesCount;
    game.Memory().FailNextSaves(1);  // so the changes stay pending, to be looked at
    game.save->SaveLevel();
    std::vector<std::string> pending;
    for (const auto& [key, value] : game.Memory().PendingChanges().keys) {
        pending.push_back(key);
    }
    EXPECT_EQ(pending, (std::vector<std::string>{"money", "upgradesCount"}));
    game.save->SaveLevel();
    EXPECT_EQ(game.Memory().Durable().at("money"), engine::PreferenceValue(std::string("191.5")));
    // 0 because the text "3" was refused on loading, and an int because the save writes the key's
    // proper kind.
    EXPECT_EQ(game.Memory().Durable().at("MetroLevel"), engine::PreferenceValue(0));
    EXPECT_EQ(game.Memory().Durable().at("RedTrainsOnLine"),
              engine::PreferenceValue(std::string("000")));
}

// ---- autosave ----------------------------------------------------------------------------------

TEST(SaveAndLoadAutosave, TheGameSavesEveryThirtySecondsOfPlay) {
    MiniGame game;
    game.AddLine(*game.AddLevel("A"), "Red", "SSs");
    engine::MemoryPreferences& store = game.Memory();
    game.runtime.RunFrames(60, 1.0);  // nothing loaded yet: nothing is saved
    EXPECT_EQ(store.SaveCalls(), 0);
    game.save->LoadGame();
    // 299 frames of 0.1 s are 29.9 s. Two more pass the thirty with a little to spare, as adding
    // 0.1 many times is not exact in floating point.
    game.runtime.RunFrames(299, 0.1);
    EXPECT_EQ(store.SaveCalls(), 0);
    game.runtime.RunFrames(2, 0.1);
    EXPECT_EQ(store.SaveCalls(), 1);
    // Frames do not move the manual calendar, so the test moves it itself: 04:11:51 and thirty
    // seconds give the 04:12:21 expected below.
    game.clock->AdvanceSeconds(30.0);
    game.runtime.RunFrames(300, 0.1);
    EXPECT_EQ(store.SaveCalls(), 2);
    EXPECT_EQ(store.Durable().at("lastSessionDate"),
              engine::PreferenceValue(std::string("2026-12-23T04:12:21Z")));
    // Any other save starts the thirty seconds again.
    game.runtime.RunFrames(150, 0.1);
    game.save->OnApplicationPause(true);
    game.runtime.RunFrames(200, 0.1);
    // The third save is the pause. 15 s before it and 20 s after it make 35, so a timer that had
    // not started again would have saved a fourth time.
    EXPECT_EQ(store.SaveCalls(), 3);
    game.runtime.RunFrames(101, 0.1);
    EXPECT_EQ(store.SaveCalls(), 4);
}

TEST(SaveAndLoadAutosave, NothingIsSavedInTheFrameThatReplacesTheScene) {
    MiniGame game;
    game.runtime.RegisterScene("Next", [](engine::Runtime&, engine::Scene&) {});
    game.AddLine(*game.AddLevel("A"), "Red", "SSs");
    game.save->LoadGame();
    game.runtime.RunFrames(299, 0.1);  // 29.9 s: the next frame is due an autosave
    // Empties the store and asks for another scene from inside a frame, the very one in which the
    // autosave falls due.
    struct Wipe : engine::Component {
        void Update() override {
            GetRuntime().GetService<engine::PreferencesStore>()->DeleteAll();
            GetRuntime().LoadScene("Next");
        }
    };
    game.runtime.CreateObject("Wipe")->AddComponent<Wipe>();
    game.runtime.RunFrames(2, 0.1);
    // A save in that frame would put the old scene's values back into the store that was just
    // emptied.
    EXPECT_EQ(game.Memory().SaveCalls(), 0);
    EXPECT_TRUE(game.Memory().Entries().empty());
}

TEST(SaveAndLoadAutosave, APurchaseOrUpgradeIsSavedAtTheEndOfItsFrameAndIncomeIsNot) {
    struct Case {
        const char* what;
        std::function<void(MiniGame&, StationMetro&)> act;
        bool saves;
    };
    // The actions change the values and call nothing on the save, so it has to notice the purchase
    // by itself. Money alone does not count as one, or income would cause a write again and again.
    const Case cases[] = {
        {"a global upgrade", [](MiniGame& g, StationMetro&) { ++g.data.upgradesCount; }, true},
        {"a station bought", [](MiniGame& g, StationMetro&) { ++g.data.openedStationsCount; },
         true},
        {"a seat upgrade", [](MiniGame& g, StationMetro&) { ++g.data.MetroLevel; }, true},
        {"a station's passenger level", [](MiniGame&, StationMetro& s) { s.SetStationLevel(2); },
         true},
        {"income", [](MiniGame& g, StationMetro&) { g.data.SetMoney(g.data.Money() + 50.0); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MiniGame game;
        LineMetro* line = game.AddLine(*game.AddLevel("A"), "Red", "SSs");
        game.save->LoadGame();
        // These frames come before the action to show that loading itself is not taken for a
        // purchase.
        game.runtime.RunFrames(2, 0.1);
        engine::MemoryPreferences& store = game.Memory();
        ASSERT_EQ(store.SaveCalls(), 0);
        c.act(game, *MiniGame::Station(*line, 0));
        game.runtime.RunFrames(1, 0.1);
        EXPECT_EQ(store.SaveCalls(), c.saves ? 1 : 0);
        game.runtime.RunFrames(5, 0.1);
        EXPECT_EQ(store.SaveCalls(), c.saves ? 1 : 0);  // once per purchase
    }
}

TEST(SaveAndLoadEvents, AFailedSaveKeepsTheValuesForTheNextSave) {
    MiniGame game;
    game.save->LoadGame();
    game.data.SetMoney(555.0);
    game.Memory().FailNextSaves(1);
    game.save->SaveGame();
    // Durable() still lacks the key. The second save writes the same 555 again, so it reaches the
    // store only if the failed change was kept as pending.
    EXPECT_FALSE(game.Memory().Durable().contains("money"));
    game.save->SaveGame();
    EXPECT_EQ(game.Memory().Durable().at("money"), engine::PreferenceValue(std::string("555")));
}

}  // namespace
}  // namespace game
