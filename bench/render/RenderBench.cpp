// Frame time at 540×960 offscreen of
// - a representative dig site: a carved ground of about 30k triangles with the terrain shader, 40 toon items
//   with blob shadows, one outlined item buried under the ground;
// - a 32 × 32 m voxel terrain drawn by its TerrainRenderer, still and while the shovel carves it each frame;
// - a level-sized shaped ground with its own colours under the level's cameras;
// - 500 live particles (simulated and drawn), and their simulation alone;
// - the dig site under the scanner's reveal: its camera effect off (idle, no pass) and sweeping.
//
//     bench_render [--screenshot=path.png] [benchmark flags]
//
// With --screenshot the dig site is written to the path and the others next to it (path_terrain.png, ...).

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchStats.h"
#include "OffscreenBench.h"
#include "ShapedLevel.h"
#include "engine/platform/Window.h"
#include "engine/render/Gl.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/terrain/Terrain.h"
#include "game/digging/CameraEffect.h"
#include "game/digging/ScanRevealShader.h"
#include "support/EngineModules.h"

namespace {

using namespace engine;

std::string g_screenshot;

float GroundHeight(float x, float z) {
    float h = 0.15f * std::sin(x * 0.7f) * std::cos(z * 0.6f) + 0.08f * std::sin(x * 1.9f + z * 1.3f);
    // The hole the shovel has dug so far.
    float d = std::sqrt((x - 0.5f) * (x - 0.5f) + (z - 1.0f) * (z - 1.0f));
    h -= 3.2f * std::exp(-d * d / 2.2f);
    return h;
}

// A heightfield of n × n cells with ground-layer weights: grass on flat tops, soil on slopes, dark soil and
// clay deeper down.
MeshData MakeGround(int n, float size) {
    MeshData m;
    float step = size / static_cast<float>(n);
    for (int k = 0; k <= n; ++k) {
        for (int i = 0; i <= n; ++i) {
            float x = -size / 2 + step * static_cast<float>(i), z = -size / 2 + step * static_cast<float>(k);
            float y = GroundHeight(x, z);
            m.Positions.push_back({x, y, z});
            float dx = GroundHeight(x + 0.01f, z) - GroundHeight(x - 0.01f, z);
            float dz = GroundHeight(x, z + 0.01f) - GroundHeight(x, z - 0.01f);
            glm::vec3 normal = glm::normalize(glm::vec3(-dx / 0.02f, 1.0f, -dz / 0.02f));
            m.Normals.push_back(normal);
            float grass =
                std::clamp((normal.y - 0.93f) * 20.0f, 0.0f, 1.0f) * std::clamp(y * 4.0f + 1.0f, 0.0f, 1.0f);
            float deep = std::clamp(-y - 0.6f, 0.0f, 1.0f);
            float clay = std::clamp(-y - 1.8f, 0.0f, 1.0f);
            glm::vec4 w(1.0f - grass, deep, clay, grass);
            w.x = std::max(w.x - deep, 0.0f);
            w.y = std::max(w.y - clay, 0.0f);
            m.Weights.push_back(w);
        }
    }
    uint32_t stride = static_cast<uint32_t>(n + 1);
    for (int k = 0; k < n; ++k) {
        for (int i = 0; i < n; ++i) {
            uint32_t a = k * stride + i, b = a + 1, c = a + stride + 1, d = a + stride;
            // Faces up: cross(b - a, c - a) points to +y with z growing along k.
            m.Indices.insert(m.Indices.end(), {a, d, c, a, c, b});
        }
    }
    return m;
}

struct DigSite {
    Scene scene;
    Mesh ground{MakeGround(122, 16.0f), MeshUsage::Dynamic};
    Mesh shapes[5] = {Mesh(MakeSphere()), Mesh(MakeCube()), Mesh(MakeCylinder()), Mesh(MakeCapsule()),
                      Mesh(MakeCone())};
    Material terrain{"terrain"};
    std::vector<std::unique_ptr<Material>> materials;

    DigSite() {
        terrain.Cull = CullMode::Off;
        SceneObject& cam = scene.CreateObject("Main Camera");
        cam.GetTransform().SetPosition({0.0f, 10.0f, -6.5f});
        cam.GetTransform().LookAt({0.0f, -0.5f, 1.5f});
        Camera& camera = cam.AddComponent<Camera>();
        camera.FieldOfView = 55;
        camera.ClearColor = Color::FromHex(0xBDE6F5);

        SceneObject& groundObject = scene.CreateObject("Ground");
        MeshRenderer& g = groundObject.AddComponent<MeshRenderer>();
        g.SetMesh(&ground);
        g.SetMaterial(&terrain);

        const unsigned palette[] = {0xFFC83D, 0xFF7A59, 0x6FD3FF, 0xB58CFF,
                                    0x7BE07B, 0xFFFFFF, 0xF5E6C8, 0xFF9FD0};
        for (unsigned hex : palette) {
            auto m = std::make_unique<Material>("toon");
            m->SetColor("Color", Color::FromHex(hex));
            materials.push_back(std::move(m));
        }
        // 40 items on a loose spiral around the hole; some half buried.
        for (int i = 0; i < 40; ++i) {
            float angle = static_cast<float>(i) * 2.4f;
            float radius = 1.2f + 0.16f * static_cast<float>(i);
            float x = 0.5f + radius * std::cos(angle), z = 1.0f + radius * std::sin(angle);
            SceneObject& item = scene.CreateObject("Item " + std::to_string(i));
            float scale = 0.35f + 0.05f * static_cast<float>(i % 4);
            float lift = (i % 3 == 0) ? -0.1f : scale * 0.5f;
            item.GetTransform().SetPosition({x, GroundHeight(x, z) + lift, z});
            item.GetTransform().SetLocalScale(glm::vec3(scale));
            item.GetTransform().SetRotation(glm::angleAxis(angle, glm::normalize(glm::vec3(0.3f, 1, 0.2f))));
            MeshRenderer& r = item.AddComponent<MeshRenderer>();
            r.SetMesh(&shapes[i % 5]);
            r.SetMaterial(materials[i % materials.size()].get());
            r.BlobShadow = true;
        }
        // The scanner shows a chest buried under the ground.
        SceneObject& chest = scene.CreateObject("Buried Chest");
        chest.GetTransform().SetPosition({-2.2f, -1.0f, -0.5f});
        chest.GetTransform().SetLocalScale({0.9f, 0.6f, 0.6f});
        MeshRenderer& c = chest.AddComponent<MeshRenderer>();
        c.SetMesh(&shapes[1]);
        c.SetMaterial(materials[0].get());
        Outline& o = chest.AddComponent<Outline>();
        o.OutlineColor = Color::FromHex(0xFFF27A);
        o.Width = 4;
        o.ShowThroughGeometry = true;
        o.FillOpacity = 0.25f;
    }
};

struct Context {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::string error;
};

Context& Gl() {
    static Context c = [] {
        Context ctx;
        WindowOptions options;
        options.Offscreen = true;
        options.Vsync = false;
        ctx.window = Window::Open(options, &ctx.error);
        if (ctx.window) {
            ctx.renderer = Renderer::Create(&ctx.error);
            if (ctx.renderer) {
                ctx.renderer->SetOutputSize(ctx.window->DrawableSize());
            }
        }
        return ctx;
    }();
    return c;
}

// The screenshot path with a suffix before its extension.
std::string ShotPath(const std::string& suffix) {
    std::string path = g_screenshot;
    size_t dot = path.rfind('.');
    return dot == std::string::npos ? path + "_" + suffix
                                    : path.substr(0, dot) + "_" + suffix + path.substr(dot);
}

// Times renderer frames (finished on the GPU) and reports the median and 99th percentile.
template <class Before>
void TimeFrames(benchmark::State& state, Scene& scene, Before before) {
    Context& gl = Gl();
    bench::TimeFinishedFrames(state, gl.renderer->Stats(), [&] {
        before();
        gl.renderer->Render(scene);
    });
}

void BM_DigSiteFrame(benchmark::State& state) {
    Context& gl = Gl();
    if (!gl.renderer) {
        state.SkipWithError(("no offscreen GL ES context: " + gl.error).c_str());
        return;
    }
    DigSite site;
    gl.renderer->Render(site.scene);  // first frame uploads meshes and textures
    glFinish();
    TimeFrames(state, site.scene, [] {});
    const FrameStats& s = gl.renderer->Stats();
    state.counters["blob_shadows"] = s.BlobShadows;
    state.counters["objects"] = s.Objects;
    if (!g_screenshot.empty()) {
        gl.renderer->SaveScreenshot(g_screenshot);
    }
}
BENCHMARK(BM_DigSiteFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The dig site with the scanner's reveal on its camera: /0 with the effect switched off (as while the sensor
// is idle: the camera carries no pass), /1 with the ring sweeping halfway out.
void BM_DigSiteScanReveal(benchmark::State& state) {
    Context& gl = Gl();
    if (!gl.renderer) {
        state.SkipWithError(("no offscreen GL ES context: " + gl.error).c_str());
        return;
    }
    game::RegisterScanRevealShader();
    DigSite site;
    Material reveal{"scan_reveal"};
    reveal.SetFloat("_Radius", 6.0f);
    reveal.SetFloat("_OverlayEmission", 5.0f);
    reveal.SetVector("_RevealOrigin", glm::vec4(0.5f, -0.5f, 1.0f, 0.0f));
    reveal.SetColor("RingColor", Color::FromHex(0x18C8FF));
    reveal.SetColor("GlowColor", Color(0.25f, 0.78f, 1.0f, 0.25f));
    auto& effect = site.scene.Find("Main Camera")->AddComponent<game::CameraEffect>();
    effect.material = &reveal;
    effect.SetEnabled(state.range(0) != 0);
    gl.renderer->Render(site.scene);
    glFinish();
    TimeFrames(state, site.scene, [] {});
    state.counters["image_effects"] = gl.renderer->Stats().ImageEffects;
    if (!g_screenshot.empty() && state.range(0) != 0) {
        gl.renderer->SaveScreenshot(ShotPath("scan"));
    }
}
BENCHMARK(BM_DigSiteScanReveal)
    ->ArgName("sweeping")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// A 32 × 32 m patch of rolling voxel ground 8 m deep (0.25 m voxels, chunks of 16) with a few holes dug,
// seen by the level camera.
struct TerrainSite {
    testing_support::ModularEngine engine;
    terrain::TerrainKitRuntime* kit = nullptr;
    terrain::Terrain* ground = nullptr;
    TerrainRenderer* drawer = nullptr;

    TerrainSite() {
        Scene& scene = engine.GetScene();
        kit = &scene.CreateObject("TerrainKit").AddComponent<terrain::TerrainKitRuntime>();
        SceneObject& object = scene.CreateObject("Ground");
        object.GetTransform().SetPosition({-16.0f, -6.0f, -8.0f});
        ground = &object.AddComponent<terrain::Terrain>();
        ground->ExtentX = ground->ExtentZ = 32;
        ground->Depth = 8;
        ground->SurfaceHeight = 6;
        ground->NoiseAmplitude = 0.6f;
        drawer = &object.AddComponent<TerrainRenderer>();
        kit->SetupTerrain(*ground);
        for (int i = 0; i < 6; ++i) {
            terrain::Modification dig;
            dig.Point = {-3.0f + 1.3f * static_cast<float>(i), 0.0f, 1.0f + 0.7f * static_cast<float>(i % 3)};
            dig.Size = 1.1f;
            kit->ModifyImmediate(ground, dig);
        }
        SceneObject& cam = scene.CreateObject("Main Camera");
        cam.GetTransform().SetPosition({0.0f, 4.5f, -7.5f});
        cam.GetTransform().LookAt({0.0f, -0.5f, 3.0f});
        Camera& camera = cam.AddComponent<Camera>();
        camera.FieldOfView = 50;
        camera.ClearColor = Color::FromHex(0xBDE6F5);
        engine.Frame(1.0 / 60.0);  // the renderer's copy of every chunk
    }
};

void BM_TerrainFrame(benchmark::State& state) {
    Context& gl = Gl();
    if (!gl.renderer) {
        state.SkipWithError(("no offscreen GL ES context: " + gl.error).c_str());
        return;
    }
    TerrainSite site;
    bool carving = state.range(0) != 0;
    gl.renderer->Render(site.engine.GetScene());
    glFinish();
    int stroke = 0;
    uint64_t uploadsBefore = site.drawer->UploadCount();
    TimeFrames(state, site.engine.GetScene(), [&] {
        if (carving) {
            // The shovel working along a line, one stroke a frame, then the engine's frame copies the chunks.
            terrain::Modification dig;
            float t = static_cast<float>(stroke++ % 200) * 0.05f;
            dig.Point = {-5.0f + t, 0.2f, 4.0f};
            dig.Size = 0.5f;
            site.kit->ModifyImmediate(site.ground, dig);
            site.engine.Frame(1.0 / 60.0);
        }
    });
    state.counters["chunks_drawn"] = gl.renderer->Stats().TerrainChunks;
    state.counters["chunks_culled"] = gl.renderer->Stats().TerrainCulled;
    state.counters["chunk_uploads_per_frame"] =
        static_cast<double>(site.drawer->UploadCount() - uploadsBefore) / std::max<double>(stroke, 1);
    if (!g_screenshot.empty()) {
        gl.renderer->SaveScreenshot(ShotPath(carving ? "terrain_carving" : "terrain"));
    }
}
BENCHMARK(BM_TerrainFrame)
    ->ArgName("carving")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// A level-sized shaped ground (ShapedLevel.h) with its own colours and a pre-dug trench painted with layer 1,
// seen by the shovel's camera (arg 0: 6.5 up, 4.5 back, pitched 55 degrees) or the wider level camera
// (arg 1: 9 up, 7 back, pitched 52 degrees), both looking at the origin.
struct ShapedLevelSite {
    testing_support::ModularEngine engine;
    terrain::TerrainKitRuntime* kit = nullptr;
    terrain::Terrain* ground = nullptr;

    explicit ShapedLevelSite(bool wide) {
        Scene& scene = engine.GetScene();
        kit = &scene.CreateObject("TerrainKit").AddComponent<terrain::TerrainKitRuntime>();
        SceneObject& object = scene.CreateObject("Ground");
        object.GetTransform().SetPosition(bench::kLevelOrigin);
        ground = &object.AddComponent<terrain::Terrain>();
        bench::AuthorShapedLevel(*ground);
        object.AddComponent<TerrainRenderer>();
        kit->SetupTerrain(*ground);
        // The trench the level set-up digs and paints, from the ground's height along its line.
        for (float x = -1.6f; x <= 1.6f; x += 0.4f) {
            const auto hit = ground->Voxels()->Raycast({x, 8.0f, -2.2f}, {0, -1, 0}, 16.0f);
            terrain::Modification mod;
            mod.Point = hit ? hit->Point : glm::vec3(x, 0.0f, -2.2f);
            mod.Brush = terrain::BrushShape::RoundedCube;
            mod.Size = 0.45f;
            kit->ModifyImmediate(ground, mod);
            mod.Action = terrain::ActionType::Paint;
            mod.TextureIndex = 1;
            mod.Size = 0.6f;
            kit->ModifyImmediate(ground, mod);
        }
        SceneObject& cam = scene.CreateObject("Main Camera");
        cam.GetTransform().SetPosition(wide ? glm::vec3(0.0f, 9.0f, -7.0f) : glm::vec3(0.0f, 6.5f, -4.5f));
        cam.GetTransform().SetRotation(
            glm::angleAxis(glm::radians(wide ? 52.1f : 55.3f), glm::vec3(1, 0, 0)));
        Camera& camera = cam.AddComponent<Camera>();
        camera.FieldOfView = 50;
        camera.ClearColor = Color::FromHex(0x8ED6F7);
        engine.Frame(1.0 / 60.0);  // the renderer's copy of every chunk and of the ground's colours
    }
};

void BM_ShapedLevelFrame(benchmark::State& state) {
    Context& gl = Gl();
    if (!gl.renderer) {
        state.SkipWithError(("no offscreen GL ES context: " + gl.error).c_str());
        return;
    }
    const bool wide = state.range(0) != 0;
    ShapedLevelSite site(wide);
    gl.renderer->Render(site.engine.GetScene());
    glFinish();
    TimeFrames(state, site.engine.GetScene(), [] {});
    state.counters["chunks_drawn"] = gl.renderer->Stats().TerrainChunks;
    if (!g_screenshot.empty()) {
        gl.renderer->SaveScreenshot(ShotPath(wide ? "shaped_level_wide" : "shaped_level"));
    }
}
BENCHMARK(BM_ShapedLevelFrame)
    ->ArgName("wide")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// A looping fountain that keeps about 500 particles alive, over the dig site's ground.
struct ParticleSite {
    DigSite site;
    ParticleSystem* fountain = nullptr;

    ParticleSite() {
        SceneObject& o = site.scene.CreateObject("Fountain");
        o.GetTransform().SetPosition({0.5f, -1.0f, 1.0f});
        fountain = &o.AddComponent<ParticleSystem>();
        fountain->Looping = true;
        fountain->RateOverTime = 500;
        fountain->StartLifetime = {0.8f, 1.2f};
        fountain->StartSpeed = {3.0f, 5.0f};
        fountain->StartSize = {0.1f, 0.25f};
        fountain->StartColor = {Color::FromHex(0x8A5A35), Color::FromHex(0xC09060)};
        fountain->Shape = ParticleShape::Cone;
        fountain->Angle = 30;
        fountain->GravityModifier = 1;
        fountain->ColorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
        fountain->MaxParticles = 500;
        // Warm up to the steady count.
        for (int i = 0; i < 90; ++i) {
            fountain->Simulate(1.0f / 60.0f);
        }
    }
};

void BM_Particles500Frame(benchmark::State& state) {
    Context& gl = Gl();
    if (!gl.renderer) {
        state.SkipWithError(("no offscreen GL ES context: " + gl.error).c_str());
        return;
    }
    ParticleSite p;
    gl.renderer->Render(p.site.scene);
    glFinish();
    TimeFrames(state, p.site.scene, [&] { p.fountain->Simulate(1.0f / 60.0f); });
    state.counters["particles"] = gl.renderer->Stats().Particles;
    if (!g_screenshot.empty()) {
        gl.renderer->SaveScreenshot(ShotPath("particles"));
    }
}
BENCHMARK(BM_Particles500Frame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_Particles500Simulate(benchmark::State& state) {
    Scene scene;
    ParticleSystem& p = scene.CreateObject("Fountain").AddComponent<ParticleSystem>();
    p.Looping = true;
    p.RateOverTime = 500;
    p.StartLifetime = {0.8f, 1.2f};
    p.StartSpeed = {3.0f, 5.0f};
    p.GravityModifier = 1;
    p.MaxParticles = 500;
    for (int i = 0; i < 90; ++i) {
        p.Simulate(1.0f / 60.0f);
    }
    for (auto _ : state) {
        p.Simulate(1.0f / 60.0f);
        benchmark::DoNotOptimize(p.ParticleCount());
    }
    state.counters["particles"] = p.ParticleCount();
}
BENCHMARK(BM_Particles500Simulate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunOffscreenBenchmarks(argc, argv, g_screenshot);
}
