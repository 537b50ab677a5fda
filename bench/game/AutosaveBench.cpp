// What one autosave costs the frame it happens in: the real game scene on a played level, the
// real SQLite store in a scratch directory, and SaveGame as the autosave calls it (every key
// written, the changed ones committed). Money changes before each save, as income would.
// Arg: the level (0 the first, 4 the largest). Wall time is what the frame waits; the store's
// syncs to the disk are most of it.
//
//   cmake --preset release && cmake --build --preset release --target game_bench
//   build/release/bench/game_bench --benchmark_filter=Autosave
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/headless/Harness.h"
#include "engine/prefs/SqlitePreferences.h"
#include "game/economy/EconomyControllers.h"
#include "game/economy/StationsController.h"
#include "game/metro/GameContext.h"
#include "game/progress/SaveAndLoad.h"
#include "game/progress/SaveStatus.h"
#include "game/scenes/SampleScene.h"
#include "game/setup/GameScenes.h"

namespace {

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rushline-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    ~ScratchDir() { std::filesystem::remove_all(dir_); }
    std::filesystem::path Store() const { return dir_ / "preferences.sqlite"; }

private:
    std::filesystem::path dir_;
};

void BM_AutosaveOfAPlayedLevel(benchmark::State& state) {
    ScratchDir dir;
    engine::Harness harness;
    {
        engine::SqlitePreferences seed(dir.Store());
        seed.SetInt("CurLevelIndex", static_cast<int>(state.range(0)));
        seed.Save();
    }
    harness.Rt().SetService<engine::PreferencesStore>(
        std::make_unique<engine::SqlitePreferences>(dir.Store()));
    game::GameScenes::Register(harness.Rt(), {.shell = false});
    harness.Rt().LoadScene(game::SampleScene::kName);
    harness.RunFrames(2);
    game::GameData& data = game::GameContext::Of(harness.Rt())->gameData;
    data.SetMoney(1e12);
    for (int i = 0; i < 6; ++i) {  // a few stations open, so the lines hold more than the map
        game::EconomyControllers::Instance()->StationController()->BuySelectedStation(false);
        harness.RunSeconds(1.0);
    }
    auto* save = harness.Rt().FindComponent<game::SaveAndLoad>();
    double money = data.Money();
    for (auto _ : state) {
        money += 12.5;
        data.SetMoney(money);
        save->SaveGame();
    }
    state.counters["failed_saves"] =
        static_cast<double>(game::SaveStatus::Of(harness.Rt()).FailedSaves());
}
BENCHMARK(BM_AutosaveOfAPlayedLevel)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
