// Main-thread cost of reporting an analytics event: with the outbox file on (the writer thread does the disk
// work) and with no data folder (memory only). The gap between the two is what the frame pays for the file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/net/Net.h"
#include "engine/sdk/Sdk.h"

namespace {

constexpr const char* kKey = "3f2b9c1e-7a4d-4e8b-9c6f-1d2e3a4b5c6d";

void ReportEvents(benchmark::State& state, bool withFile) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "spadework-bench-sdk";
    std::filesystem::remove_all(folder);
    engine::net::HttpClient http;
    engine::sdk::Sdks sdks({withFile ? folder.string() : "", ""}, http);
    engine::sdk::AppMetrica& appMetrica = sdks.GetAppMetrica();
    appMetrica.Activate(engine::sdk::AppMetricaConfig(kKey));
    for (auto _ : state) {
        appMetrica.ReportEvent("button_tap", R"({"id":"play"})");
    }
    state.SetItemsProcessed(state.iterations());
    sdks.Flush();
    std::filesystem::remove_all(folder);
}

void BM_ReportEventWithOutboxFile(benchmark::State& state) {
    ReportEvents(state, true);
}
void BM_ReportEventInMemoryOnly(benchmark::State& state) {
    ReportEvents(state, false);
}

BENCHMARK(BM_ReportEventWithOutboxFile);
BENCHMARK(BM_ReportEventInMemoryOnly);

}  // namespace

BENCHMARK_MAIN();
