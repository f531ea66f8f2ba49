// The engine's frame over a level-sized scene at 540×960 offscreen: 2,000 objects, of which 500 draw a mesh,
// 50 play an animator, 20 emit particles, plus a camera with its brain and a virtual camera, a light and a
// small UI canvas with a joystick; the rest are groups and markers that only sit in the hierarchy.
//
//     bench_scene [--screenshot=path.png] [benchmark flags]
//
// BM_SceneFrame times one rendered frame on the main thread (engine.Frame with the window session's
// render step; the GPU's finish is waited for outside the timed part), BM_SceneFrameHeadless the same frame
// without a window. Both report the walks over the scene's components made per frame
// (Scene::ComponentWalks), which should be none.

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchStats.h"
#include "OffscreenBench.h"
#include "engine/anim/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/platform/WindowedLoop.h"
#include "engine/render/Gl.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "support/EngineModules.h"

namespace {

using namespace engine;

std::string g_screenshot;

constexpr int kObjects = 2000;
constexpr int kMeshes = 500;
constexpr int kAnimators = 50;
constexpr int kParticleSystems = 20;
constexpr int kBlocks = 25;  // roots the level is grouped under

// A bob and a half turn, looping: enough curve work per animator to be representative.
const char* kBobController = R"({"type": "AnimatorController",
  "clips": {"Bob": {"length": 2, "loop": true, "curves": [
     {"property": "localPosition", "keys": [[0, [0, 0, 0]], {"time": 1, "value": [0, 0.5, 0], "ease": "InOutQuad"},
                                            [2, [0, 0, 0]]]},
     {"property": "localRotation", "keys": [[0, [0, 0, 0]], [2, [0, 180, 0]]]}]}},
  "states": [{"name": "Bob", "clip": "Bob"}]})";

struct Level {
    testing_support::ModularEngine engine;
    std::unique_ptr<WindowSession> session;
    Mesh shapes[3] = {Mesh(MakeCube()), Mesh(MakeSphere()), Mesh(MakeCylinder())};
    std::vector<std::unique_ptr<Material>> materials;

    explicit Level(bool windowed, std::string* error) {
        engine.GetAssets().LoadDocuments({{"anim/bob", "content/anim/bob.json", kBobController}});
        if (windowed) {
            WindowOptions options;
            options.Offscreen = true;
            options.Vsync = false;
            session = WindowSession::Open(engine, options, error);
        }
        const unsigned palette[] = {0xFFC83D, 0xFF7A59, 0x6FD3FF, 0xB58CFF, 0x7BE07B};
        for (unsigned hex : palette) {
            auto m = std::make_unique<Material>("toon");
            m->SetColor("Color", Color::FromHex(hex));
            materials.push_back(std::move(m));
        }
        Build();
    }

    void Build() {
        Scene& scene = engine.GetScene();
        SceneObject& cam = scene.CreateObject("Main Camera");
        cam.GetTransform().SetPosition({0.0f, 30.0f, -40.0f});
        cam.GetTransform().LookAt({0.0f, 0.0f, 0.0f});
        Camera& camera = cam.AddComponent<Camera>();
        camera.FieldOfView = 60;
        camera.FarClip = 200;
        cam.AddComponent<camera::CameraBrain>();
        SceneObject& view = scene.CreateObject("Level View");
        view.GetTransform().SetPosition({0.0f, 30.0f, -40.0f});
        auto& virtualCamera = view.AddComponent<camera::VirtualCamera>();
        virtualCamera.Damping = glm::vec3(0.0f);
        SceneObject& sun = scene.CreateObject("Sun");
        sun.GetTransform().SetRotation(glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0)));
        sun.AddComponent<Light>();
        int made = 3 + BuildUi(scene);

        // The level: blocks of objects on a grid, each object either a mesh, an animated mesh, an emitter
        // or a bare marker, spread evenly through the hierarchy.
        auto& controller = engine.GetAssets().Get<anim::AnimatorController>("anim/bob");
        int meshes = 0, animators = 0, emitters = 0;
        int remaining = kObjects - made - kBlocks;
        int perBlock = (remaining + kBlocks - 1) / kBlocks;
        int placed = 0;
        int nextEmitter = 0;
        for (int b = 0; b < kBlocks; ++b) {
            SceneObject& block = scene.CreateObject("Block " + std::to_string(b));
            block.GetTransform().SetPosition(
                {static_cast<float>(b % 5) * 12.0f - 24.0f, 0.0f, static_cast<float>(b / 5) * 12.0f - 24.0f});
            SceneObject* group = &block;
            for (int i = 0; i < perBlock && placed < remaining; ++i, ++placed) {
                // Every eighth object opens a group that the next ones sit under.
                SceneObject* parent = (i % 8 == 0) ? &block : group;
                SceneObject& o = scene.CreateObject("Thing " + std::to_string(i), parent);
                if (i % 8 == 0) {
                    group = &o;
                }
                o.GetTransform().SetLocalPosition({static_cast<float>(i % 6) * 1.8f - 4.5f, 0.0f,
                                                   static_cast<float>((i / 6) % 6) * 1.8f - 4.5f});
                o.GetTransform().SetLocalScale(glm::vec3(0.6f));
                // Spread the kinds over the whole level rather than bunching them at its start.
                int slot = placed * kMeshes / remaining;
                if (slot >= meshes && meshes < kMeshes) {
                    MeshRenderer& r = o.AddComponent<MeshRenderer>();
                    r.SetMesh(&shapes[meshes % 3]);
                    r.SetMaterial(materials[meshes % materials.size()].get());
                    r.BlobShadow = meshes % 4 == 0;
                    if (animators < kAnimators && meshes % (kMeshes / kAnimators) == 0) {
                        auto& a = o.AddComponent<anim::Animator>();
                        a.Controller = AssetRef<anim::AnimatorController>("anim/bob", &controller);
                        ++animators;
                    }
                    ++meshes;
                } else if (emitters < kParticleSystems && placed >= nextEmitter) {
                    nextEmitter += remaining / kParticleSystems;
                    ParticleSystem& p = o.AddComponent<ParticleSystem>();
                    p.Looping = true;
                    p.RateOverTime = 40;
                    p.StartLifetime = {0.6f, 1.0f};
                    p.StartSpeed = {1.0f, 2.5f};
                    p.StartSize = {0.1f, 0.2f};
                    p.Shape = ParticleShape::Cone;
                    p.GravityModifier = 1;
                    p.MaxParticles = 60;
                    ++emitters;
                }
            }
        }
        if (scene.ObjectCount() != static_cast<size_t>(kObjects) || meshes != kMeshes ||
            animators != kAnimators || emitters != kParticleSystems) {
            throw std::logic_error("the level holds " + std::to_string(scene.ObjectCount()) + " objects, " +
                                   std::to_string(meshes) + " meshes, " + std::to_string(animators) +
                                   " animators and " + std::to_string(emitters) + " emitters");
        }
    }

    // A heads-up display: a canvas with a few panels and a joystick; returns the objects made.
    static int BuildUi(Scene& scene) {
        int made = 0;
        auto add = [&](SceneObject* parent, const std::string& name, glm::vec2 at,
                       glm::vec2 size) -> SceneObject& {
            SceneObject& o = scene.CreateObject(name, parent);
            ui::RectTransform& r = o.AddComponent<ui::RectTransform>();
            r.AnchoredPosition = at;
            r.SizeDelta = size;
            ++made;
            return o;
        };
        SceneObject& canvas = add(nullptr, "HUD", {0, 0}, {0, 0});
        canvas.AddComponent<ui::Canvas>();
        for (int i = 0; i < 6; ++i) {
            SceneObject& panel =
                add(&canvas, "Panel " + std::to_string(i), {i * 170.0f - 425, 860}, {160, 90});
            panel.AddComponent<ui::Image>().Color = Color(0, 0, 0, 0.4f);
            ui::Label& label = add(&panel, "Count", {0, 0}, {150, 80}).AddComponent<ui::Label>();
            label.Text = std::to_string(i * 25);
            label.FontSize = 40;
        }
        SceneObject& stick = add(&canvas, "Joystick", {0, -600}, {1080, 700});
        stick.AddComponent<ui::Joystick>();
        return made;
    }
};

// The walks over the scene's components per frame, from the count before and after `frames` frames.
double WalksPerFrame(uint64_t before, uint64_t after, int64_t frames) {
    return frames > 0 ? static_cast<double>(after - before) / static_cast<double>(frames) : 0.0;
}

void BM_SceneFrame(benchmark::State& state) {
    std::string error;
    Level level(true, &error);
    if (!level.session) {
        state.SkipWithError(("no offscreen GL ES context: " + error).c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) {  // uploads, particles filling up, the camera settling
        level.engine.Frame(1.0 / 60.0);
    }
    glFinish();
    Scene& scene = level.engine.GetScene();
    uint64_t walks = scene.ComponentWalks();
    std::vector<double> times;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        level.engine.Frame(1.0 / 60.0);
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        times.push_back(ms);
        glFinish();
    }
    state.counters["walks_per_frame"] = WalksPerFrame(walks, scene.ComponentWalks(), state.iterations());
    bench::ReportPercentiles(state, times, "median_ms", "p99_ms");
    const FrameStats& stats = level.session->GetRenderer().Stats();
    state.counters["render_cpu_ms"] = stats.CpuMilliseconds;
    state.counters["draw_calls"] = stats.DrawCalls;
    state.counters["objects"] = stats.Objects;
    state.counters["particles"] = stats.Particles;
    if (!g_screenshot.empty()) {
        level.session->GetRenderer().SaveScreenshot(g_screenshot);
    }
}
BENCHMARK(BM_SceneFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_SceneFrameHeadless(benchmark::State& state) {
    Level level(false, nullptr);
    for (int i = 0; i < 30; ++i) {
        level.engine.Frame(1.0 / 60.0);
    }
    Scene& scene = level.engine.GetScene();
    uint64_t walks = scene.ComponentWalks();
    std::vector<double> times;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        level.engine.Frame(1.0 / 60.0);
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["walks_per_frame"] = WalksPerFrame(walks, scene.ComponentWalks(), state.iterations());
    bench::ReportPercentiles(state, times, "median_us", "p99_us");
}
BENCHMARK(BM_SceneFrameHeadless)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunOffscreenBenchmarks(argc, argv, g_screenshot);
}
