#pragma once
// What the benchmarks that draw offscreen share: their main (no display and no audio device are needed, and
// `--screenshot=PATH` keeps a picture of what was measured) and the timing of frames finished on the GPU.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchStats.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Gl.h"

namespace bench {

/// Times `frame()` up to the GPU's finish as each iteration's manual time, and reports the median and 99th
/// percentile with what the last frame drew (`stats` is read after the loop).
template <class Frame>
void TimeFinishedFrames(benchmark::State& state, const engine::FrameStats& stats, Frame frame) {
    std::vector<double> times;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        frame();
        glFinish();
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        times.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    ReportPercentiles(state, times, "median_ms", "p99_ms");
    state.counters["draw_calls"] = stats.DrawCalls;
    state.counters["triangles"] = static_cast<double>(stats.Triangles);
    state.counters["cpu_ms"] = stats.CpuMilliseconds;
}

/// Runs the registered benchmarks; `screenshot` receives the --screenshot=PATH argument, if any.
inline int RunOffscreenBenchmarks(int argc, char** argv, std::string& screenshot) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--screenshot=", 13) == 0) {
            screenshot = argv[i] + 13;
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
