// Terrain kit costs on a level of 128x32x128 voxels (32 x 8 x 32 units at 0.25, surface at 6 with noise):
// dig strokes with remeshing, ray casts, downward probes, triangle queries, set-up and memory.
// Run single-threaded for the reference figures: taskset -c 0 ./bench_terrain
// Percentiles are computed here from per-iteration samples and reported as counters (p50_*, p99_*).

#include "BenchStats.h"
#include "engine/terrain/VoxelTerrain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace {

using engine::terrain::ActionType;
using engine::terrain::BrushShape;
using engine::terrain::Modification;
using engine::terrain::TerrainDesc;
using engine::terrain::VoxelTerrain;
using Clock = std::chrono::steady_clock;

constexpr int kStrokesPerLevel = 400;  // the level is set up again after this many strokes

TerrainDesc LevelDesc(int chunkSize) {
    TerrainDesc desc;
    desc.ExtentX = desc.ExtentZ = 32;
    desc.Depth = 8;
    desc.VoxelSize = 0.25f;
    desc.SurfaceHeight = 6;
    desc.NoiseAmplitude = 0.75f;
    desc.NoiseFrequency = 0.15f;
    desc.ChunkSize = chunkSize;
    desc.Id = "bench_level";
    return desc;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

glm::vec3 SurfacePoint(const VoxelTerrain& terrain, std::mt19937& rng) {
    std::uniform_real_distribution<float> xz(1.0f, 31.0f);
    for (;;) {
        const glm::vec3 top(xz(rng), 7.9f, xz(rng));
        if (auto hit = terrain.Raycast(top, {0, -1, 0}, 8.0f)) {
            return hit->Point;
        }
    }
}

Modification Stroke(glm::vec3 point, float radius) {
    Modification mod;
    mod.Point = point;
    mod.Brush = BrushShape::HalfSphere;
    mod.Action = ActionType::Dig;
    mod.Size = radius;
    return mod;
}

// A level that has already seen some digging, for the query benchmarks.
void DigAround(VoxelTerrain& terrain, int strokes, std::mt19937& rng) {
    std::uniform_real_distribution<float> radius(0.5f, 1.5f);
    for (int i = 0; i < strokes; ++i) {
        terrain.Modify(Stroke(SurfacePoint(terrain, rng), radius(rng)));
    }
}

void MemoryCounters(benchmark::State& state, const VoxelTerrain& terrain) {
    state.counters["voxel_KiB"] = terrain.VoxelBytes() / 1024.0;
    state.counters["mesh_KiB"] = terrain.MeshBytes() / 1024.0;
    state.counters["total_KiB"] = terrain.TotalBytes() / 1024.0;
    state.counters["triangles"] = static_cast<double>(terrain.TriangleCount());
}

void BM_DigStroke(benchmark::State& state) {
    VoxelTerrain terrain(LevelDesc(static_cast<int>(state.range(0))));
    terrain.Setup();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> radius(0.5f, 1.5f);
    std::vector<double> samples;
    std::vector<int> changed;
    int strokes = 0;
    double chunksRemeshed = 0;
    for (auto _ : state) {
        if (strokes == kStrokesPerLevel) {
            terrain.Setup();
            terrain.TakeChangedChunks(changed);
            strokes = 0;
        }
        const Modification mod = Stroke(SurfacePoint(terrain, rng), radius(rng));
        const auto start = Clock::now();
        terrain.Modify(mod);
        const double elapsed = Seconds(Clock::now() - start);
        terrain.TakeChangedChunks(changed);
        chunksRemeshed += static_cast<double>(changed.size());
        state.SetIterationTime(elapsed);
        samples.push_back(elapsed);
        ++strokes;
    }
    bench::ReportPercentiles(state, samples, "p50_us", "p99_us", 1e6);
    state.counters["chunks_per_stroke"] = chunksRemeshed / std::max<size_t>(samples.size(), 1);
    MemoryCounters(state, terrain);
}
BENCHMARK(BM_DigStroke)->Arg(8)->Arg(16)->Arg(32)->UseManualTime()->Unit(benchmark::kMicrosecond);

struct Ray {
    glm::vec3 Origin, Dir;
    float Length;
};

// Batches of rays are timed together; the percentiles are over per-ray averages of each batch. The ray count
// is a power of two so picking the next ray costs a mask, not a division.
void RunRays(benchmark::State& state, const VoxelTerrain& terrain, const std::vector<Ray>& rays) {
    constexpr size_t kBatch = 256;
    const size_t mask = rays.size() - 1;
    std::vector<double> samples;
    size_t next = 0, hits = 0, cast = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (size_t i = 0; i < kBatch; ++i) {
            const Ray& ray = rays[(next + i) & mask];
            auto hit = terrain.Raycast(ray.Origin, ray.Dir, ray.Length);
            hits += hit.has_value();
            benchmark::DoNotOptimize(hit);
        }
        const double elapsed = Seconds(Clock::now() - start);
        next = (next + kBatch) & mask;
        cast += kBatch;
        state.SetIterationTime(elapsed);
        samples.push_back(elapsed / kBatch);
    }
    state.SetItemsProcessed(static_cast<int64_t>(cast));
    bench::ReportPercentiles(state, samples, "p50_ns_per_ray", "p99_ns_per_ray", 1e9);
    state.counters["hit_rate"] = cast > 0 ? static_cast<double>(hits) / cast : 0.0;
}

// Camera-like rays of 64 voxels (16 units) from 1-4 units above the ground, pointing down at 15-90 degrees.
void BM_Raycast64(benchmark::State& state) {
    VoxelTerrain terrain(LevelDesc(static_cast<int>(state.range(0))));
    terrain.Setup();
    std::mt19937 rng(11);
    DigAround(terrain, 200, rng);
    std::uniform_real_distribution<float> height(1.0f, 4.0f), angle(0.0f, 6.2831853f), pitch(0.26f, 1.5708f);
    std::vector<Ray> rays;
    for (int i = 0; i < 4096; ++i) {
        const float a = angle(rng), p = pitch(rng);
        const glm::vec3 dir(std::cos(a) * std::cos(p), -std::sin(p), std::sin(a) * std::cos(p));
        rays.push_back({SurfacePoint(terrain, rng) + glm::vec3(0, height(rng), 0), dir, 16.0f});
    }
    RunRays(state, terrain, rays);
}
BENCHMARK(BM_Raycast64)->Arg(8)->Arg(16)->Arg(32)->UseManualTime()->Unit(benchmark::kNanosecond);

// The worst case for the walk: rays of 64 voxels skimming 0.25-1 unit over the ground at 0-8 degrees.
void BM_RaycastGrazing64(benchmark::State& state) {
    VoxelTerrain terrain(LevelDesc(static_cast<int>(state.range(0))));
    terrain.Setup();
    std::mt19937 rng(13);
    DigAround(terrain, 200, rng);
    std::uniform_real_distribution<float> height(0.25f, 1.0f), angle(0.0f, 6.2831853f), pitch(0.0f, 0.14f);
    std::vector<Ray> rays;
    for (int i = 0; i < 4096; ++i) {
        const float a = angle(rng), p = pitch(rng);
        const glm::vec3 dir(std::cos(a) * std::cos(p), -std::sin(p), std::sin(a) * std::cos(p));
        rays.push_back({SurfacePoint(terrain, rng) + glm::vec3(0, height(rng), 0), dir, 16.0f});
    }
    RunRays(state, terrain, rays);
}
BENCHMARK(BM_RaycastGrazing64)->Arg(8)->Arg(16)->Arg(32)->UseManualTime()->Unit(benchmark::kNanosecond);

// The game's constant downward probes: 5-9 units straight down from 1-3 units above the ground.
void BM_VerticalProbe(benchmark::State& state) {
    VoxelTerrain terrain(LevelDesc(static_cast<int>(state.range(0))));
    terrain.Setup();
    std::mt19937 rng(17);
    DigAround(terrain, 200, rng);
    std::uniform_real_distribution<float> height(1.0f, 3.0f), length(5.0f, 9.0f);
    std::vector<Ray> rays;
    for (int i = 0; i < 4096; ++i) {
        rays.push_back({SurfacePoint(terrain, rng) + glm::vec3(0, height(rng), 0), {0, -1, 0}, length(rng)});
    }
    RunRays(state, terrain, rays);
}
BENCHMARK(BM_VerticalProbe)->Arg(8)->Arg(16)->Arg(32)->UseManualTime()->Unit(benchmark::kNanosecond);

// A physics body's box (1 unit) resting on the ground, as the concave shape's triangle query sees it.
void BM_TriangleQuery(benchmark::State& state) {
    VoxelTerrain terrain(LevelDesc(static_cast<int>(state.range(0))));
    terrain.Setup();
    std::mt19937 rng(19);
    DigAround(terrain, 200, rng);
    std::vector<glm::vec3> centres;
    for (int i = 0; i < 1024; ++i) {
        centres.push_back(SurfacePoint(terrain, rng));
    }
    constexpr size_t kBatch = 64;
    std::vector<double> samples;
    size_t next = 0, triangles = 0, queries = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (size_t i = 0; i < kBatch; ++i) {
            const glm::vec3 c = centres[(next + i) % centres.size()];
            terrain.QueryTriangles(c - 0.5f, c + 0.5f, [&](const glm::vec3*, int, int) { ++triangles; });
        }
        const double elapsed = Seconds(Clock::now() - start);
        next = (next + kBatch) % centres.size();
        queries += kBatch;
        state.SetIterationTime(elapsed);
        samples.push_back(elapsed / kBatch);
    }
    bench::ReportPercentiles(state, samples, "p50_ns_per_query", "p99_ns_per_query", 1e9);
    state.counters["triangles_per_query"] = queries > 0 ? static_cast<double>(triangles) / queries : 0.0;
}
BENCHMARK(BM_TriangleQuery)->Arg(8)->Arg(16)->Arg(32)->UseManualTime()->Unit(benchmark::kNanosecond);

// Building the authored field and meshing every chunk, as a level's set-up does.
void BM_Setup(benchmark::State& state) {
    VoxelTerrain terrain(LevelDesc(static_cast<int>(state.range(0))));
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = Clock::now();
        terrain.Setup();
        const double elapsed = Seconds(Clock::now() - start);
        state.SetIterationTime(elapsed);
        samples.push_back(elapsed);
    }
    bench::ReportPercentiles(state, samples, "p50_ms", "p99_ms", 1e3);
    MemoryCounters(state, terrain);
    state.counters["chunks"] = terrain.ChunkCount();
}
BENCHMARK(BM_Setup)->Arg(8)->Arg(16)->Arg(32)->UseManualTime()->Unit(benchmark::kMillisecond);

// Memory after a level has taken a full round of strokes.
void BM_MemoryAfterDigging(benchmark::State& state) {
    VoxelTerrain terrain(LevelDesc(static_cast<int>(state.range(0))));
    terrain.Setup();
    std::mt19937 rng(23);
    DigAround(terrain, kStrokesPerLevel, rng);
    for (auto _ : state) {
        benchmark::DoNotOptimize(terrain.TotalBytes());
    }
    MemoryCounters(state, terrain);
}
BENCHMARK(BM_MemoryAfterDigging)->Arg(8)->Arg(16)->Arg(32)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
