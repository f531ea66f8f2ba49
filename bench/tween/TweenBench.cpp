// Frame cost of the tween manager: advancing many running tweens, and making and finishing them, with the
// heap allocations counted per frame (pooled records should make them zero once running).

#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

namespace {

using engine::tween::Ease;
using engine::tween::LoopType;
using engine::tween::TweenManager;

constexpr float kFrame = 1.0f / 60;

// Each tween reads and writes its own float through a pair of lambdas, so the measured frame
// includes those calls as well as the easing. Targets, durations and eases vary with the index: i
// = 9 gives target 3, duration 1.5 seconds and OutQuad.
void BM_UpdateFloatTweens(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    TweenManager tweens;
    std::vector<float> values(count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        // The lambdas keep this raw pointer, so the vector gets its full size up front and must
        // not grow while the tweens run.
        float* v = &values[i];
        tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f + i % 7, 0.5f + (i % 5) * 0.25f)
            .SetEase(i % 2 ? Ease::OutQuad : Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    // One frame runs before the count is read, so allocations made by setup or by the first update
    // stay out of allocs/frame.
    tweens.Update(kFrame, kFrame);
    const long long before = g_allocations.load();
    for (auto _ : state) {
        tweens.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    // The cast keeps the fraction: 5 allocations over 1000 frames show as 0.005, where integer
    // division would show 0.
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_UpdateFloatTweens)->Arg(1000)->Arg(10000);

void BM_UpdateTransformMoves(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    engine::Scene scene;
    // Declared after the scene, so it is destroyed first, while the transforms it was given still
    // exist.
    TweenManager tweens;
    for (size_t i = 0; i < count; ++i) {
        engine::Transform& t = scene.CreateObject("Coin").GetTransform();
        tweens.Move(t, glm::vec3(static_cast<float>(i % 13), 2, 0), 0.75f).SetLoops(-1, LoopType::Yoyo);
    }
    tweens.Update(kFrame, kFrame);
    const long long before = g_allocations.load();
    for (auto _ : state) {
        tweens.Update(kFrame, kFrame);
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_UpdateTransformMoves)->Arg(1000)->Arg(10000);

// A burst of short tweens made and played to their end each round: records come from the pool after the
// first round.
void BM_MakeAndFinishFloatTweens(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    TweenManager tweens;
    std::vector<float> values(count, 0.0f);
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i) {
            float* v = &values[i];
            tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.05f);
        }
        // Four frames add up to about 0.067 seconds, past the 0.05 second duration. Three would
        // land on about 0.05, where rounding could decide whether a tween ends in its own round.
        for (int frame = 0; frame < 4; ++frame) {
            tweens.Update(kFrame, kFrame);
        }
        benchmark::DoNotOptimize(values.data());
    }
    // An item here is one tween made and played out, not one tween advanced by a frame.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_MakeAndFinishFloatTweens)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
