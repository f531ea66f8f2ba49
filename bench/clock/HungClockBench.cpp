// The network clock against a server that takes the request and never answers: the headless game's frame on
// the main menu while the request hangs, beside the same frame with no request at all, and the time the
// quit takes (the quit notification and the engine's teardown) with the request still hanging, beside a quit
// with none. The request's timeouts are an hour, so nothing ends the wait but the quit.
//
//     bench_clock [benchmark flags]

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchStats.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Storage.h"
#include "game/GameBoot.h"
#include "game/progression/NetworkTimeSettings.h"
#include "support/GameModules.h"
#include "support/LoopbackServer.h"

namespace {

// A headless game asking `url` for the time (none when empty), run past its first frames.
std::unique_ptr<engine::Engine> StartGame(const std::string& url) {
    auto engine = std::make_unique<game::testing_support::GameEngine>();
    engine->LoadContent();
    for (game::NetworkTimeSettings* settings : engine->GetAssets().All<game::NetworkTimeSettings>()) {
        settings->ConnectTimeout = 3600;
        settings->Timeout = 3600;
    }
    game::SetTimeUrl(*engine, url);
    game::StartGame(*engine);
    for (int i = 0; i < 30; ++i) {
        engine->Frame(1.0 / 60.0);
    }
    return engine;
}

std::filesystem::path DataFolder() {
    auto folder = std::filesystem::temp_directory_path() / "spadework-bench-clock";
    std::filesystem::remove_all(folder);
    engine::Storage::SetDataFolder(folder.string());
    return folder;
}

void MenuFrames(benchmark::State& state, bool hung) {
    auto folder = DataFolder();
    engine::testing_support::LoopbackServer server;
    server.Start();
    auto engine = StartGame(hung ? server.Url("/hang") : "");
    if (hung && !server.WaitForHungRequests(1)) {
        state.SkipWithError("the time request never reached the server");
        return;
    }
    std::vector<double> samples;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine->Frame(1.0 / 60.0);
        samples.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    bench::ReportPercentiles(state, samples, "frame_median_us", "frame_p99_us", 1e6);
    engine->NotifyQuit();
    engine.reset();
    std::filesystem::remove_all(folder);
}

void BM_MenuFrameWhileTheTimeRequestHangs(benchmark::State& state) {
    MenuFrames(state, true);
}
void BM_MenuFrameWithoutATimeRequest(benchmark::State& state) {
    MenuFrames(state, false);
}

void Quits(benchmark::State& state, bool hung) {
    auto folder = DataFolder();
    std::vector<double> samples;
    for (auto _ : state) {
        // A server of each game's own: one that holds a request keeps one of its threads until it goes.
        state.PauseTiming();
        auto server = std::make_unique<engine::testing_support::LoopbackServer>();
        server->Start();
        auto engine = StartGame(hung ? server->Url("/hang") : "");
        if (hung && !server->WaitForHungRequests(1)) {
            state.SkipWithError("the time request never reached the server");
            return;
        }
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        engine->NotifyQuit();
        engine.reset();
        samples.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        server.reset();
        state.ResumeTiming();
    }
    bench::ReportPercentiles(state, samples, "quit_median_ms", "quit_p99_ms", 1e3);
    std::filesystem::remove_all(folder);
}

void BM_QuitWhileTheTimeRequestHangs(benchmark::State& state) {
    Quits(state, true);
}
void BM_QuitWithoutATimeRequest(benchmark::State& state) {
    Quits(state, false);
}

BENCHMARK(BM_MenuFrameWhileTheTimeRequestHangs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFrameWithoutATimeRequest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuitWhileTheTimeRequestHangs)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_QuitWithoutATimeRequest)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
