// The whole game's frame on the main menu at 540×960 offscreen (llvmpipe without a GPU): the real scene and
// content, every system group, the camera brain, audio on the null device, the renderer and the screens.
//
//     bench_menu [--screenshot=path.png] [benchmark flags]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchStats.h"
#include "OffscreenBench.h"
#include "engine/platform/WindowedLoop.h"
#include "engine/render/Gl.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Storage.h"
#include "game/GameBoot.h"
#include "support/GameModules.h"

namespace {

std::string g_screenshot;

void BM_MenuFrame(benchmark::State& state) {
    auto folder = std::filesystem::temp_directory_path() / "spadework-bench-menu";
    std::filesystem::remove_all(folder);
    engine::Storage::SetDataFolder(folder.string());
    game::testing_support::GameEngine engine;
    engine.LoadContent();
    game::StartGame(engine);
    engine::WindowOptions options;
    options.Offscreen = true;
    std::string error;
    auto session = engine::WindowSession::Open(engine, options, &error);
    if (!session) {
        state.SkipWithError(("no offscreen GL ES context: " + error).c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) {  // uploads, the menu's show animation, the camera settling
        engine.Frame(1.0 / 60.0);
    }
    glFinish();
    uint64_t walks = engine.GetScene().ComponentWalks();
    bench::TimeFinishedFrames(state, session->GetRenderer().Stats(), [&engine] { engine.Frame(1.0 / 60.0); });
    state.counters["walks_per_frame"] = static_cast<double>(engine.GetScene().ComponentWalks() - walks) /
                                        static_cast<double>(state.iterations());
    if (!g_screenshot.empty()) {
        session->GetRenderer().SaveScreenshot(g_screenshot);
    }
    session.reset();
    engine.NotifyQuit();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunOffscreenBenchmarks(argc, argv, g_screenshot);
}
