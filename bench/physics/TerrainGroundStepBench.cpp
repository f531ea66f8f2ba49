// One physics step of a digging scene on real voxel ground: the kit sets up the reference level (128x32x128
// voxels at 0.25, 32 x 8 x 32 units with gentle noise) and a shovel-like box (mass 1) is pushed round over
// it while 50 boxes and spheres lie or tumble on it. With `digging` 1 a bowl is dug under one of the bodies
// every 25 steps (not timed), so bodies keep waking and dropping into fresh holes.
//
//     taskset -c 0 ./bench_physics --benchmark_filter=VoxelGround

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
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

// Simulated seconds per step. The shovel's orbit uses it as well as the physics, so the scene
// follows the step count and not the machine's speed.
constexpr float kDt = 0.02f;

// CPU time of the calling thread only: time spent waiting or preempted is left out, and so is work
// done on other threads. Only differences between two calls mean anything.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

void BM_VoxelGroundSceneStep(benchmark::State& state) {
    // The process id in the name keeps benchmarks running at the same time out of each other's
    // folder.
    Storage::SetDataFolder(
        (std::filesystem::temp_directory_path() / ("spadework_bench_" + std::to_string(::getpid())))
            .string());
    PhysicsWorld world;
    Scene scene;
    world.Attach(scene);
    TerrainKitRuntime& kit = scene.CreateObject("TerrainKit").AddComponent<TerrainKitRuntime>();
    Terrain& ground = scene.CreateObject("Ground").AddComponent<Terrain>();
    ground.ExtentX = ground.ExtentZ = 32;
    ground.Depth = 8;
    ground.SurfaceHeight = 6;
    ground.NoiseAmplitude = 0.75f;
    ground.Id = "bench_step_level";
    kit.SetupTerrain(ground);
    const VoxelTerrain& voxels = *ground.Voxels();
    // Casts from y 7.9 down to -0.1, through the full depth of 8, against the voxels as they are
    // now, so later calls see the holes. A miss gives 0.
    auto surface = [&](float x, float z) {
        auto hit = voxels.Raycast({x, 7.9f, z}, {0, -1, 0}, 8.0f);
        return hit ? hit->Point.y : 0.0f;
    };

    SceneObject& shovel = scene.CreateObject("Shovel");
    shovel.GetTransform().SetPosition({16.0f, surface(16.0f, 10.0f) + 0.2f, 10.0f});
    shovel.AddComponent<BoxCollider>().Size = {0.4f, 0.1f, 0.8f};
    Rigidbody& shovelBody = shovel.AddComponent<Rigidbody>();

    // The fixed seed repeats the same kicks in every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<SceneObject*> items;
    std::vector<Rigidbody*> bodies;
    for (int n = 0; n < 50; ++n) {
        // Ten columns by five rows; the integer division picks the row. Item 23 is column 3, row
        // 2: x = 11.8, z = 16.
        const float x = 4.0f + (n % 10) * 2.6f, z = 6.0f + (n / 10) * 5.0f;
        SceneObject& item = scene.CreateObject("Item");
        item.GetTransform().SetPosition({x, surface(x, z) + 0.6f, z});
        if (n % 2 == 0) {
            item.AddComponent<BoxCollider>().Size = glm::vec3(0.5f);
        } else {
            item.AddComponent<SphereCollider>().Radius = 0.3f;
        }
        items.push_back(&item);
        bodies.push_back(&item.AddComponent<Rigidbody>());
    }

    const bool digging = state.range(0) != 0;
    int step = 0, strokes = 0;
    auto stepOnce = [&] {
        // 0.01 radians a step, so the target takes about 628 steps to go round its circle of
        // radius 8.
        const float angle = step * kDt * 0.5f;
        const glm::vec3 target(16.0f + 8.0f * std::cos(angle), 0.0f, 16.0f + 8.0f * std::sin(angle));
        glm::vec3 toward = target - shovel.GetTransform().Position();
        toward.y = 0.0f;
        // A spring towards the moving target with damping. The pull is horizontal only, leaving
        // height to gravity and contacts.
        shovelBody.AddForce(toward * 4.0f - shovelBody.Velocity() * 1.5f);
        // Kicks ten bodies in turn: step 300 takes 20 to 29, and step 750 wraps round to 0 to 9.
        if (step % 150 == 0) {
            for (int k = 0; k < 10; ++k) {
                bodies[(step / 150 * 10 + k) % bodies.size()]->SetVelocity(
                    {unit(random) * 3.0f, 2.0f, unit(random) * 3.0f});
            }
        }
        world.Step(kDt);
        world.DispatchContacts();
        ++step;
    };
    // Must run before stepOnce, which advances the step: each multiple of 25 then digs exactly
    // once.
    auto digMaybe = [&] {
        if (!digging || step % 25 != 0) {
            return;
        }
        if (++strokes % 300 == 0) {
            kit.SetupTerrain(ground);  // a dug-out level is set up again
        }
        // The height comes from the ground below the body, not the body itself, so the brush bites
        // even when the body is in the air.
        const glm::vec3 at = items[strokes % items.size()]->GetTransform().Position();
        kit.ModifyImmediate(&ground, {at.x, surface(at.x, at.z), at.z}, BrushShape::HalfSphere,
                            ActionType::Dig, 0, 1.0f, 1.0f, 8.0f, false, false);
    };
    // Two simulated seconds, untimed, let the dropped bodies land first.
    for (int i = 0; i < 100; ++i) {
        digMaybe();
        stepOnce();
    }

    // Reserved up front so that the vectors don't reallocate between timed steps.
    std::vector<double> micros, cpuMicros;
    micros.reserve(state.max_iterations);
    cpuMicros.reserve(state.max_iterations);
    for (auto _ : state) {
        digMaybe();
        // Both clocks start after the digging, which keeps it out of both results.
        const double cpuStart = ThreadSeconds();
        const auto start = std::chrono::steady_clock::now();
        stepOnce();
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuMicros.push_back((ThreadSeconds() - cpuStart) * 1e6);
        state.SetIterationTime(elapsed);
        micros.push_back(elapsed * 1e6);
    }
    // A snapshot after the last step, not an average, taken before the world is cleared.
    const PhysicsStats stats = world.Stats();
    bench::ReportPercentiles(state, micros, "median_us", "p99_us");
    bench::ReportPercentiles(state, cpuMicros, "cpu_median_us", "cpu_p99_us");
    state.counters["bodies"] = stats.BodyCount;
    state.counters["awake"] = stats.AwakeBodyCount;
    state.counters["pairs"] = stats.ContactPairCount;
    state.counters["triangles"] = static_cast<double>(voxels.TriangleCount());
    world.Clear();
    scene.Clear();
}
// The scene changes as it runs, so a fixed count puts both variants through the same number of
// steps.
BENCHMARK(BM_VoxelGroundSceneStep)
    ->ArgName("digging")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
