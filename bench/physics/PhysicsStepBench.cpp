// One physics step of a digging scene: a shovel-like box (mass 1) pushed around over triangle-source ground
// while 50 boxes and spheres lie or tumble on it. The ground is a 32 x 32 unit patch of gentle hills with
// about 2.5k triangles per 8 x 8 units, read from the source for every query as the voxel terrain is.
//
//     taskset -c 0 ./bench_physics --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "BenchStats.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// Builds a fixed height grid, hands it to the physics world as a triangle source, and times single
// steps of a scene moving over it. Setup and 100 warm-up steps come first; the timed loop then
// calls the same step function, so the step counter and random sequence simply run on. Each step
// applies the shovel's force and any kicks, advances the world and dispatches its contacts.
constexpr float kSize = 32.0f;
constexpr int kCells = 140;  // 35 cells per 8 units: 2450 triangles per 8 x 8 patch
// About 0.229 units; heights are stored at the cell corners, so there are 141 samples along each
// side.
constexpr float kCell = kSize / kCells;
constexpr float kDt = 0.02f;

class HillyGround : public ITriangleSource {
public:
    HillyGround() : _heights((kCells + 1) * (kCells + 1)) {
        for (int i = 0; i <= kCells; ++i) {
            for (int j = 0; j <= kCells; ++j) {
                float x = i * kCell, z = j * kCell;
                // Stored row by row with x as the outer index, the layout H() relies on. The two
                // terms add up to at most 0.5 either way, which keeps the surface inside the -1..1
                // that Bounds() reports.
                _heights[i * (kCells + 1) + j] =
                    0.4f * std::sin(x * 0.35f) * std::cos(z * 0.3f) + 0.1f * std::sin(z);
            }
        }
    }
    // Takes the sample at the cell's lower corner without interpolating: x = 10 gives 43.75, so
    // row 43 at about 9.83. Coordinates outside the patch use the nearest edge.
    float HeightAt(float x, float z) const {
        int i = std::clamp(static_cast<int>(x / kCell), 0, kCells),
            j = std::clamp(static_cast<int>(z / kCell), 0, kCells);
        return H(i, j);
    }
    // Walks the cells under the box in x and z and passes on two triangles for each cell whose
    // height range meets the box. The test is per cell, so a triangle may still miss the box. The
    // pointer refers to a local array and is valid only during the callback.
    void QueryTriangles(const glm::vec3& min, const glm::vec3& max,
                        const std::function<void(const glm::vec3* tri)>& cb) const override {
        auto index = [](float v) {
            // The last cell is kCells - 1, because each cell also reads the corners at i + 1 and j
            // + 1. Floor rounds negative values down before they are clamped to 0.
            return std::clamp(static_cast<int>(std::floor(v / kCell)), 0, kCells - 1);
        };
        for (int i = index(min.x); i <= index(max.x); ++i) {
            for (int j = index(min.z); j <= index(max.z); ++j) {
                float h00 = H(i, j), h10 = H(i + 1, j), h11 = H(i + 1, j + 1), h01 = H(i, j + 1);
                if (std::max({h00, h10, h11, h01}) < min.y || std::min({h00, h10, h11, h01}) > max.y) {
                    continue;
                }
                float x0 = i * kCell, z0 = j * kCell, x1 = x0 + kCell, z1 = z0 + kCell;
                glm::vec3 a(x0, h00, z0), b(x1, h10, z0), c(x1, h11, z1), d(x0, h01, z1);
                // Both triangles share the diagonal a-c, so the cell has no gap, and both are
                // wound so that cross(tri[1] - tri[0], tri[2] - tri[0]) points up.
                glm::vec3 first[3] = {a, c, b};
                glm::vec3 second[3] = {a, d, c};
                cb(first);
                cb(second);
            }
        }
    }
    void Bounds(glm::vec3& min, glm::vec3& max) const override {
        min = glm::vec3(0.0f, -1.0f, 0.0f);
        max = glm::vec3(kSize, 1.0f, kSize);
    }

private:
    float H(int i, int j) const { return _heights[i * (kCells + 1) + j]; }
    std::vector<float> _heights;
};

void BM_DiggingSceneStep(benchmark::State& state) {
    // Declared first so that it is destroyed last: the collider keeps a pointer to it.
    HillyGround ground;
    PhysicsWorld world;
    Scene scene;
    world.Attach(scene);
    scene.CreateObject("Ground").AddComponent<TriangleSourceCollider>().SetSource(&ground);

    SceneObject& shovel = scene.CreateObject("Shovel");
    shovel.GetTransform().SetPosition({16.0f, ground.HeightAt(16.0f, 16.0f) + 0.2f, 10.0f});
    shovel.AddComponent<BoxCollider>().Size = {0.4f, 0.1f, 0.8f};
    Rigidbody& shovelBody = shovel.AddComponent<Rigidbody>();

    // A fixed seed gives every run the same sequence of kicks.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<Rigidbody*> bodies;
    for (int n = 0; n < 50; ++n) {
        // Ten columns by five rows; n = 23 lands at x = 11.8, z = 16.
        float x = 4.0f + (n % 10) * 2.6f, z = 6.0f + (n / 10) * 5.0f;
        SceneObject& item = scene.CreateObject("Item");
        item.GetTransform().SetPosition({x, ground.HeightAt(x, z) + 0.6f, z});
        if (n % 2 == 0) {
            item.AddComponent<BoxCollider>().Size = glm::vec3(0.5f);
        } else {
            item.AddComponent<SphereCollider>().Radius = 0.3f;
        }
        bodies.push_back(&item.AddComponent<Rigidbody>());
    }

    int step = 0;
    auto stepOnce = [&] {
        // The shovel is pushed round a circle; every few seconds a handful of items is kicked.
        const float angle = step * kDt * 0.5f;
        // The angle grows by 0.01 per step, so one lap takes about 628 steps.
        const glm::vec3 target(16.0f + 8.0f * std::cos(angle), 0.0f, 16.0f + 8.0f * std::sin(angle));
        glm::vec3 toward = target - shovel.GetTransform().Position();
        toward.y = 0.0f;
        // A spring towards the target with damping. The pull is level because toward.y is zero,
        // but the damping also acts on vertical speed.
        shovelBody.AddForce(toward * 4.0f - shovelBody.Velocity() * 1.5f);
        if (step % 150 == 0) {
            for (int k = 0; k < 10; ++k) {
                // Each kick takes the next ten bodies: step 0 takes 0 to 9, step 150 takes 10 to
                // 19, and step 750 is back at 0.
                bodies[(step / 150 * 10 + k) % bodies.size()]->SetVelocity(
                    {unit(random) * 3.0f, 2.0f, unit(random) * 3.0f});
            }
        }
        world.Step(kDt);
        world.DispatchContacts();
        ++step;
    };
    // Two simulated seconds for the dropped items to land before anything is measured.
    for (int i = 0; i < 100; ++i) {
        stepOnce();
    }

    std::vector<double> micros;
    micros.reserve(state.max_iterations);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        stepOnce();
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        micros.push_back(elapsed * 1e6);
    }
    const PhysicsStats stats = world.Stats();
    bench::ReportPercentiles(state, micros, "median_us", "p99_us");
    state.counters["bodies"] = stats.BodyCount;
    state.counters["awake"] = stats.AwakeBodyCount;
    state.counters["pairs"] = stats.ContactPairCount;
    world.Clear();
}
// The scene changes as it runs, so a fixed count keeps runs comparable: each one times steps 100
// to 5099, with 33 rounds of kicks.
BENCHMARK(BM_DiggingSceneStep)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Benchmarks register themselves at startup, so this main also runs those of other sources linked
// into the program.
BENCHMARK_MAIN();
