// Layout and draw-list building of a busy canvas and of world canvases (with the heap allocations counted per
// frame), the start-up sprite painting and a sprite library's packing (of what an engine with the game holds:
// the engine's sprites and the game's).

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/SpriteArt.h"
#include "engine/ui/Ui.h"
#include "game/ui/art/GameSprites.h"

namespace engine::ui {
namespace {

// 200 elements: 40 panels, each holding a button, an icon, a label and a filled bar.
struct BusyCanvas {
    Scene scene;
    Input input;
    // Built from the scene and the input, so both must be declared before it; members are
    // destroyed in reverse order, which also makes this go before them.
    UiSystem ui{scene, &input};
    UiDrawList list;

    BusyCanvas() {
        scene.SetService<Input>(&input);
        SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>();
        for (int i = 0; i < 40; ++i) {
            // Four columns and ten rows around the centre: panel 0 sits at (-390, -810) and panel
            // 39 at (390, 810). The 260 by 180 pitch leaves a gap of 10 around each 250 by 170
            // panel.
            SceneObject& panel = Add(canvas, "Panel" + std::to_string(i),
                                     {(i % 4) * 260.0f - 390, (i / 4) * 180.0f - 810}, {250, 170});
            Image& p = panel.AddComponent<Image>();
            p.Sprite = "sprites/ui/panel";
            p.Type = ImageType::Sliced;
            SceneObject& button = Add(panel, "Button", {0, -40}, {200, 60});
            Image& b = button.AddComponent<Image>();
            b.Sprite = "sprites/ui/button_green";
            b.Type = ImageType::Sliced;
            button.AddComponent<Button>();
            Add(panel, "Icon", {-80, 40}, {64, 64}).AddComponent<Image>().Sprite = "sprites/icons/coin";
            Label& l = Add(panel, "Label", {30, 40}, {150, 50}).AddComponent<Label>();
            // Numbers run from 0 to 4875, so the text length varies between panels while each
            // label carries both a colour tag and a sprite tag.
            l.Text = "<color=#FFD000>" + std::to_string(i * 125) + "</color> <sprite=0>";
            l.FontSize = 36;
            Image& bar = Add(panel, "Bar", {0, 0}, {200, 20}).AddComponent<Image>();
            bar.Type = ImageType::Filled;
            // The float divisor keeps the fraction: amounts go 0, 0.1 up to 0.9 and repeat every
            // ten panels.
            bar.FillAmount = (i % 10) / 10.0f;
        }
    }
    SceneObject& Add(SceneObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
        SceneObject& o = scene.CreateObject(name, &parent);
        RectTransform& r = o.AddComponent<RectTransform>();
        r.AnchoredPosition = at;
        r.SizeDelta = size;
        return o;
    }
};

void BM_LayoutBusyCanvas(benchmark::State& state) {
    BusyCanvas c;
    for (auto _ : state) {
        // Nothing in the scene is changed between iterations, so this times repeated layout of an
        // unchanged tree.
        c.ui.UpdateLayout();
    }
}
BENCHMARK(BM_LayoutBusyCanvas)->Unit(benchmark::kMicrosecond);

void BM_DrawListBusyCanvas(benchmark::State& state) {
    BusyCanvas c;
    c.ui.BuildDrawList(c.list);
    const long long before = g_allocations.load();
    for (auto _ : state) {
        c.ui.BuildDrawList(c.list);
        benchmark::DoNotOptimize(c.list.Vertices.data());
    }
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["runs"] = static_cast<double>(c.list.Runs.size());
    state.counters["triangles"] = static_cast<double>(c.list.Indices.size() / 3);
}
BENCHMARK(BM_DrawListBusyCanvas)->Unit(benchmark::kMicrosecond);

void BM_RouteBusyCanvas(benchmark::State& state) {
    BusyCanvas c;
    for (auto _ : state) {
        // The pointer is injected again on each pass, so a sample covers the injection, the frame
        // start and the routing together.
        c.input.InjectPointer({270, 480}, true);
        c.input.BeginFrame();
        c.ui.ProcessInput();
    }
}
BENCHMARK(BM_RouteBusyCanvas)->Unit(benchmark::kMicrosecond);

// 40 world canvases standing over the ground, each a progress bar and a "Size N" label, turned towards a
// camera every frame as the game's facing rule does, and their world draw list built.
void BM_WorldDrawListStatusCanvases(benchmark::State& state) {
    Scene scene;
    Input input;
    UiSystem ui{scene, &input};
    UiDrawList list;
    std::vector<Transform*> canvases;
    for (int i = 0; i < 40; ++i) {
        SceneObject& canvas = scene.CreateObject("Status" + std::to_string(i));
        canvas.AddComponent<Canvas>().RenderMode = CanvasRenderMode::WorldSpace;
        canvas.AddComponent<RectTransform>().SizeDelta = {200, 60};
        canvas.GetTransform().SetPosition({(i % 8) * 2.0f - 7, 1.5f, (i / 8) * 2.0f + 3});
        canvas.GetTransform().SetLocalScale(glm::vec3(0.01f));
        canvases.push_back(&canvas.GetTransform());
        SceneObject& bar = scene.CreateObject("Bar", &canvas);
        RectTransform& r = bar.AddComponent<RectTransform>();
        r.AnchorMin = {0, 0};
        r.AnchorMax = {1, 0};
        r.Pivot = {0.5f, 0};
        r.AnchoredPosition = {0, 6};
        r.SizeDelta = {-12, 16};
        Image& fill = bar.AddComponent<Image>();
        fill.Type = ImageType::Filled;
        fill.FillAmount = (i % 10) / 10.0f;
        SceneObject& text = scene.CreateObject("Size", &canvas);
        RectTransform& t = text.AddComponent<RectTransform>();
        t.AnchoredPosition = {0, 10};
        t.SizeDelta = {180, 30};
        Label& label = text.AddComponent<Label>();
        label.Text = "Size " + std::to_string(i % 5 + 1);
        label.FontSize = 24;
    }
    glm::vec3 camera(0, 6, -6);
    ui.BuildWorldDrawList(camera, list);
    float angle = 0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        angle += 0.01f;
        for (Transform* t : canvases) {
            t->SetRotation(glm::angleAxis(angle, glm::vec3(0, 1, 0)));
        }
        ui.BuildWorldDrawList(camera, list);
        benchmark::DoNotOptimize(list.Vertices.data());
    }
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["runs"] = static_cast<double>(list.Runs.size());
    state.counters["triangles"] = static_cast<double>(list.Indices.size() / 3);
}
BENCHMARK(BM_WorldDrawListStatusCanvases)->Unit(benchmark::kMicrosecond);

// Painting every sprite of an engine with the game, as the first engine of a process does: fresh sheets each
// run, since a sheet paints only once.
void BM_GenerateSprites(benchmark::State& state) {
    size_t sprites = 0;
    for (auto _ : state) {
        SpriteSheet engineSheet, gameSheet;
        RegisterEngineSprites(engineSheet);
        game::RegisterGameSprites(gameSheet);
        sprites = engineSheet.Pictures().size() + gameSheet.Pictures().size();
        benchmark::DoNotOptimize(gameSheet.Pictures().data());
    }
    state.counters["sprites"] = static_cast<double>(sprites);
}
BENCHMARK(BM_GenerateSprites)->Unit(benchmark::kMillisecond);

// A library after the first, with the game's sheet as the game's module adds it: the pictures are painted
// once per process, then only packed.
void BM_MakeSpriteLibrary(benchmark::State& state) {
    const SpriteSheet& gameSheet = game::GameSprites();
    SpriteLibrary{}.AddSheet(gameSheet);
    for (auto _ : state) {
        SpriteLibrary library;
        library.AddSheet(gameSheet);
        benchmark::DoNotOptimize(&library);
    }
}
BENCHMARK(BM_MakeSpriteLibrary)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine::ui

// Expands to main(), so it has to stand outside the namespaces.
BENCHMARK_MAIN();
