// Each level's set-up, headless, as the game runs it after PLAY: the frame the level is built in and every
// frame of its terrain set-up until digging is enabled. The set-up must never stall a frame, so what matters
// is the worst frame's CPU time on the main thread (the goal is 8 ms at most) and the number of frames.
//
//     bench_level [benchmark flags]
//
// BM_LevelSetup/level:N reports, for the level at index N: `worst_frame_ms` (the slowest frame's thread CPU
// time), `setup_ms` (all frames of the set-up together), `frames`, and as its time the set-up's CPU time.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/Storage.h"
#include "game/GameBoot.h"
#include "game/core/EntryPoint.h"
#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/SharedData.h"
#include "game/data/StaticData.h"
#include "game/flow/LevelRequests.h"
#include "support/GameModules.h"

namespace {

double ThreadCpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFrameLimit = 600;

void BM_LevelSetup(benchmark::State& state) {
    const int levelIdx = static_cast<int>(state.range(0));
    auto folder = std::filesystem::temp_directory_path() / "spadework-bench-level";
    double worst = 0, total = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        engine::Storage::SetDataFolder(folder.string());
        auto engine = std::make_unique<game::testing_support::GameEngine>();
        engine->LoadContent();
        game::StartGame(*engine);
        engine->Frame(kFrame);
        auto* entry = engine->GetScene().FindObjectOfType<game::EntryPoint>();
        game::SharedData& data = *entry->data;
        if (levelIdx >= static_cast<int>(data.StaticData->Levels.size())) {
            state.SkipWithError("no such level");
            return;
        }
        data.PlayerData->LevelIdx = levelIdx;
        data.PlayerData->EventLevelIdx = levelIdx;
        entry->World()->NewEntity().Get<game::SpawnLevelRequest>();
        state.ResumeTiming();

        worst = total = 0;
        frames = 0;
        while (!data.RuntimeData->IsReadyToDig && frames < kFrameLimit) {
            const double start = ThreadCpuMilliseconds();
            engine->Frame(kFrame);
            const double spent = ThreadCpuMilliseconds() - start;
            worst = std::max(worst, spent);
            total += spent;
            ++frames;
        }
        state.SetIterationTime(total / 1e3);

        state.PauseTiming();
        engine->NotifyQuit();
        engine.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
    state.counters["worst_frame_ms"] = worst;
    state.counters["setup_ms"] = total;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_LevelSetup)
    ->ArgName("level")
    ->DenseRange(0, 11)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
