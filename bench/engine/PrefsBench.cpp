// What a save costs the frame it happens in, and what opening and closing the store cost at
// start-up and quit (SQLite's integrity check of the whole file included, also timed on its own).
// The store holds about as many keys as a saved game (economy keys plus five per line). A save
// appends to the store's log and syncs it once; the log is a new file at each start, so the
// first saves of a session also grow it (timed on their own), and every few hundred saves one
// copies the log back into the file (in the mean, not the median, of the one-key save).
//
//   cmake --preset release && cmake --build --preset release --target engine_bench
//   build/release/bench/engine_bench --benchmark_filter=Prefs
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"

namespace {

constexpr int kSavedGameKeys = 80;

class ScratchFile {
public:
    ScratchFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rushline-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    ~ScratchFile() { std::filesystem::remove_all(dir_); }
    std::filesystem::path Path() const { return dir_ / "preferences.sqlite"; }

private:
    std::filesystem::path dir_;
};

void FillLikeASavedGame(engine::PreferencesStore& prefs, int round) {
    for (int i = 0; i < kSavedGameKeys; ++i) {
        const std::string key = "key" + std::to_string(i);
        switch (i % 3) {
            case 0:
                prefs.SetInt(key, round + i);
                break;
            case 1:
                prefs.SetFloat(key, 0.5f * static_cast<float>(round + i));
                break;
            default:
                prefs.SetString(key, std::to_string(1.5e15 + round * 7.25 + i));
                break;
        }
    }
}

// A store file holding a saved game, as a previous session leaves it.
void SaveAGame(const ScratchFile& file) {
    engine::SqlitePreferences prefs(file.Path());
    FillLikeASavedGame(prefs, 1);
    prefs.Save();
}

void BM_PrefsSqliteSaveWholeGame(benchmark::State& state) {
    ScratchFile file;
    engine::SqlitePreferences prefs(file.Path());
    int round = 0;
    for (auto _ : state) {
        FillLikeASavedGame(prefs, ++round);
        benchmark::DoNotOptimize(prefs.Save());
    }
}
BENCHMARK(BM_PrefsSqliteSaveWholeGame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrefsSqliteSaveOneKey(benchmark::State& state) {
    ScratchFile file;
    engine::SqlitePreferences prefs(file.Path());
    FillLikeASavedGame(prefs, 0);
    prefs.Save();
    int round = 0;
    for (auto _ : state) {
        prefs.SetInt("key0", ++round);
        benchmark::DoNotOptimize(prefs.Save());
    }
}
BENCHMARK(BM_PrefsSqliteSaveOneKey)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first saves after the store opened, while each save still makes its log longer.
void BM_PrefsSqliteSaveOneKeyEarlyInASession(benchmark::State& state) {
    constexpr int kSavesPerSession = 64;  // well inside the log's bound: no checkpoint
    ScratchFile file;
    SaveAGame(file);
    auto prefs = std::make_unique<engine::SqlitePreferences>(file.Path());
    int round = 0;
    for (auto _ : state) {
        if (++round % kSavesPerSession == 0) {
            state.PauseTiming();
            prefs.reset();
            prefs = std::make_unique<engine::SqlitePreferences>(file.Path());
            state.ResumeTiming();
        }
        prefs->SetInt("key0", round);
        benchmark::DoNotOptimize(prefs->Save());
    }
}
BENCHMARK(BM_PrefsSqliteSaveOneKeyEarlyInASession)->Unit(benchmark::kMillisecond)->UseRealTime();

// The save that takes the log past its bound, and so also copies the log into the file: the
// one save in a few hundred that costs more. "checkpointed" counts the timed saves that did.
void BM_PrefsSqliteSaveThatCheckpoints(benchmark::State& state) {
    constexpr std::uintmax_t kFrameBytes = 4096 + 24;  // a page and its header in the log
    ScratchFile file;
    SaveAGame(file);
    const std::filesystem::path log = file.Path().string() + "-wal";
    const auto framesInLog = [&] {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(log, error);
        return error || size < 32 ? 0 : (size - 32) / kFrameBytes;
    };
    int round = 0;
    int checkpointed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new session starts with an empty log, which grows until it is past its bound.
        auto prefs = std::make_unique<engine::SqlitePreferences>(file.Path());
        while (framesInLog() + 2 < engine::SqlitePreferences::kCheckpointPages) {
            prefs->SetInt("key0", ++round);
            prefs->Save();
        }
        const auto writtenBefore = std::filesystem::last_write_time(file.Path());
        prefs->SetInt("key0", ++round);
        state.ResumeTiming();
        benchmark::DoNotOptimize(prefs->Save());
        state.PauseTiming();
        checkpointed += std::filesystem::last_write_time(file.Path()) != writtenBefore ? 1 : 0;
        prefs.reset();
        state.ResumeTiming();
    }
    state.counters["checkpointed"] =
        benchmark::Counter(checkpointed, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PrefsSqliteSaveThatCheckpoints)->Unit(benchmark::kMillisecond)->UseRealTime();

// A session's start and end: the open (lock, check, read, switch to the log) and the close
// (checkpoint, switch back to a rollback journal).
void BM_PrefsSqliteOpen(benchmark::State& state) {
    ScratchFile file;
    SaveAGame(file);
    for (auto _ : state) {
        engine::SqlitePreferences prefs(file.Path());
        benchmark::DoNotOptimize(prefs.GetInt("key0"));
    }
}
BENCHMARK(BM_PrefsSqliteOpen)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The open alone, as the game waits for it at start-up.
void BM_PrefsSqliteOpenWithoutClose(benchmark::State& state) {
    ScratchFile file;
    SaveAGame(file);
    for (auto _ : state) {
        auto prefs = std::make_unique<engine::SqlitePreferences>(file.Path());
        benchmark::DoNotOptimize(prefs->GetInt("key0"));
        state.PauseTiming();
        prefs.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrefsSqliteOpenWithoutClose)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The check the open runs before trusting the file, on a connection that stays open.
void BM_PrefsSqliteIntegrityCheck(benchmark::State& state) {
    ScratchFile file;
    SaveAGame(file);
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.Path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        benchmark::DoNotOptimize(sqlite3_step(check));
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_PrefsSqliteIntegrityCheck)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PrefsSetAndGetInMemory(benchmark::State& state) {
    engine::MemoryPreferences prefs;
    FillLikeASavedGame(prefs, 0);
    int round = 0;
    for (auto _ : state) {
        prefs.SetFloat("key1", static_cast<float>(++round));
        benchmark::DoNotOptimize(prefs.GetFloat("key1"));
        benchmark::DoNotOptimize(prefs.GetString("key2"));
    }
}
BENCHMARK(BM_PrefsSetAndGetInMemory);

}  // namespace
