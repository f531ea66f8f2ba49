// Frame time of a representative dig site at 540×960 offscreen: a carved ground of about 30k triangles with
// the terrain shader, 40 toon items with blob shadows, one outlined item buried under the ground.
//
//     bench_render [--screenshot=path.png] [benchmark flags]

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/Gl.h"
#include "engine/render/Render.h"
#include "engine/scene/Scene.h"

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

void BM_DigSiteFrame(benchmark::State& state) {
    Context& gl = Gl();
    if (!gl.renderer) {
        state.SkipWithError(("no offscreen GL ES context: " + gl.error).c_str());
        return;
    }
    DigSite site;
    gl.renderer->Render(site.scene);  // first frame uploads meshes and textures
    glFinish();
    std::vector<double> times;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        gl.renderer->Render(site.scene);
        glFinish();  // the whole frame, rasterisation included
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        times.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    std::sort(times.begin(), times.end());
    auto at = [&times](double q) {
        return times[std::min(times.size() - 1, static_cast<size_t>(q * times.size()))];
    };
    const FrameStats& s = gl.renderer->Stats();
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["draw_calls"] = s.DrawCalls;
    state.counters["triangles"] = static_cast<double>(s.Triangles);
    state.counters["cpu_ms"] = s.CpuMilliseconds;
    state.counters["blob_shadows"] = s.BlobShadows;
    state.counters["objects"] = s.Objects;
    if (!g_screenshot.empty()) {
        gl.renderer->SaveScreenshot(g_screenshot);
    }
}
BENCHMARK(BM_DigSiteFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--screenshot=", 13) == 0) {
            g_screenshot = argv[i] + 13;
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
