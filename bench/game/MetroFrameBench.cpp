// Cost of one simulated frame of the game scene: the real level (Harbour) as a fresh game starts
// it and with every point open (four trains), and two generated maps of 100 lines with one train
// each: 3 open stations a line (300 open stations) and 2 a line (200 open stations), after two
// simulated minutes of warm-up so passengers, stops and pop-ups are in their steady rhythm.
// "Sim" runs the frame without rendering; "SimAndList" also builds the render list (no GPU).
// The counter allocs_per_frame counts calls of the global operator new inside the timed frames,
// which the steady simulation must keep at 0.
//
//   build/release/bench/game_bench --benchmark_filter=Metro
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/Point.h"
#include "game/metro/StationMetro.h"
#include "game/metro/TrainMetro.h"
#include "game/scenes/SampleScene.h"

// ---- allocation counter for the whole benchmark program ------------------------------------
// Every form of the global new and delete is replaced, so malloc/free pair up; GCC cannot see
// that across inlining and warns about a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<std::size_t> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void* operator new(std::size_t size, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 120 * 60;

/// 100 lines of five points; `stations` of the points of each line (2 or 3) are open stations,
/// the first and the last always among them.
game::LevelMap LargeMap(int stations) {
    game::LevelMap map;
    map.file = "generated";
    map.name = "Generated";
    map.cameraBounds = {-10, -310, 40, 320};
    for (int k = 0; k < 100; ++k) {
        game::LevelMap::Line line;
        line.name = "Generated " + std::to_string(k);
        line.color = engine::Color(0.2f + 0.006f * static_cast<float>(k), 0.4f, 0.7f);
        for (int i = 0; i < 5; ++i) {
            const engine::Vector2 at{2.0f * static_cast<float>(i) + static_cast<float>(k % 3),
                                     -3.0f * static_cast<float>(k)};
            game::LevelMap::Point p;
            if (i == 0 || i == 4 || (stations == 3 && i == 2)) {
                game::LevelMap::Station s;
                s.id = line.name + "/" + std::to_string(i);
                s.position = at;
                s.open = true;
                s.big = i == 0;
                p.station = static_cast<int>(map.stations.size());
                map.stations.push_back(s);
            } else {
                p.position = at;
                p.open = true;
            }
            line.points.push_back(p);
        }
        map.lines.push_back(std::move(line));
    }
    return map;
}

enum class Map { RealLevel, RealLevelAllOpen, Large, Large200 };

/// A started game scene in steady play.
struct Scene {
    explicit Scene(Map which, bool withList) {
        engine::Log::SetEnabled(false);
        engine::Assets::SetRoot(std::filesystem::path(RUSHLINE_SOURCE_DIR) / "assets");
        if (withList) {
            rt.EmplaceService<engine::RenderSystem>(rt);
        }
        if (which == Map::Large || which == Map::Large200) {
            game::SampleScene::BuildWith(rt, {LargeMap(which == Map::Large ? 3 : 2)});
        } else {
            game::SampleScene::Register(rt);
            rt.LoadScene(game::SampleScene::kName);
        }
        if (which == Map::RealLevelAllOpen) {
            // Late in the level: every point open, so every line gets its train at start.
            for (game::Point* point : rt.FindComponents<game::Point>(true)) {
                point->IsActive = true;
            }
        }
        rt.Tick(kFrame);
        game::GameManager* manager = game::GameManager::Instance();
        manager->GameData().MetroLevel = 5;  // six seats: busier counters and stops
        for (game::LineMetro* line : manager->CurrentLevel()->lines) {
            line->RefreshLine();  // the purchase controller's first pass
        }
        rt.RunFrames(kWarmUpFrames, kFrame);
        trains = rt.FindComponents<game::TrainMetro>().size();
        for (const game::StationMetro* station : rt.FindComponents<game::StationMetro>()) {
            openStations += station->IsActive ? 1 : 0;
        }
    }
    engine::Runtime rt;
    std::size_t trains = 0;
    std::size_t openStations = 0;
};

void RunFrames(benchmark::State& state, Map which, bool withList) {
    Scene scene(which, withList);
    const std::size_t before = gAllocations.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        scene.rt.Tick(kFrame);
        ++frames;
    }
    const std::size_t allocations = gAllocations.load() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames > 0 ? frames : 1);
    state.counters["trains"] = static_cast<double>(scene.trains);
    state.counters["open_stations"] = static_cast<double>(scene.openStations);
}

void BM_MetroFrame_RealLevel_Sim(benchmark::State& state) {
    RunFrames(state, Map::RealLevel, false);
}
void BM_MetroFrame_RealLevel_SimAndList(benchmark::State& state) {
    RunFrames(state, Map::RealLevel, true);
}
void BM_MetroFrame_RealLevelAllOpen_Sim(benchmark::State& state) {
    RunFrames(state, Map::RealLevelAllOpen, false);
}
void BM_MetroFrame_RealLevelAllOpen_SimAndList(benchmark::State& state) {
    RunFrames(state, Map::RealLevelAllOpen, true);
}
void BM_MetroFrame_LargeMap_Sim(benchmark::State& state) {
    RunFrames(state, Map::Large, false);
}
void BM_MetroFrame_LargeMap_SimAndList(benchmark::State& state) {
    RunFrames(state, Map::Large, true);
}

void BM_MetroFrame_Map200Stations_Sim(benchmark::State& state) {
    RunFrames(state, Map::Large200, false);
}
void BM_MetroFrame_Map200Stations_SimAndList(benchmark::State& state) {
    RunFrames(state, Map::Large200, true);
}

BENCHMARK(BM_MetroFrame_RealLevel_Sim)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MetroFrame_RealLevel_SimAndList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MetroFrame_RealLevelAllOpen_Sim)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MetroFrame_RealLevelAllOpen_SimAndList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MetroFrame_LargeMap_Sim)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MetroFrame_LargeMap_SimAndList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MetroFrame_Map200Stations_Sim)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MetroFrame_Map200Stations_SimAndList)->Unit(benchmark::kMicrosecond);

}  // namespace
