// CPU cost of one frame of the game screen: the whole game scene as the game composes it (map,
// header, purchase button, shell, every other part registered), on the level with the most
// stations, every point open (so every line runs its trains), six seats per station, after two
// game minutes of warm-up. Each timed frame is a full Tick with a redraw requested, so nothing
// is skipped: update, routines and tweens, the render list, batching, and
//
// BM_GameScreen_Batched   batching into vertices and draw batches, no GL (the draw calls counted
//                         are the batches a renderer would issue)
// BM_GameScreen_LargeText the batched frame with the player's large text on: each text of the kit
//                         measured against its box in the render list
// BM_GameScreen_Gles      the same plus submission to GLES2 in a 1080 x 1920 window (needs a
//                         display, for example under xvfb-run; skipped without one). The GPU's own
//                         work (glFinish) is outside the timing.
//
// Counters: stations, trains, render items, vertices and draw calls per frame.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/game_bench
//       --benchmark_filter=GameScreen   (one command line)
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/Input.h"
#include "engine/world/Screen.h"
#include "game/common/AccessOptions.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/Point.h"
#include "game/metro/StationMetro.h"
#include "game/metro/TrainMetro.h"
#include "game/progress/AdminPanel.h"
#include "game/scenes/LevelIndex.h"
#include "game/scenes/LevelMap.h"
#include "game/scenes/SampleScene.h"
#include "game/setup/GameScenes.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 120 * 60;

/// Counts what it is given and draws nothing: the CPU side of submission up to the GL calls.
class BatchOnlyRenderer : public engine::Renderer {
public:
    void Draw(const engine::DrawData& data, const engine::Font*,
              const engine::TextureStore*) override {
        drawCalls_ = static_cast<int>(data.batches.size());
    }
    int DrawCalls() const override { return drawCalls_; }
    engine::Bitmap ReadPixels(int, int) override { return {}; }

private:
    int drawCalls_ = 0;
};

/// Index in levels.json of the level with the most stations.
int LargestLevel() {
    const std::vector<std::string> names =
        game::LevelIndex::Read(engine::Assets::ReadJson(game::LevelIndex::kAsset));
    int best = 0;
    std::size_t most = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const game::LevelMap map =
            game::LevelMap::Read(engine::Assets::ReadJson(game::LevelIndex::kFolder + names[i]));
        if (map.stations.size() > most) {
            most = map.stations.size();
            best = static_cast<int>(i);
        }
    }
    return best;
}

const engine::Font& GameFont() {
    static const engine::Font font = [] {
        engine::Font f;
        std::string error;
        if (!f.BakeFile(engine::Font::DefaultFile(), {}, &error)) {
            std::abort();
        }
        return f;
    }();
    return font;
}

/// The game scene in steady play on the largest level, every point open.
struct GameScreen {
    explicit GameScreen(bool largeText = false) {
        engine::Log::SetEnabled(false);
        engine::Assets::SetRoot(std::filesystem::path(RUSHLINE_SOURCE_DIR) / "assets");
        auto prefs = std::make_unique<engine::MemoryPreferences>();
        prefs->SetInt("CurLevelIndex", LargestLevel());
        prefs->SetInt(game::AccessOptions::kLargeTextKey, largeText ? 1 : 0);
        rt.SetService<engine::PreferencesStore>(std::move(prefs));
        rt.EmplaceService<engine::Screen>().SetSize(1080, 1920);
        rt.EmplaceService<engine::Input>(rt);
        rt.EmplaceService<engine::EventSystem>(rt);
        render = &rt.EmplaceService<engine::RenderSystem>(rt);
        render->SetFont(GameFont());
        // With the developer's tuning panel: its shortcut opens the stations below.
        game::GameScenes::Register(rt, {.tuningPanel = true});
        rt.LoadScene(game::SampleScene::kName);
        rt.Tick(kFrame);
        game::GameManager* manager = game::GameManager::Instance();
        manager->GameData().MetroLevel = 5;  // six seats: busier counters and stops
        // The tuning panel's shortcut opens every station but the last through the purchase
        // path, one a frame, so each line gets its trains as in play; then the last one.
        rt.FindComponent<game::AdminPanel>(true)->Upgrade99Metro();
        rt.RunFrames(600, kFrame);
        for (game::Point* point : rt.FindComponents<game::Point>(true)) {
            point->IsActive = true;
        }
        for (game::LineMetro* line : manager->CurrentLevel()->lines) {
            line->RefreshLine();
        }
        rt.RunFrames(kWarmUpFrames, kFrame);  // no renderer yet: only the list is built
        stations = rt.FindComponents<game::StationMetro>().size();
        trains = rt.FindComponents<game::TrainMetro>().size();
    }

    void Frame() {
        render->RequestRedraw();
        rt.Tick(kFrame);
    }

    void Report(benchmark::State& state) const {
        state.counters["stations"] = static_cast<double>(stations);
        state.counters["trains"] = static_cast<double>(trains);
        state.counters["items"] = static_cast<double>(render->List().Size());
        state.counters["vertices"] = static_cast<double>(render->LastDrawData().vertices.size());
        state.counters["draw_calls"] = render->DrawCalls();
    }

    engine::Runtime rt;
    engine::RenderSystem* render = nullptr;
    std::size_t stations = 0;
    std::size_t trains = 0;
};

void BM_GameScreen_Batched(benchmark::State& state) {
    GameScreen screen;
    screen.render->SetRenderer(std::make_unique<BatchOnlyRenderer>());
    for (auto _ : state) {
        screen.Frame();
    }
    screen.Report(state);
}
BENCHMARK(BM_GameScreen_Batched)->Unit(benchmark::kMillisecond);

void BM_GameScreen_LargeText(benchmark::State& state) {
    GameScreen screen(true);
    screen.render->SetRenderer(std::make_unique<BatchOnlyRenderer>());
    for (auto _ : state) {
        screen.Frame();
    }
    screen.Report(state);
}
BENCHMARK(BM_GameScreen_LargeText)->Unit(benchmark::kMillisecond);

void BM_GameScreen_Gles(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no display: run under xvfb-run to measure GL submission");
        return;
    }
    engine::DesktopWindow window;
    std::string error;
    if (!window.Open({1080, 1920, "bench", false}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto renderer = std::make_unique<engine::GlesRenderer>();
    if (!renderer->Initialize(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    GameScreen screen;
    screen.render->SetRenderer(std::move(renderer));
    for (auto _ : state) {
        screen.Frame();
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    screen.Report(state);
}
BENCHMARK(BM_GameScreen_Gles)->Unit(benchmark::kMillisecond);

}  // namespace
