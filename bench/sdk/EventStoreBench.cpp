// What writing events costs the frame it happens in: one append to the desktop file (a flush
// of one event, and of a full analytics buffer), and one append to the web log at its shipped
// bound (the whole text is rebuilt for local storage on every append).
//
//   cmake --preset release && cmake --build --preset release --target sdk_bench
//   build/release/bench/sdk_bench --benchmark_filter=EventStore
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sdk/events/WebEventLog.h"
#include "sdk/events/desktop/SqliteEventStore.h"

namespace {

using sdk::events::EventRecord;

std::vector<EventRecord> Batch(int count) {
    std::vector<EventRecord> batch;
    for (int i = 0; i < count; ++i) {
        batch.push_back({0, 1'800'000'000'000 + i, "analytics", "Open_station",
                         "{\"level_number\":\"2\", \"game_mode\":\"Normal\", \"level_loop\":"
                         "\"main\", \"station_count\":\"" +
                             std::to_string(i % 40) + "\"}",
                         1, false});
    }
    return batch;
}

void EventStoreSqliteAppend(benchmark::State& state) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rushline-bench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    {
        sdk::events::SqliteEventStore store(dir / "events.sqlite");
        const auto batch = Batch(static_cast<int>(state.range(0)));
        for (auto _ : state) {
            auto copy = batch;
            if (!store.Append(copy).Written()) {
                state.SkipWithError("append failed");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(EventStoreSqliteAppend)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);

void EventStoreWebLogWriteAtItsBound(benchmark::State& state) {
    sdk::events::WebEventLog log(5000, 500'000);  // the shipped bound
    auto fill = Batch(5000);
    log.Append(fill);
    for (auto _ : state) {
        auto next = log;  // WebEventStore appends to a copy and keeps it once stored
        auto one = Batch(1);
        next.Append(one);
        benchmark::DoNotOptimize(next.Write());
    }
    state.counters["events"] = static_cast<double>(log.Size());
}
BENCHMARK(EventStoreWebLogWriteAtItsBound)->Unit(benchmark::kMillisecond);

}  // namespace
