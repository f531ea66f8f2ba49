// Loading the player's save as the start does (read, parse, check) with the shipped content: a save of the
// game's own size, and saves swollen with mission entries that cannot exist, as a damaged or tampered file
// may be. Counters: the file's size, the size of the next save, and the allocations of one load.
//
//     bench_save [benchmark flags]
//
// Peak memory is a matter for the whole program: /usr/bin/time -v spadework --headless --data-dir DIR.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Storage.h"
#include "game/GameBoot.h"
#include "game/data/PlayerData.h"
#include "game/data/SharedData.h"
#include "support/GameModules.h"

namespace {

void BM_LoadSave(benchmark::State& state) {
    const auto missions = static_cast<size_t>(state.range(0));
    const auto folder = std::filesystem::temp_directory_path() / "spadework-bench-save";
    std::filesystem::remove_all(folder);
    engine::Storage::SetDataFolder(folder.string());
    // The save's text and the warnings go to memory, not to the terminal.
    auto log = std::make_shared<engine::MemoryLogSink>(16);
    engine::Log::AddSink(log);
    {
        game::testing_support::GameEngine engine;
        engine.LoadContent();
        game::StartGame(engine);
        game::PlayerData& player = *engine.GetScene().FindObjectOfType<game::SharedData>()->PlayerData;

        engine::Json save = engine::Json::parse(player.ToJson());
        engine::Json entries = engine::Json::array();
        for (size_t i = 0; i < missions; ++i) {
            entries.push_back(
                {{"CompletedCounter", i % 7}, {"IsCompleted", false}, {"IsRewardTaken", false}});
        }
        save["Missions"] = std::move(entries);
        const std::string text = save.dump();
        if (!engine::Storage::WriteFileAtomic(player.SavePath(), text)) {
            state.SkipWithError("cannot write the save");
            return;
        }
        long long allocations = 0;
        for (auto _ : state) {
            const long long before = g_allocations.load();
            player.LoadData();
            allocations = g_allocations.load() - before;
        }
        state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
        state.counters["next_save_kB"] = static_cast<double>(player.ToJson().size()) / 1e3;
        state.counters["allocations"] = static_cast<double>(allocations);
    }
    engine::Log::RemoveSink(log.get());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadSave)->Arg(5)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
