// Cost of the tween scheduler per frame, and of creating and finishing tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/TweenScheduler.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 64.0;

// N endless tweens of the kinds the game plays most: moves, scales, rotations, number
// tweens and yoyo sequences, spread over N objects.
void StartMix(Runtime& rt, int n, float& sink) {
    TweenScheduler& tw = Tweens(rt);
    for (int i = 0; i < n; ++i) {
        Transform& t = rt.CreateObject("o")->GetTransform();
        switch (i % 5) {
            case 0:
                tw.Move(t, {5.0f, 1.0f, 0.0f}, 3.0f).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                tw.Scale(t, 2.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
                break;
            case 2:
                tw.Rotate(t, {0.0f, 0.0f, 90.0f}, 0.3f).SetLoops(-1, LoopType::Restart);
                break;
            case 3:
                tw.Float(0.0f, 1.0f, 1.0f, [&sink](float v) { sink += v; }).SetLoops(-1);
                break;
            default: {
                Sequence s = tw.CreateSequence();
                s.Append(tw.Scale(t, 1.1f, 0.4f))
                    .Append(tw.Scale(t, 0.8f, 0.1f))
                    .Append(tw.Scale(t, 1.0f, 0.1f));
                s.SetLoops(-1, LoopType::Yoyo);
                break;
            }
        }
    }
}

// The scheduler's own share of a frame: its Tweens phase with N tweens playing.
void BM_TweenPhase(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Runtime rt;
    float sink = 0.0f;
    StartMix(rt, n, sink);
    rt.Tick(kFrame);
    TweenScheduler& tw = Tweens(rt);
    for (auto _ : state) {
        tw.OnPhase(FramePhase::Tweens);
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenPhase)->Arg(100)->Arg(1000)->Arg(10000);

// A station opening: a three-step scale sequence with a final callback, created, played
// to its end and recycled, with N of them in flight.
void BM_CreatePlayFinish(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Runtime rt;
    std::vector<Transform*> targets;
    for (int i = 0; i < n; ++i) {
        targets.push_back(&rt.CreateObject("s")->GetTransform());
    }
    int activations = 0;
    TweenScheduler& tw = Tweens(rt);
    for (auto _ : state) {
        for (Transform* t : targets) {
            tw.CreateSequence()
                .Append(tw.Scale(*t, 1.1f, 0.4f))
                .Append(tw.Scale(*t, 0.8f, 0.1f))
                .Append(tw.Scale(*t, 1.0f, 0.1f))
                .AppendCallback([&activations] { ++activations; });
        }
        rt.RunFrames(40, kFrame);  // 0.625 s: every sequence finishes
    }
    benchmark::DoNotOptimize(activations);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CreatePlayFinish)->Arg(10)->Arg(100);

}  // namespace
