// Power cuts at every I/O point of a save. For each scenario the save is first run once to list
// its points; then, for every point and every way of dying there, the run is repeated from the
// same starting file, stopped at that point, and the store reopened. The reopened store must
// pass the integrity check and hold exactly what the save started from or what it wrote — never
// an empty store in place of a save that existed, never half of a save.
//
// Each test prints how many points it covered:
//   build/dev/tests/engine_prefs_tests --gtest_filter='Sweep/*' | grep swept
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "PrefsTestSupport.h"
#include "SqliteTestSupport.h"
#include "engine/prefs/SqlitePreferences.h"
#include "tests/support/prefs/FaultVfs.h"

using engine::PreferenceTable;
using engine::PreferenceValue;
using engine::SqlitePreferences;
using Outcome = engine::SqlitePreferences::OpenOutcome;
using prefs_test::CrashMode;
using prefs_test::FaultVfs;
using prefs_test::LogCatcher;
using prefs_test::ScratchDir;

namespace {

// About what the game saves: its progress, five strings for each line of the level, and the
// economy's numbers of every kind.
PreferenceTable SavedGame(int round, const std::string& level, int lines) {
    PreferenceTable game;
    game["TutorialStep"] = round;
    game["CurLevelIndex"] = round % 5;
    for (int line = 0; line < lines; ++line) {
        const std::string name = level + "Line" + std::to_string(line);
        const std::string open(static_cast<std::size_t>(8 + round), '1');
        const std::string closed(static_cast<std::size_t>(20 - round), '0');
        game[name] = open + closed;
        game[name + "Train"] = "1" + std::string(open.size() - 1, '0') + closed;
        game[name + "StationLevel"] =
            std::string(open.size(), static_cast<char>('0' + round)) + closed;
        game[name + "StationPrice"] = "150/" + std::to_string(320 * round) + "/1045/0/0/0/0/0/";
        game[name + "TrainsLevel"] = "2" + std::string(open.size() - 1, '0') + closed;
    }
    for (int i = 0; i < 40; ++i) {
        const std::string key = "economy" + std::to_string(i);
        if (i % 3 == 0) {
            game[key] = round * 10 + i;
        } else if (i % 3 == 1) {
            game[key] = 0.25f * static_cast<float>(round + i);
        } else {
            game[key] = std::to_string(1547.72 * round + i);
        }
    }
    return game;
}

void Put(engine::PreferencesStore& prefs, const PreferenceTable& table) {
    for (const auto& [key, value] : table) {
        if (const int* i = std::get_if<int>(&value)) {
            prefs.SetInt(key, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            prefs.SetFloat(key, *f);
        } else {
            prefs.SetString(key, std::get<std::string>(value));
        }
    }
}

std::filesystem::path StoreIn(const ScratchDir& dir) {
    return dir / "preferences.sqlite";
}

struct Scenario {
    const char* name = "";
    PreferenceTable before;       ///< what the store holds when the run starts
    PreferenceTable after;        ///< what it holds once the run's save went through
    std::string startingFile;     ///< the store's bytes before the run; empty when there is none
    std::string startingJournal;  ///< its journal's bytes; empty when there is none
    bool repairs = false;         ///< the run starts on a damaged store it must repair
    std::function<void(SqlitePreferences&)> change;
};

// The bytes of a store file holding `table`, optionally with its index damaged.
std::string StoreFileHolding(const PreferenceTable& table, bool damageIndex) {
    ScratchDir dir;
    {
        SqlitePreferences prefs(StoreIn(dir));
        Put(prefs, table);
        EXPECT_TRUE(prefs.Save());
    }
    if (damageIndex) {
        return prefs_test::MisspellKeyInIndex(StoreIn(dir), "economy1");
    }
    return prefs_test::ReadAll(StoreIn(dir));
}

// The store and its hot journal as a power cut leaves them: a save of `next` over `saved`
// stopped just before its commit, with the store's first sector torn.
std::pair<std::string, std::string> StoreFilesAfterAPowerCut(const PreferenceTable& saved,
                                                             const PreferenceTable& next) {
    ScratchDir dir;
    FaultVfs vfs("rushline-fault-maker");
    prefs_test::WriteAll(StoreIn(dir), StoreFileHolding(saved, false));
    {
        SqlitePreferences prefs(StoreIn(dir), vfs.Name());
        Put(prefs, next);
        vfs.CrashAtFirst(prefs_test::IoOp::Delete, "-journal", CrashMode::Kill);
        EXPECT_FALSE(prefs.Save());
    }
    std::string store = prefs_test::ReadAll(StoreIn(dir));
    store.replace(0, 512, 512, static_cast<char>(0x5A));
    return {store, prefs_test::ReadAll(dir / "preferences.sqlite-journal")};
}

// Test names of the scenarios, in the order Scenarios() builds them; known before any is built.
constexpr const char* kScenarioIds[] = {"FirstSave", "SaveOverASave", "LevelChange", "Repair",
                                        "StartAfterAPowerCut"};

// Built on first use, inside a test: making the starting files writes to disk.
const std::vector<Scenario>& Scenarios() {
    static const std::vector<Scenario> scenarios = [] {
        const PreferenceTable first = SavedGame(1, "harbour", 5);
        const PreferenceTable second = SavedGame(2, "harbour", 5);
        const PreferenceTable nextLevel = SavedGame(3, "capital", 6);
        std::vector<Scenario> all(std::size(kScenarioIds));

        Scenario& fresh = all[0];
        fresh.name = "first start and first save of a fresh store";
        fresh.after = first;
        fresh.change = [first](SqlitePreferences& prefs) { Put(prefs, first); };

        Scenario& over = all[1];
        over.name = "a save over an existing one";
        over.before = first;
        over.after = second;
        over.startingFile = StoreFileHolding(first, false);
        over.change = [second](SqlitePreferences& prefs) { Put(prefs, second); };

        Scenario& levelChange = all[2];
        levelChange.name = "a level change: every key deleted, the next level's written";
        levelChange.before = second;
        levelChange.after = nextLevel;
        levelChange.startingFile = StoreFileHolding(second, false);
        levelChange.change = [second, nextLevel](SqlitePreferences& prefs) {
            for (const auto& entry : second) {
                prefs.DeleteKey(entry.first);
            }
            Put(prefs, nextLevel);
        };

        Scenario& repair = all[3];
        repair.name = "a repair of a damaged index at start, then a save";
        repair.before = first;
        repair.after = first;
        repair.after["economy2"] = std::string("99");
        repair.startingFile = StoreFileHolding(first, true);
        repair.repairs = true;
        repair.change = [](SqlitePreferences& prefs) { prefs.SetString("economy2", "99"); };

        Scenario& restart = all[4];
        restart.name = "a start after a power cut: the journal replayed, then a save";
        restart.before = first;
        restart.after = nextLevel;
        std::tie(restart.startingFile, restart.startingJournal) =
            StoreFilesAfterAPowerCut(first, second);
        restart.change = [nextLevel](SqlitePreferences& prefs) {
            prefs.DeleteAll();
            Put(prefs, nextLevel);
        };
        return all;
    }();
    return scenarios;
}

// How the run stops at its point: a crash in one of FaultVfs's modes, or (none) one failed
// operation after which the game goes on and saves again.
struct SweepCase {
    int scenario;
    std::optional<CrashMode> crash;
};

std::string StopName(const std::optional<CrashMode>& crash) {
    return crash ? prefs_test::Name(*crash) : "one failed operation";
}

// The saves need no real syncs: FaultVfs decides what a power cut keeps. Memory-backed
// folders make the sweep fast.
std::filesystem::path SweepParent() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) {
        return "/dev/shm";
    }
    return std::filesystem::temp_directory_path();
}

class CrashSweepTest : public ::testing::TestWithParam<SweepCase> {
protected:
    const Scenario& TheScenario() const { return Scenarios()[GetParam().scenario]; }

    void StartFrom(const ScratchDir& dir) const {
        if (!TheScenario().startingFile.empty()) {
            prefs_test::WriteAll(StoreIn(dir), TheScenario().startingFile);
        }
        if (!TheScenario().startingJournal.empty()) {
            prefs_test::WriteAll(dir / "preferences.sqlite-journal", TheScenario().startingJournal);
        }
    }

    // Opens the store through the fault layer, makes the scenario's change and saves. After a
    // failed save the game saves again, as it does at its next save point. True when a save
    // returned true.
    bool Run(const ScratchDir& dir, bool saveAgainAfterAFailure) {
        SqlitePreferences prefs(StoreIn(dir), vfs.Name());
        TheScenario().change(prefs);
        bool saved = prefs.Save();
        if (!saved && saveAgainAfterAFailure && prefs.IsPersistent()) {
            saved = prefs.Save();
            EXPECT_TRUE(saved) << "the save after the failed one";
        }
        return saved;
    }

    FaultVfs vfs;
};

TEST_P(CrashSweepTest, EveryPointLeavesTheSaveBeforeOrTheSaveMade) {
    const Scenario& scenario = TheScenario();
    const std::optional<CrashMode> crash = GetParam().crash;
    std::vector<prefs_test::IoPoint> points;
    {
        ScratchDir dry(SweepParent());
        StartFrom(dry);
        vfs.ResetCount();
        ASSERT_TRUE(Run(dry, false));
        points = vfs.Trace();
    }
    ASSERT_FALSE(points.empty());

    std::map<std::string, int> pointsPerOperation;
    int atBefore = 0;
    int atAfter = 0;
    for (int n = 1; n <= static_cast<int>(points.size()); ++n) {
        const prefs_test::IoPoint& point = points[static_cast<std::size_t>(n - 1)];
        SCOPED_TRACE("point " + std::to_string(n) + " (" + prefs_test::Describe(point) + "), " +
                     StopName(crash));
        ++pointsPerOperation[prefs_test::Name(point.op)];
        ScratchDir dir(SweepParent());
        StartFrom(dir);
        vfs.ResetCount();
        if (crash) {
            vfs.CrashAt(n, *crash);
        } else {
            vfs.FailAt(n);
        }
        bool saved = false;
        {
            LogCatcher log;
            saved = Run(dir, !crash);
            if (!crash && !saved) {
                ASSERT_FALSE(log.errors.empty()) << "a save failed without a word";
                EXPECT_NE(log.errors.back().find(StoreIn(dir).string()), std::string::npos)
                    << log.errors.back();
            }
        }
        if (crash) {
            ASSERT_TRUE(vfs.Crashed());
            EXPECT_EQ(vfs.CrashPoint(), n);
        }
        vfs.Reboot();

        SqlitePreferences reopened(StoreIn(dir));
        if (scenario.repairs) {
            EXPECT_TRUE(reopened.Outcome() == Outcome::Opened ||
                        reopened.Outcome() == Outcome::Repaired);
        } else {
            EXPECT_EQ(reopened.Outcome(), Outcome::Opened);
            EXPECT_FALSE(reopened.Backup());
        }
        const bool before = reopened.Entries() == scenario.before;
        const bool after = reopened.Entries() == scenario.after;
        EXPECT_TRUE(before || after) << reopened.Entries().size() << " entries";
        if (saved) {
            EXPECT_TRUE(after) << "a save that returned true was lost";
        }
        atBefore += before ? 1 : 0;
        atAfter += after && !before ? 1 : 0;
        EXPECT_EQ(prefs_test::CheckFile(StoreIn(dir)), "ok");
    }

    std::string perOperation;
    for (const auto& [operation, count] : pointsPerOperation) {
        perOperation +=
            (perOperation.empty() ? "" : ", ") + operation + " " + std::to_string(count);
    }
    std::printf(
        "swept %s / %s: %zu points (%s); reopened at the save before %d, at the save made %d\n",
        scenario.name, StopName(crash).c_str(), points.size(), perOperation.c_str(), atBefore,
        atAfter);
    RecordProperty("points", static_cast<int>(points.size()));
}

std::vector<SweepCase> AllCases() {
    std::vector<SweepCase> cases;
    for (int scenario = 0; scenario < static_cast<int>(std::size(kScenarioIds)); ++scenario) {
        for (CrashMode mode : {CrashMode::Kill, CrashMode::TornSectors, CrashMode::ZeroedSectors}) {
            cases.push_back({scenario, mode});
        }
        cases.push_back({scenario, std::nullopt});
    }
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<SweepCase>& info) {
    static constexpr const char* kModes[] = {"Kill", "TornSectors", "ZeroedSectors"};
    return std::string(kScenarioIds[info.param.scenario]) + "_" +
           (info.param.crash ? kModes[static_cast<int>(*info.param.crash)] : "FailOnce");
}

INSTANTIATE_TEST_SUITE_P(Sweep, CrashSweepTest, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
