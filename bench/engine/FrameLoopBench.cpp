// One frame of the loop with many active objects, each with one trivial per-frame component.
//
// Run: build/release/bench/engine_bench --benchmark_filter=FrameLoop
// The "per_object" counter is the time of one frame divided by the number of objects.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/headless/Harness.h"

namespace {

class Spinner : public engine::Component {
public:
    void Update() override { angle_ += GetRuntime().Clock().DeltaTime() * 90.0f; }
    float Angle() const { return angle_; }

private:
    float angle_ = 0.0f;
};

void BM_FrameLoop(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    engine::Harness h;
    for (int i = 0; i < count; ++i) {
        h.Rt().CreateObject("Object " + std::to_string(i))->AddComponent<Spinner>();
    }
    h.RunFrames(2);  // starts done, update list settled
    for (auto _ : state) {
        h.RunFrames(1);
    }
    benchmark::DoNotOptimize(h.Rt().FindComponent<Spinner>()->Angle());
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace
