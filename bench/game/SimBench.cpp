// Speed of the headless player: the real game scene with its level and tuning files, the real
// SQLite store in a scratch directory, the greedy bot, 60 frames per game second.
// The counter game_s_per_wall_s is how many times faster than real time the game runs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/sim/SimGame.h"
#include "engine/core/Log.h"

namespace {

void BM_SimGreedyFreshGame(benchmark::State& state) {
    const double seconds = static_cast<double>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::string pattern = (std::filesystem::temp_directory_path() / "rushline-bench-XXXXXX").string();
        const std::filesystem::path dir = mkdtemp(pattern.data());
        sim::SimOptions options;
        options.dataDir = dir.string();
        options.seconds = seconds;
        options.bot = sim::SimBotKind::Greedy;
        std::ostringstream out, err;
        state.ResumeTiming();

        benchmark::DoNotOptimize(sim::SimGame(options).Run(out, err));

        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimGreedyFreshGame)->Arg(600)->Arg(3600)->Unit(benchmark::kMillisecond);

}  // namespace
