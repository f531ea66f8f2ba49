// The terrain kit in a physics scene, on the reference level of 128x32x128 voxels (32 x 8 x 32 units at
// 0.25, surface at 6 with noise) with 50 bodies resting on it: dig strokes through the kit including remesh
// and the collider's refresh, the game's downward probes through the world's Raycast next to the same probes
// asked of the voxels directly, and whole-level set-up with its meshes and colliders.
// Reference figures single-threaded: taskset -c 0 ./bench_terrain --benchmark_filter=Kit

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchStats.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Storage.h"
#include "engine/terrain/Terrain.h"

namespace {

using namespace engine;
using namespace engine::terrain;
using Clock = std::chrono::steady_clock;

constexpr int kGroundLayer = 9;
constexpr int kUndergroundLayer = 10;
constexpr int kStrokesPerLevel = 400;  // the level is set up again after this many strokes

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// This thread's CPU time in seconds: unlike the wall clock it does not count time the thread was preempted,
// which keeps the percentiles readable on a busy machine.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// A scene with its physics world, the kit and the level's terrain (set up), plus resting bodies.
struct KitScene {
    PhysicsWorld World;
    Scene Level;
    TerrainKitRuntime* Kit = nullptr;
    Terrain* Ground = nullptr;

    explicit KitScene(int bodies) {
        // A data folder of its own, so set-up looks for persisted changes and finds none.
        static const bool kFolder = [] {
            Storage::SetDataFolder(
                (std::filesystem::temp_directory_path() / ("spadework_bench_" + std::to_string(::getpid())))
                    .string());
            return true;
        }();
        (void)kFolder;
        World.Attach(Level);
        Kit = &Level.CreateObject("TerrainKit").AddComponent<TerrainKitRuntime>();
        Ground = &Level.CreateObject("Ground").AddComponent<Terrain>();
        Ground->ExtentX = Ground->ExtentZ = 32;
        Ground->Depth = 8;
        Ground->VoxelSize = 0.25f;
        Ground->SurfaceHeight = 6;
        Ground->NoiseAmplitude = 0.75f;
        Ground->NoiseFrequency = 0.15f;
        Ground->ChunkSize = 16;
        Ground->Layer.Index = kGroundLayer;
        Ground->ExtraRaycastLayers.Value = 1u << kUndergroundLayer;
        Ground->Id = "bench_kit_level";
        Kit->SetupTerrain(*Ground);

        std::mt19937 rng(3);
        for (int i = 0; i < bodies; ++i) {
            SceneObject& item = Level.CreateObject("Item");
            item.GetTransform().SetPosition(SurfacePoint(rng) + glm::vec3(0, 0.4f, 0));
            item.AddComponent<SphereCollider>().Radius = 0.3f;
            item.AddComponent<Rigidbody>();
        }
        for (int i = 0; i < 150; ++i) {
            Step();
        }
    }
    ~KitScene() {
        World.Clear();
        Level.Clear();
    }

    void Step() {
        World.Step(0.02f);
        World.DispatchContacts();
    }
    glm::vec3 SurfacePoint(std::mt19937& rng) const {
        std::uniform_real_distribution<float> xz(1.0f, 31.0f);
        for (;;) {
            if (auto hit = Ground->Voxels()->Raycast({xz(rng), 7.9f, xz(rng)}, {0, -1, 0}, 8.0f)) {
                return hit->Point;
            }
        }
    }
};

Modification Dig(glm::vec3 point, float radius) {
    Modification mod;
    mod.Point = point;
    mod.Brush = BrushShape::HalfSphere;
    mod.Action = ActionType::Dig;
    mod.Size = radius;
    return mod;
}

void MemoryCounters(benchmark::State& state, const VoxelTerrain& voxels) {
    state.counters["voxel_KiB"] = voxels.VoxelBytes() / 1024.0;
    state.counters["mesh_KiB"] = voxels.MeshBytes() / 1024.0;
    state.counters["total_KiB"] = voxels.TotalBytes() / 1024.0;
    state.counters["triangles"] = static_cast<double>(voxels.TriangleCount());
}

// Dig strokes (bowls of radius minRadius-maxRadius units) through ModifyImmediate: the voxels, the remesh
// and the collider's refresh that wakes the bodies around, so each is collision-ready when timed.
void RunKitStrokes(benchmark::State& state, float minRadius, float maxRadius) {
    KitScene scene(50);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> radius(minRadius, maxRadius);
    std::vector<double> samples, cpu;
    std::vector<int> changed;
    int strokes = 0;
    for (auto _ : state) {
        if (strokes == kStrokesPerLevel) {
            scene.Kit->SetupTerrain(*scene.Ground);
            strokes = 0;
        }
        const Modification mod = Dig(scene.SurfacePoint(rng), radius(rng));
        const double cpuStart = ThreadSeconds();
        const auto start = Clock::now();
        scene.Kit->ModifyImmediate(scene.Ground, mod);
        const double elapsed = Seconds(Clock::now() - start);
        cpu.push_back(ThreadSeconds() - cpuStart);
        scene.Ground->TakeChangedChunks(changed);  // as the renderer would
        state.SetIterationTime(elapsed);
        samples.push_back(elapsed);
        ++strokes;
    }
    bench::ReportPercentiles(state, samples, "p50_ms", "p99_ms", 1e3);
    bench::ReportPercentiles(state, cpu, "p50_cpu_ms", "p99_cpu_ms", 1e3);
    MemoryCounters(state, *scene.Ground->Voxels());
}

// Strokes of every size the game digs with: bowls of radius 0.5-1.5 units, up to 6 voxels.
void BM_KitDigStroke(benchmark::State& state) {
    RunKitStrokes(state, 0.5f, 1.5f);
}
BENCHMARK(BM_KitDigStroke)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The shovel's own stroke: bowls of radius 0.5-1 unit (2-4 voxels).
void BM_KitShovelStroke(benchmark::State& state) {
    RunKitStrokes(state, 0.5f, 1.0f);
}
BENCHMARK(BM_KitShovelStroke)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The collision half of a stroke alone: the collider's refresh for the box of a 1.5-unit bowl, with 50
// bodies resting on the level (their contacts in the box are dropped and they are woken).
void BM_KitColliderRefresh(benchmark::State& state) {
    KitScene scene(50);
    std::mt19937 rng(29);
    std::vector<glm::vec3> centres;
    for (int i = 0; i < 256; ++i) {
        centres.push_back(scene.SurfacePoint(rng));
    }
    TriangleSourceCollider& collider = *scene.Ground->GroundCollider();
    const float reach = 1.5f + (127.0f / VoxelTerrain::DensityPerVoxel + 1.0f) * 0.25f;
    size_t next = 0;
    for (auto _ : state) {
        const glm::vec3 c = centres[next++ & 255];
        collider.NotifyTrianglesChanged(c - reach, c + reach);
    }
}
BENCHMARK(BM_KitColliderRefresh)->Unit(benchmark::kMicrosecond);

struct Probe {
    glm::vec3 Origin;
    float Length;
};

// The game's downward probes: 2-4 units straight down from 0.5-2 units above a dug level. Arg 0 asks the
// voxels directly, 1 goes through the world's Raycast on the Ground mask (the collider's layer), 2 on the
// Underground mask (the ray-only child collider).
void BM_KitDownwardProbe(benchmark::State& state) {
    KitScene scene(50);
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> radius(0.5f, 1.5f), height(0.5f, 2.0f), length(2.0f, 4.0f);
    for (int i = 0; i < 200; ++i) {
        scene.Kit->ModifyImmediate(scene.Ground, Dig(scene.SurfacePoint(rng), radius(rng)));
    }
    std::vector<Probe> probes;
    for (int i = 0; i < 4096; ++i) {
        probes.push_back({scene.SurfacePoint(rng) + glm::vec3(0, height(rng), 0), length(rng)});
    }
    const int path = static_cast<int>(state.range(0));
    const uint32_t mask = path == 2 ? 1u << kUndergroundLayer : 1u << kGroundLayer;
    const VoxelTerrain& voxels = *scene.Ground->Voxels();

    constexpr size_t kBatch = 256;
    std::vector<double> samples;
    size_t next = 0, hits = 0, cast = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (size_t i = 0; i < kBatch; ++i) {
            const Probe& p = probes[(next + i) & 4095];
            if (path == 0) {
                auto hit = voxels.Raycast(p.Origin, {0, -1, 0}, p.Length);
                hits += hit.has_value();
                benchmark::DoNotOptimize(hit);
            } else {
                RaycastHit hit;
                hits += scene.World.Raycast(p.Origin, {0, -1, 0}, p.Length, mask, hit);
                benchmark::DoNotOptimize(hit);
            }
        }
        const double elapsed = Seconds(Clock::now() - start);
        next = (next + kBatch) & 4095;
        cast += kBatch;
        state.SetIterationTime(elapsed);
        samples.push_back(elapsed / kBatch);
    }
    state.SetItemsProcessed(static_cast<int64_t>(cast));
    bench::ReportPercentiles(state, samples, "p50_ns_per_ray", "p99_ns_per_ray", 1e9);
    state.counters["hit_rate"] = cast > 0 ? static_cast<double>(hits) / cast : 0.0;
}
BENCHMARK(BM_KitDownwardProbe)
    ->ArgName("path")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);

// Setting the whole level up through the kit: the authored field, every chunk's mesh, the collider and the
// ray-cast layer's child collider, in a world with 50 bodies.
void BM_KitSetup(benchmark::State& state) {
    KitScene scene(50);
    std::vector<double> samples, cpu;
    for (auto _ : state) {
        const double cpuStart = ThreadSeconds();
        const auto start = Clock::now();
        scene.Kit->SetupTerrain(*scene.Ground);
        const double elapsed = Seconds(Clock::now() - start);
        cpu.push_back(ThreadSeconds() - cpuStart);
        state.SetIterationTime(elapsed);
        samples.push_back(elapsed);
    }
    bench::ReportPercentiles(state, samples, "p50_ms", "p99_ms", 1e3);
    bench::ReportPercentiles(state, cpu, "p50_cpu_ms", "p99_cpu_ms", 1e3);
    MemoryCounters(state, *scene.Ground->Voxels());
    state.counters["chunks"] = scene.Ground->Voxels()->ChunkCount();
}
BENCHMARK(BM_KitSetup)->UseManualTime()->Unit(benchmark::kMillisecond);

// Memory of the level after a full round of strokes through the kit.
void BM_KitMemoryAfterDigging(benchmark::State& state) {
    KitScene scene(0);
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> radius(0.5f, 1.5f);
    for (int i = 0; i < kStrokesPerLevel; ++i) {
        scene.Kit->ModifyImmediate(scene.Ground, Dig(scene.SurfacePoint(rng), radius(rng)));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.Ground->Voxels()->TotalBytes());
    }
    MemoryCounters(state, *scene.Ground->Voxels());
    state.counters["terrain_component_B"] = sizeof(Terrain);
}
BENCHMARK(BM_KitMemoryAfterDigging)->Iterations(1);

}  // namespace
