// The strokes of a level's set-up through the kit, on a level-sized terrain (ShapedLevel.h: 24 x 28 units, 6
// deep, voxels of 0.25 in chunks of 16, so 96 x 32 x 112 voxels, shaped by eight features), with 30 bodies
// resting on it. The
// set-up awaits one stroke a frame: a Reset sphere of radius 12 over the whole level, a HalfSphere Paint of
// radius 12 back to the top soil, then the pre-dug trenches as RoundedCube Dig strokes of 1.5. Each stroke's
// time includes the remesh of the chunks it changed and the collider's refresh.
//
//     taskset -c 0 ./bench_terrain --benchmark_filter=LevelSetup
//
// `holes` above 0 starts each Reset or Paint on a level the player has dug and painted (that many holes of
// 0.5-1.5 and 6 painted trench strokes; not timed), 0 on a freshly set-up level, where the stroke finds
// nothing to change.

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchStats.h"
#include "ShapedLevel.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Storage.h"
#include "engine/terrain/Terrain.h"

namespace {

using namespace engine;
using namespace engine::terrain;
using Clock = std::chrono::steady_clock;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// A level of the game: its field centred on the origin, the surface at y = 0 before the shapes.
struct LevelScene {
    PhysicsWorld World;
    Scene Level;
    TerrainKitRuntime* Kit = nullptr;
    Terrain* Ground = nullptr;
    glm::vec3 Origin = bench::kLevelOrigin;

    LevelScene() {
        static const bool kFolder = [] {
            Storage::SetDataFolder(
                (std::filesystem::temp_directory_path() / ("spadework_bench_" + std::to_string(::getpid())))
                    .string());
            return true;
        }();
        (void)kFolder;
        World.Attach(Level);
        Kit = &Level.CreateObject("TerrainKit").AddComponent<TerrainKitRuntime>();
        SceneObject& object = Level.CreateObject("Ground");
        object.GetTransform().SetPosition(Origin);
        Ground = &object.AddComponent<Terrain>();
        bench::AuthorShapedLevel(*Ground);
        Ground->Id = "bench_level_setup";
        Kit->SetupTerrain(*Ground);

        std::mt19937 rng(5);
        for (int i = 0; i < 30; ++i) {
            SceneObject& item = Level.CreateObject("Item");
            item.GetTransform().SetPosition(SurfacePoint(rng) + glm::vec3(0, 0.4f, 0));
            item.AddComponent<SphereCollider>().Radius = 0.3f;
            item.AddComponent<Rigidbody>();
        }
        for (int i = 0; i < 150; ++i) {
            World.Step(0.02f);
            World.DispatchContacts();
        }
    }
    ~LevelScene() {
        World.Clear();
        Level.Clear();
    }

    glm::vec3 SurfacePoint(std::mt19937& rng) const {
        std::uniform_real_distribution<float> x(Origin.x + 1, Origin.x + bench::kLevelExtentX - 1),
            z(Origin.z + 1, Origin.z + bench::kLevelExtentZ - 1);
        for (;;) {
            if (auto hit = Ground->Voxels()->Raycast({x(rng), 8.0f, z(rng)}, {0, -1, 0}, 16.0f)) {
                return hit->Point;
            }
        }
    }

    // What a round of play leaves: holes all over and trenches painted with layer 1.
    void Play(int holes, std::mt19937& rng) {
        std::uniform_real_distribution<float> radius(0.5f, 1.5f);
        for (int i = 0; i < holes; ++i) {
            Modification dig;
            dig.Point = SurfacePoint(rng);
            dig.Size = radius(rng);
            Kit->ModifyImmediate(Ground, dig);
        }
        for (int i = 0; i < 6; ++i) {
            Modification paint;
            paint.Point = SurfacePoint(rng);
            paint.Brush = BrushShape::RoundedCube;
            paint.Action = ActionType::Paint;
            paint.TextureIndex = 1;
            paint.Size = 1.7f;
            Kit->ModifyImmediate(Ground, paint);
        }
    }
};

enum Stroke { kReset, kPaint, kTrench };

Modification SetupStroke(Stroke stroke, glm::vec3 trenchPoint) {
    Modification mod;
    mod.Point = glm::vec3(0, 0, 0);
    mod.Size = 12;
    if (stroke == kReset) {
        mod.Brush = BrushShape::Sphere;
        mod.Action = ActionType::Reset;
    } else if (stroke == kPaint) {
        mod.Brush = BrushShape::HalfSphere;
        mod.Action = ActionType::Paint;
        mod.TextureIndex = 0;
        mod.OpacityIsTarget = true;
        // The bowl under the point: a point above the highest hill covers the whole surface in reach.
        mod.Point = glm::vec3(0, 3, 0);
    } else {
        mod.Point = trenchPoint;
        mod.Brush = BrushShape::RoundedCube;
        mod.Action = ActionType::Dig;
        mod.Size = 1.5f;
    }
    return mod;
}

void BM_LevelSetupStroke(benchmark::State& state) {
    const auto stroke = static_cast<Stroke>(state.range(0));
    const int holes = static_cast<int>(state.range(1));
    const bool played = holes > 0;
    if (stroke == kTrench && played) {
        state.SkipWithError("trench strokes are measured on the set-up level only");
        return;
    }
    LevelScene scene;
    std::mt19937 rng(11);
    std::vector<double> wall, cpu;
    std::vector<int> changed;
    int trenches = 0;
    size_t remeshed = 0;
    scene.Ground->TakeChangedChunks(changed);  // the set-up's
    for (auto _ : state) {
        if (played) {
            scene.Kit->SetupTerrain(*scene.Ground);
            scene.Play(holes, rng);
            scene.Ground->TakeChangedChunks(changed);
        } else if (stroke == kTrench && ++trenches == 200) {
            scene.Kit->SetupTerrain(*scene.Ground);
            trenches = 0;
        }
        const Modification mod = SetupStroke(stroke, scene.SurfacePoint(rng));
        const double cpuStart = ThreadSeconds();
        const auto start = Clock::now();
        scene.Kit->ModifyImmediate(scene.Ground, mod);
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        cpu.push_back(ThreadSeconds() - cpuStart);
        wall.push_back(elapsed);
        state.SetIterationTime(elapsed);
        scene.Ground->TakeChangedChunks(changed);  // as the renderer would
        remeshed += changed.size();
    }
    state.counters["chunks_remeshed"] = static_cast<double>(remeshed) / static_cast<double>(wall.size());
    bench::ReportPercentiles(state, wall, "p50_ms", "p99_ms", 1e3);
    bench::ReportPercentiles(state, cpu, "p50_cpu_ms", "p99_cpu_ms", 1e3);
    state.counters["chunks"] = scene.Ground->Voxels()->ChunkCount();
}
// A played level takes a set-up and up to 200 strokes to prepare for each timed stroke: a fixed count keeps
// the run short.
BENCHMARK(BM_LevelSetupStroke)
    ->ArgNames({"stroke", "holes"})
    ->Args({kReset, 0})
    ->Args({kReset, 40})
    ->Args({kReset, 200})
    ->Args({kPaint, 0})
    ->Args({kPaint, 40})
    ->Args({kPaint, 200})
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSetupStroke)
    ->ArgNames({"stroke", "holes"})
    ->Args({kTrench, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
