// Power cuts at every I/O point of a session: the open (crash recovery, the switch to the log),
// its saves (into the log, and the checkpoints that copy it into the file) and the close (the
// last checkpoint and the switch back to a rollback journal). For each scenario the session is
// first run once to list its points; then, for every point and every way of dying there, it is
// repeated from the same starting files, stopped at that point, and the store reopened. The
// reopened store must pass the integrity check and hold exactly what the session started from
// or what one of its saves wrote, never less than the last save that returned true — never an
// empty store in place of a save that existed, never half of a save.
//
// Each test prints how many points it covered:
//   build/dev/tests/engine_prefs_tests --gtest_filter='Sweep/*' | grep swept
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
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

// The saves need no real syncs: FaultVfs decides what a power cut keeps. Memory-backed
// folders make the sweep fast.
std::filesystem::path SweepParent() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) {
        return "/dev/shm";
    }
    return std::filesystem::temp_directory_path();
}

// One save of a scenario: what the game changes, and what the store holds once it is saved.
struct Step {
    std::function<void(SqlitePreferences&)> change;
    PreferenceTable after;
};

struct Scenario {
    const char* name = "";
    PreferenceTable before;  ///< what the store holds when the run starts
    std::vector<Step> steps;
    /// The files the run starts from, by the suffix after the store's name ("" for the store
    /// itself, "-journal", "-wal"); none for a first start.
    std::map<std::string, std::string> startingFiles;
    bool repairs = false;  ///< the run starts on a damaged store it must repair
    /// The save (counted from 1) that takes the log past its bound and copies it into the file;
    /// 0 when none does. No other save writes the file itself.
    int saveThatCheckpoints = 0;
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

std::map<std::string, std::string> FilesOf(const ScratchDir& dir) {
    std::map<std::string, std::string> files;
    for (const char* suffix : {"", "-journal", "-wal"}) {
        const std::filesystem::path path = StoreIn(dir).string() + suffix;
        if (std::filesystem::exists(path)) {
            files[suffix] = prefs_test::ReadAll(path);
        }
    }
    return files;
}

void TearFirstSector(std::map<std::string, std::string>& files) {
    files[""].replace(0, 512, 512, static_cast<char>(0x5A));
}

// As an earlier build left its store after a power cut in a save of `next` over `saved`: every
// page written, the journal still hot, and the first sector torn.
std::map<std::string, std::string> FilesAfterAPowerCutInAJournalledSave(
    const PreferenceTable& saved) {
    ScratchDir dir;
    FaultVfs vfs("rushline-fault-maker");
    prefs_test::WriteAll(StoreIn(dir), StoreFileHolding(saved, false));
    prefs_test::CutAJournalledCommit(
        StoreIn(dir), vfs,
        "UPDATE preferences SET value = 'cut' WHERE kind = 2; DELETE FROM preferences WHERE kind "
        "= 0; INSERT INTO preferences VALUES('notes', 2, '" +
            std::string(9000, 'n') + "')");
    std::map<std::string, std::string> files = FilesOf(dir);
    TearFirstSector(files);
    return files;
}

// The store and its log after a session that saved `next` over `saved` and lost the power while
// closing, in the sync of the checkpoint; the first sector of the file is torn.
std::map<std::string, std::string> FilesAfterAPowerCutInACheckpoint(const PreferenceTable& saved,
                                                                    const PreferenceTable& next) {
    ScratchDir dir;
    FaultVfs vfs("rushline-fault-maker");
    prefs_test::WriteAll(StoreIn(dir), StoreFileHolding(saved, false));
    {
        SqlitePreferences prefs(StoreIn(dir), vfs.Name());
        Put(prefs, next);
        EXPECT_TRUE(prefs.Save());
        vfs.CrashAtFirst(prefs_test::IoOp::Sync, "preferences.sqlite", CrashMode::Kill);
    }
    EXPECT_TRUE(vfs.Crashed());
    std::map<std::string, std::string> files = FilesOf(dir);
    EXPECT_EQ(files.count("-wal"), 1u);
    TearFirstSector(files);
    return files;
}

// The store and its log as a kill leaves them after a long session: the log two pages short of
// its bound. `before` receives what they hold.
std::map<std::string, std::string> FilesAfterALongSession(const PreferenceTable& saved,
                                                          PreferenceTable& before) {
    constexpr std::uintmax_t kFrameBytes = 4096 + 24;
    ScratchDir dir(SweepParent());
    prefs_test::WriteAll(StoreIn(dir), StoreFileHolding(saved, false));
    SqlitePreferences prefs(StoreIn(dir));
    const std::filesystem::path log = StoreIn(dir).string() + "-wal";
    for (int round = 0;; ++round) {
        prefs.SetString("economy2", std::to_string(round));
        EXPECT_TRUE(prefs.Save());
        const std::uintmax_t frames = (std::filesystem::file_size(log) - 32) / kFrameBytes;
        if (frames + 2 >= SqlitePreferences::kCheckpointPages || round > 10000) {
            break;
        }
    }
    before = prefs.Entries();
    return FilesOf(dir);  // the store is still open: what a kill now leaves
}

// A store to repair with a log beside it: `saved` closed, then a session that saved one more
// value and was killed before it closed, then the index damaged in the file on a page the log
// does not hold (`saved` holds an index of several pages).
std::map<std::string, std::string> FilesOfADamagedStoreBesideALog(const PreferenceTable& saved,
                                                                  const std::string& key,
                                                                  const std::string& value) {
    ScratchDir dir;
    FaultVfs vfs("rushline-fault-maker");
    prefs_test::WriteAll(StoreIn(dir), StoreFileHolding(saved, false));
    {
        SqlitePreferences prefs(StoreIn(dir), vfs.Name());
        prefs.SetString(key, value);
        EXPECT_TRUE(prefs.Save());
        vfs.CrashAtFirst(prefs_test::IoOp::Write, "preferences.sqlite", CrashMode::Kill);
    }
    EXPECT_TRUE(vfs.Crashed());
    prefs_test::MisspellKeyInIndex(StoreIn(dir), "pad1599");
    return FilesOf(dir);
}

PreferenceTable WithALongIndex(PreferenceTable table) {
    for (int i = 0; i < 600; ++i) {
        table["pad" + std::to_string(1000 + i)] = std::string("a value of twenty-odd bytes");
    }
    return table;
}

// Test names of the scenarios, in the order Scenarios() builds them; known before any is built.
constexpr const char* kScenarioIds[] = {"FirstSave",           "SaveOverASave",
                                        "LevelChange",         "Repair",
                                        "StartAfterAPowerCut", "StartAfterAPowerCutInACheckpoint",
                                        "LogPastItsBound",     "RepairBesideALog"};

// Built on first use, inside a test: making the starting files writes to disk.
const std::vector<Scenario>& Scenarios() {
    static const std::vector<Scenario> scenarios = [] {
        const PreferenceTable first = SavedGame(1, "harbour", 5);
        const PreferenceTable second = SavedGame(2, "harbour", 5);
        const PreferenceTable nextLevel = SavedGame(3, "capital", 6);
        const auto save = [](PreferenceTable table) {
            return Step{[table](SqlitePreferences& prefs) { Put(prefs, table); }, table};
        };
        const auto replaceWith = [](PreferenceTable table) {
            return Step{[table](SqlitePreferences& prefs) {
                            prefs.DeleteAll();
                            Put(prefs, table);
                        },
                        table};
        };
        std::vector<Scenario> all(std::size(kScenarioIds));

        Scenario& fresh = all[0];
        fresh.name = "first start and first save of a fresh store";
        fresh.steps = {save(first)};

        Scenario& over = all[1];
        over.name = "a save over an existing one";
        over.before = first;
        over.steps = {save(second)};
        over.startingFiles[""] = StoreFileHolding(first, false);

        Scenario& levelChange = all[2];
        levelChange.name = "a level change: every key deleted, the next level's written";
        levelChange.before = second;
        levelChange.steps = {Step{[second, nextLevel](SqlitePreferences& prefs) {
                                      for (const auto& entry : second) {
                                          prefs.DeleteKey(entry.first);
                                      }
                                      Put(prefs, nextLevel);
                                  },
                                  nextLevel}};
        levelChange.startingFiles[""] = StoreFileHolding(second, false);

        Scenario& repair = all[3];
        repair.name = "a repair of a damaged index at start, then a save";
        repair.before = first;
        PreferenceTable repaired = first;
        repaired["economy2"] = std::string("99");
        repair.steps = {save(repaired)};
        repair.startingFiles[""] = StoreFileHolding(first, true);
        repair.repairs = true;

        Scenario& restart = all[4];
        restart.name =
            "a start after a power cut: an earlier build's journal replayed, then a save";
        restart.before = first;
        restart.steps = {replaceWith(nextLevel)};
        restart.startingFiles = FilesAfterAPowerCutInAJournalledSave(first);

        Scenario& afterCheckpoint = all[5];
        afterCheckpoint.name =
            "a start after a power cut in a checkpoint: the log read, then a save";
        PreferenceTable grown = second;
        grown["notes"] = std::string(9000, 'n');  // the file grows, so the log holds its first page
        afterCheckpoint.before = grown;
        afterCheckpoint.steps = {replaceWith(nextLevel)};
        afterCheckpoint.startingFiles = FilesAfterAPowerCutInACheckpoint(first, grown);

        Scenario& bound = all[6];
        bound.name = "a start after a kill with a long log: a save past its bound, then another";
        bound.startingFiles = FilesAfterALongSession(first, bound.before);
        bound.steps = {save(second), replaceWith(nextLevel)};
        bound.saveThatCheckpoints = 1;

        Scenario& repairWithLog = all[7];
        repairWithLog.name = "a repair of a store whose last save is in its log, then a save";
        const PreferenceTable padded = WithALongIndex(first);
        PreferenceTable lastSave = padded;
        lastSave["economy2"] = std::string("2000");
        PreferenceTable repairedAndSaved = lastSave;
        repairedAndSaved["economy5"] = std::string("99");
        repairWithLog.before = lastSave;
        repairWithLog.steps = {save(repairedAndSaved)};
        repairWithLog.startingFiles = FilesOfADamagedStoreBesideALog(padded, "economy2", "2000");
        repairWithLog.repairs = true;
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

class CrashSweepTest : public ::testing::TestWithParam<SweepCase> {
protected:
    const Scenario& TheScenario() const { return Scenarios()[GetParam().scenario]; }

    void StartFrom(const ScratchDir& dir) const {
        for (const auto& [suffix, bytes] : TheScenario().startingFiles) {
            prefs_test::WriteAll(StoreIn(dir).string() + suffix, bytes);
        }
    }

    // Opens the store through the fault layer and makes the scenario's saves, then closes it.
    // After a failed save the game saves again, as it does at its next save point. Returns how
    // many of the saves were made when the last one that returned true did (0: none did).
    // `pointsBeforeSave` receives the count of points passed before each save began.
    int Run(const ScratchDir& dir, bool saveAgainAfterAFailure,
            std::vector<int>* pointsBeforeSave = nullptr) {
        SqlitePreferences prefs(StoreIn(dir), vfs.Name());
        if (pointsBeforeSave != nullptr) {  // the run as it goes when nothing fails
            EXPECT_EQ(prefs.Outcome(), TheScenario().repairs ? Outcome::Repaired : Outcome::Opened);
            EXPECT_TRUE(prefs.WritesAhead());
        }
        int saved = 0;
        for (std::size_t i = 0; i < TheScenario().steps.size(); ++i) {
            TheScenario().steps[i].change(prefs);
            if (pointsBeforeSave != nullptr) {
                pointsBeforeSave->push_back(vfs.Points());
            }
            bool ok = prefs.Save();
            if (!ok && saveAgainAfterAFailure && prefs.IsPersistent()) {
                ok = prefs.Save();
                EXPECT_TRUE(ok) << "the save after the failed one";
            }
            saved = ok ? static_cast<int>(i) + 1 : saved;
        }
        if (pointsBeforeSave != nullptr) {
            pointsBeforeSave->push_back(vfs.Points());  // where the close begins
        }
        return saved;
    }

    // Which of the scenario's states `entries` is: 0 the one it started from, n the one its
    // n-th save wrote; -1 for none of them.
    int StateOf(const PreferenceTable& entries) const {
        const Scenario& scenario = TheScenario();
        for (int n = static_cast<int>(scenario.steps.size()); n >= 1; --n) {
            if (entries == scenario.steps[static_cast<std::size_t>(n - 1)].after) {
                return n;
            }
        }
        return entries == scenario.before ? 0 : -1;
    }

    FaultVfs vfs;
};

// "open 3, sync 6, write 19" for the points of `trace` on files whose name ends with `suffix`.
std::string CountByOperation(const std::vector<prefs_test::IoPoint>& trace,
                             std::string_view suffix) {
    std::map<std::string, int> counts;
    for (const prefs_test::IoPoint& point : trace) {
        if (std::string_view(point.file).ends_with(suffix)) {
            ++counts[prefs_test::Name(point.op)];
        }
    }
    std::string text;
    for (const auto& [operation, count] : counts) {
        text += (text.empty() ? "" : ", ") + operation + " " + std::to_string(count);
    }
    return text.empty() ? "none" : text;
}

TEST_P(CrashSweepTest, EveryPointLeavesTheSaveBeforeOrTheSaveMade) {
    const Scenario& scenario = TheScenario();
    const std::optional<CrashMode> crash = GetParam().crash;
    std::vector<prefs_test::IoPoint> points;
    std::vector<int> pointsBeforeSave;
    {
        ScratchDir dry(SweepParent());
        StartFrom(dry);
        vfs.ResetCount();
        ASSERT_EQ(Run(dry, false, &pointsBeforeSave), static_cast<int>(scenario.steps.size()));
        points = vfs.Trace();
    }
    ASSERT_FALSE(points.empty());
    for (std::size_t save = 1; save < pointsBeforeSave.size(); ++save) {
        const auto first = points.begin() + pointsBeforeSave[save - 1];
        const auto last = points.begin() + pointsBeforeSave[save];
        const bool writesTheFile = std::any_of(first, last, [](const prefs_test::IoPoint& point) {
            return point.op == prefs_test::IoOp::Write && point.file == "preferences.sqlite";
        });
        EXPECT_EQ(writesTheFile, static_cast<int>(save) == scenario.saveThatCheckpoints)
            << "save " << save;
    }

    std::vector<int> reopenedAt(scenario.steps.size() + 1, 0);
    for (int n = 1; n <= static_cast<int>(points.size()); ++n) {
        const prefs_test::IoPoint& point = points[static_cast<std::size_t>(n - 1)];
        SCOPED_TRACE("point " + std::to_string(n) + " (" + prefs_test::Describe(point) + "), " +
                     StopName(crash));
        ScratchDir dir(SweepParent());
        StartFrom(dir);
        vfs.ResetCount();
        if (crash) {
            vfs.CrashAt(n, *crash);
        } else {
            vfs.FailAt(n);
        }
        int saved = 0;
        {
            LogCatcher log;
            saved = Run(dir, !crash);
            if (!crash && saved < static_cast<int>(scenario.steps.size())) {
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

        int state = -1;
        {
            SqlitePreferences reopened(StoreIn(dir));
            if (scenario.repairs) {
                EXPECT_TRUE(reopened.Outcome() == Outcome::Opened ||
                            reopened.Outcome() == Outcome::Repaired);
            } else {
                EXPECT_EQ(reopened.Outcome(), Outcome::Opened);
                EXPECT_FALSE(reopened.Backup());
            }
            state = StateOf(reopened.Entries());
            EXPECT_GE(state, 0) << reopened.Entries().size() << " entries";
            EXPECT_GE(state, saved) << "a save that returned true was lost";
        }
        if (state >= 0) {
            ++reopenedAt[static_cast<std::size_t>(state)];
        }
        EXPECT_EQ(prefs_test::CheckFile(StoreIn(dir)), "ok");
    }

    std::string states = "before " + std::to_string(reopenedAt[0]);
    for (std::size_t n = 1; n < reopenedAt.size(); ++n) {
        states += ", save " + std::to_string(n) + " " + std::to_string(reopenedAt[n]);
    }
    std::printf("swept %s / %s: %zu points (%s; on the log: %s); reopened at %s\n", scenario.name,
                StopName(crash).c_str(), points.size(), CountByOperation(points, "").c_str(),
                CountByOperation(points, "-wal").c_str(), states.c_str());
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
