// Rendering cost per frame for a busy map: 2,000 sprites, 1,000 lines and 200 text labels.
//
//   build/h5a-release/bench/engine_bench --benchmark_filter=Render
//
// BM_RenderListBuild    walking the scene into the sorted render list
// BM_RenderBatch        the CPU side of submission: list → vertices, indices, draw batches
// BM_RenderSubmitGles   batch + GLES2 draw calls into a real context (needs a display, for
//                       example under xvfb-run; skipped without one)
// Counters: items in the list, vertices and draw calls per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/render/Font.h"
#include "engine/render/RenderBatcher.h"
#include "engine/render/RenderListBuilder.h"
#include "engine/render/TextureStore.h"
#include "engine/ui/TextLabel.h"
#include "engine/world/Camera.h"
#include "engine/world/LineRenderer.h"
#include "engine/world/Screen.h"
#include "engine/world/SpriteRenderer.h"

#include <GLES2/gl2.h>

namespace {

using namespace engine;

constexpr int kSprites = 2000;
constexpr int kLines = 1000;
constexpr int kLabels = 200;

// A map 20 × 36 world units, all in view of a camera of size 18, like a zoomed-out level:
// sprites of every shape in several sorting orders, lines between them, counters as text.
struct BusyScene {
    Runtime rt;

    BusyScene() {
        rt.EmplaceService<Screen>().SetSize(1080, 1920);
        GameObject* cam = rt.CreateObject("Camera");
        cam->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        cam->AddComponent<Camera>()->orthographicSize = 18.0f;
        const SpriteShape shapes[] = {SpriteShape::Circle, SpriteShape::Ring,
                                      SpriteShape::RoundedRectangle, SpriteShape::Rectangle,
                                      SpriteShape::Triangle};
        GameObject* map = rt.CreateObject("Map");
        for (int i = 0; i < kSprites; ++i) {
            GameObject* o = rt.CreateObject("Sprite", map);
            o->GetTransform().SetPosition({X(i), Y(i)});
            auto* s = o->AddComponent<SpriteRenderer>();
            s->shape = shapes[i % 5];
            s->size = {0.4f, 0.4f};
            s->sortingOrder = i % 4;
            s->color = {0.2f + 0.1f * (i % 7), 0.5f, 0.8f, 1.0f};
        }
        for (int i = 0; i < kLines; ++i) {
            GameObject* o = rt.CreateObject("Line", map);
            auto* l = o->AddComponent<LineRenderer>();
            l->SetPosition(0, {X(i), Y(i)});
            l->SetPosition(1, {X(i + 1), Y(i + 1)});
            l->startWidth = l->endWidth = 0.15f;
            l->roundCaps = true;
            l->sortingOrder = -1;
        }
        for (int i = 0; i < kLabels; ++i) {
            GameObject* o = rt.CreateObject("Label", map);
            o->GetTransform().SetPosition({X(i * 7), Y(i * 7) + 0.4f});
            auto* t = o->AddComponent<TextLabel>();
            t->text = std::to_string(i * 37 % 1000) + "/12";
            t->fontSize = 0.35f;
            t->sortingOrder = 5;
        }
    }

    static float X(int i) { return static_cast<float>(i % 50) * 0.4f - 10.0f; }
    static float Y(int i) { return static_cast<float>((i / 50) % 90) * 0.4f - 18.0f; }
};

const Font& BenchFont() {
    static const Font font = [] {
        Font f;
        std::string error;
        if (!f.BakeFile(Font::DefaultFile(), {}, &error)) {
            std::abort();
        }
        return f;
    }();
    return font;
}

void ReportCounters(benchmark::State& state, const RenderList& list, const DrawData& draw) {
    state.counters["items"] = static_cast<double>(list.Size());
    state.counters["vertices"] = static_cast<double>(draw.vertices.size());
    state.counters["draw_calls"] = static_cast<double>(draw.batches.size());
}

void BM_RenderListBuild(benchmark::State& state) {
    BusyScene scene;
    RenderListBuilder builder;
    TextureStore textures;
    RenderList list;
    for (auto _ : state) {
        builder.Build(scene.rt, &textures, list);
        benchmark::DoNotOptimize(list.Items().data());
    }
    state.counters["items"] = static_cast<double>(list.Size());
}
BENCHMARK(BM_RenderListBuild)->Unit(benchmark::kMicrosecond);

void BM_RenderBatch(benchmark::State& state) {
    BusyScene scene;
    RenderListBuilder builder;
    TextureStore textures;
    RenderList list;
    builder.Build(scene.rt, &textures, list);
    RenderBatcher batcher;
    DrawData draw;
    const Font& font = BenchFont();
    for (auto _ : state) {
        batcher.Build(list, &font, &textures, draw);
        benchmark::DoNotOptimize(draw.vertices.data());
    }
    ReportCounters(state, list, draw);
}
BENCHMARK(BM_RenderBatch)->Unit(benchmark::kMicrosecond);

void BM_RenderSubmitGles(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no display: run under xvfb-run to measure GL submission");
        return;
    }
    DesktopWindow window;
    std::string error;
    if (!window.Open({1080, 1920, "bench", false}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    GlesRenderer renderer;
    if (!renderer.Initialize(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    BusyScene scene;
    RenderListBuilder builder;
    TextureStore textures;
    RenderList list;
    builder.Build(scene.rt, &textures, list);
    RenderBatcher batcher;
    DrawData draw;
    const Font& font = BenchFont();
    for (auto _ : state) {
        batcher.Build(list, &font, &textures, draw);
        renderer.Draw(draw, &font, &textures);
        state.PauseTiming();
        glFinish();  // the GPU's own work is not the CPU cost being measured
        state.ResumeTiming();
    }
    ReportCounters(state, list, draw);
    state.counters["gl_draw_calls"] = renderer.DrawCalls();
}
BENCHMARK(BM_RenderSubmitGles)->Unit(benchmark::kMicrosecond);

}  // namespace
