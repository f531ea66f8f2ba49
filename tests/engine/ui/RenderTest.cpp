/*
 * Renders UI into an offscreen image and checks the colour of chosen pixels. The first fixture
 * draws a screen canvas as an overlay, the second draws a world-space canvas in a pass among the
 * scene's objects, and the third leaves the drawing to the UI module of a complete engine. Each
 * builds on the base fixture's renderer, which may skip the test, so each SetUp stops early in
 * that case. In TearDown the scene or engine goes before the base fixture takes down its own
 * parts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "support/EngineModules.h"

namespace engine::ui {
namespace {

// A 96 × 160 offscreen window with a canvas of the same reference size, so canvas units are pixels.
class UiRenderTest : public engine::testing::OffscreenRenderTest {
protected:
    // A skip in the base SetUp returns from that function alone, so it has to be asked for here
    // before the renderer is used. The window size given to the input matches the image, which
    // keeps layout and pixels in step.
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        input.SetWindowSize({kWidth, kHeight});
        scene.SetService<Input>(&input);
        ui = std::make_unique<UiSystem>(scene, &input);
        SceneObject& cam = scene.CreateObject("Camera");
        cam.AddComponent<Camera>().ClearColor = Color(0, 0, 0, 1);
        canvas = &scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>().ReferenceResolution = {kWidth, kHeight};
        canvas->AddComponent<RectTransform>();
        // The draw list is built while the renderer draws, so it reflects the scene as it is when
        // the test asks for a frame. The run count is kept for the test to read afterwards.
        renderer->AddOverlay("ui", 100, [this](OverlayContext& o) {
            ui->BuildDrawList(list);
            runs = ui->Submit(list, o.Batch);
        });
    }
    // The elements are destroyed while the UiSystem still exists, then the system itself. This
    // also runs after a skipped SetUp, when ui is still null and reset does nothing.
    void TearDown() override {
        scene.Clear();
        ui.reset();
        OffscreenRenderTest::TearDown();
    }
    // An element by its screen rect (x, y from the top-left, in pixels).
    SceneObject& Element(const char* name, float x, float y, float w, float h) {
        SceneObject& o = scene.CreateObject(name, canvas);
        RectTransform& r = o.AddComponent<RectTransform>();
        // Anchors and pivot both sit at the top-left corner. Canvas y points up, so y is negated:
        // Element at (48, 40) with size 48 × 40 gets the position (48, -40) and covers pixels
        // 48..96 across and 40..80 down.
        r.AnchorMin = r.AnchorMax = {0, 1};
        r.Pivot = {0, 1};
        r.AnchoredPosition = {x, -y};
        r.SizeDelta = {w, h};
        return o;
    }
    Input input;
    std::unique_ptr<UiSystem> ui;
    SceneObject* canvas = nullptr;
    UiDrawList list;
    int runs = 0;
};

TEST_F(UiRenderTest, PanelFilledImageAndLabelShowWhereLaidOut) {
    Image& red = Element("Red", 0, 0, 48, 40).AddComponent<Image>();
    red.Color = Color(1, 0, 0, 1);
    Image& fill = Element("Fill", 48, 40, 48, 40).AddComponent<Image>();
    fill.Color = Color(0, 0, 1, 1);
    fill.Type = ImageType::Filled;
    // Half of the 48 pixels are filled from the left, so blue reaches from x 48 to 72. The checks
    // below look at x 54 on the filled side and x 88 on the empty one.
    fill.SetFillAmount(0.5f);
    Image& panel = Element("Panel", 0, 110, 96, 50).AddComponent<Image>();
    panel.Sprite = "sprites/ui/panel";
    panel.Type = ImageType::Sliced;
    Label& label = Element("Label", 0, 80, 96, 30).AddComponent<Label>();
    label.Text = "HI HI";
    label.FontSize = 26;
    label.Color = Color(1, 1, 0, 1);

    engine::Image frame = Frame();
    auto at = [&](int x, int y) { return glm::ivec4(frame.At(x, y)); };
    EXPECT_GT(at(20, 20).x, 240);
    EXPECT_LT(at(20, 20).z, 16) << "plain red rectangle";
    EXPECT_GT(at(54, 60).z, 240) << "the filled half";
    EXPECT_LT(at(88, 60).z, 16) << "the empty half";
    glm::ivec4 middle = at(48, 135);
    EXPECT_GT(middle.x, 200);
    EXPECT_GT(middle.y, 200) << "the panel's light middle";
    // This pixel is below the red image, which ends at y 40, and left of the filled one, which
    // starts at x 48.
    EXPECT_LT(at(20, 60).x + at(20, 60).y + at(20, 60).z, 30) << "nothing drawn there";
    // The exact shape of the glyphs is left open: yellow pixels are counted inside the label's
    // rows, 80 to 109, and must be absent elsewhere. Two rows of slack on each side allow for soft
    // edges.
    int yellow = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            glm::ivec4 p = at(x, y);
            bool isYellow = p.x > 120 && p.y > 120 && p.z < 60;
            yellow += isYellow && y >= 80 && y < 110;
            outside += isYellow && (y < 78 || y > 112);
        }
    }
    EXPECT_GT(yellow, 20) << "the label's glyphs";
    EXPECT_EQ(outside, 0);
    // The overlay callback set runs during Frame. The bound fails if the elements stop being
    // batched by texture.
    EXPECT_LE(runs, 3) << "sprites, glyphs, and at most one more switch";
}

// A would fill the upper half in green but is inactive, so that half must stay black. B fills the
// lower half at full alpha, and the group above it brings that down to 0.5 × 255, about 128.
TEST_F(UiRenderTest, HiddenAndFadedGraphicsDrawNothing) {
    Image& a = Element("A", 0, 0, 96, 80).AddComponent<Image>();
    a.Color = Color(0, 1, 0, 1);
    CanvasGroup& group = Element("Group", 0, 80, 96, 80).AddComponent<CanvasGroup>();
    Image& b = scene.CreateObject("B", &group.GetObject()).AddComponent<Image>();
    // Anchored to the group's corners with a size of zero, B takes exactly the group's rect.
    b.GetObject().AddComponent<RectTransform>().SetAnchors({0, 0}, {1, 1});
    b.GetObject().GetComponent<RectTransform>()->SizeDelta = {0, 0};
    b.Color = Color(0, 1, 0, 1);
    a.GetObject().SetActive(false);
    group.Alpha = 0.5f;
    engine::Image frame = Frame();
    EXPECT_LT(frame.At(40, 40).y, 8);
    EXPECT_NEAR(frame.At(40, 120).y, 128, 12) << "the group's alpha halves the child";
}

// A mask clips its children to its rect with the scissor; what follows it draws unclipped again.
TEST_F(UiRenderTest, AMaskShowsOnlyThePartOfItsChildrenInsideIt) {
    SceneObject& mask = Element("Mask", 24, 40, 48, 40);
    mask.AddComponent<RectMask>();
    Image& inside = scene.CreateObject("Big", &mask).AddComponent<Image>();
    RectTransform& big = inside.GetObject().AddComponent<RectTransform>();
    // Centred on the mask's middle at (48, 60), the image spans x 0..96 and y -20..140. The points
    // tested outside the mask are therefore inside the image, and black there can come from
    // clipping alone.
    big.SizeDelta = {96, 160};
    inside.Color = Color(1, 0, 0, 1);
    // Starts at y 140, where the big image ends, so its blue cannot be confused with the red.
    // Created after the mask, it is drawn after it.
    Image& after = Element("After", 0, 140, 96, 20).AddComponent<Image>();
    after.Color = Color(0, 0, 1, 1);
    engine::Image frame = Frame();
    auto at = [&](int x, int y) { return glm::ivec4(frame.At(x, y)); };
    EXPECT_GT(at(48, 60).x, 240) << "inside the mask";
    for (glm::ivec2 p : {glm::ivec2(10, 60), glm::ivec2(85, 60), glm::ivec2(48, 30), glm::ivec2(48, 90)}) {
        EXPECT_LT(at(p.x, p.y).x, 8) << "outside the mask at " << p.x << ", " << p.y;
    }
    EXPECT_GT(at(48, 150).z, 240) << "the image after the mask is not clipped";
}

// A world canvas 3 m in front of the camera, its right part behind a cube 1 m nearer: a progress bar (a
// half-transparent white back, half filled in red) and a yellow "Size 2" above it. 200 × 100 canvas units at
// 0.008 m each, so 1.6 m × 0.8 m; the cube hides canvas x from about +30 units.
class WorldCanvasRenderTest : public engine::testing::OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        input.SetWindowSize({kWidth, kHeight});
        scene.SetService<Input>(&input);
        ui = std::make_unique<UiSystem>(scene, &input);
        // The canvas is drawn in a world pass and not as an overlay, so that objects nearer to the
        // camera can hide parts of it.
        renderer->AddWorldPass("ui world canvases", 400,
                               [this](WorldPassContext& c) { ui->DrawWorldCanvases(c); });
        camera = &AddCamera({0, 0, 0}, Color(0, 0, 0, 1));
        blue.SetColor("Color", Color(0, 0, 1, 1));
        // With edges of 1 m the cube's left side is at x 0.2 and its far edge at z 2.5. Seen from
        // the origin, that edge meets the canvas plane at 0.2 × 3 / 2.5 = 0.24 m, which is 30
        // canvas units.
        AddObject("Cube", cube, blue, {0.7f, 0, 2});

        canvas = &scene.CreateObject("Status");
        canvas->AddComponent<Canvas>().RenderMode = CanvasRenderMode::WorldSpace;
        canvas->AddComponent<RectTransform>().SizeDelta = {200, 100};
        canvas->GetTransform().SetPosition({0, 0, 3});
        canvas->GetTransform().SetLocalScale(glm::vec3(0.008f));
        // The width is the canvas's 200 less 20, so x runs from -90 to 90. The bottom edge is 10
        // above the canvas's lower edge at -50, so y runs from -40 to 0.
        SceneObject& back = Stretched("Back", *canvas, {0, 0}, {1, 0}, {0, 10}, {-20, 40});
        back.AddComponent<Image>().Color = Color(1, 1, 1, 0.5f);
        Image& fill = Stretched("Fill", back, {0, 0}, {1, 1}, {0, 0}, {0, 0}).AddComponent<Image>();
        fill.Color = Color(1, 0, 0, 1);
        fill.Type = ImageType::Filled;
        fill.SetFillAmount(0.5f);
        // Hangs from the upper edge at y 50: 5 units down and 40 high gives y 5..45, clear of the
        // bar below.
        label = &Stretched("Size", *canvas, {0, 1}, {1, 1}, {0, -5}, {-20, 40}).AddComponent<Label>();
        label->Text = "Size 2";
        label->FontSize = 36;
        label->Color = Color(1, 1, 0, 1);
    }
    // The scene goes first, while the UiSystem that draws its canvas is still there.
    void TearDown() override {
        scene.Clear();
        ui.reset();
        OffscreenRenderTest::TearDown();
    }
    // A child along an edge of its parent: anchors, pivot on the anchors' edge, offset and size.
    SceneObject& Stretched(const char* name, SceneObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                           glm::vec2 position, glm::vec2 size) {
        SceneObject& o = scene.CreateObject(name, &parent);
        RectTransform& r = o.AddComponent<RectTransform>();
        r.AnchorMin = anchorMin;
        r.AnchorMax = anchorMax;
        // Taking the pivot's y from the anchor makes the child grow inwards: upwards from a lower
        // edge at 0, downwards from an upper edge at 1.
        r.Pivot = {0.5f, anchorMin.y};
        r.AnchoredPosition = position;
        r.SizeDelta = size;
        return o;
    }
    // The pixel (x, y from the top-left) a point given in the canvas's units projects to.
    glm::ivec2 Project(glm::vec2 canvasUnits) const {
        // Canvas units are local coordinates of the canvas object with the origin at its centre,
        // so its own transform brings in the scale of 0.008 and the distance of 3 m.
        glm::vec3 world = canvas->GetTransform().TransformPoint({canvasUnits, 0.0f});
        glm::vec2 p = camera->WorldToScreenPoint(world, {kWidth, kHeight});
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }

    Input input;
    std::unique_ptr<UiSystem> ui;
    Camera* camera = nullptr;
    Mesh cube{MakeCube()};
    Material blue{"unlit"};
    SceneObject* canvas = nullptr;
    Label* label = nullptr;
};

TEST_F(WorldCanvasRenderTest, BarAndLabelStandInTheSceneBehindANearerCube) {
    engine::Image frame = Frame();
    // With the variable set, the frame is also saved as a picture to look at. Without it nothing
    // is written, and the checks are the same either way.
    if (const char* keep = std::getenv("SPADEWORK_SHOTS_DIR")) {
        frame.SavePng(std::string(keep) + "/spadework_world_canvas.png");
    }
    auto at = [&](glm::vec2 canvasUnits) {
        glm::ivec2 p = Project(canvasUnits);
        return glm::ivec4(frame.At(p.x, p.y));
    };
    // The bar spans canvas x -90..90 and y -40..0; its fill -90..0.
    EXPECT_TRUE(Near(at({-67, -20}), {255, 0, 0, 255})) << "the filled part, in front of nothing";
    // White at alpha 0.5 over the black clear colour gives 0.5 × 255, about 128 per channel. The
    // point at x 12 is past the fill's end at 0 and still left of the cube's edge at 30.
    EXPECT_TRUE(Near(at({12, -20}), {128, 128, 128, 255}, 12))
        << "the empty part: half-white blended on black";
    // Both points are at x 70, beyond the cube's edge at 30. The cube is opaque and nearer, so its
    // plain blue must show with no trace of the canvas blended in.
    EXPECT_TRUE(Near(at({70, -20}), {0, 0, 255, 255})) << "behind the cube the cube shows";
    EXPECT_TRUE(Near(at({70, 25}), {0, 0, 255, 255})) << "over the label's hidden part too";
    EXPECT_TRUE(Near(Pixel(frame, 3, 3), {0, 0, 0, 255}, 1)) << "nothing drawn elsewhere";

    // The label's rect (canvas x -90..90, y 5..45): yellow glyphs on its visible side, none behind the cube.
    glm::ivec2 lo = Project({-90, 45}), hi = Project({90, 5});
    // The pixel column where the cube begins to cover the canvas. The counts below leave out two
    // columns on either side of it, where rounding or soft edges could put a pixel on the wrong
    // side.
    int cubeLeft = Project({30, 0}).x;
    int visible = 0, hidden = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            glm::ivec4 p = Pixel(frame, x, y);
            bool yellow = p.x > 120 && p.y > 120 && p.z < 60;
            // Pixel y grows downwards, so the canvas's upper-left corner (-90, 45) gives the
            // smallest x and y and serves as the lower bound for both.
            bool inRect = x >= lo.x && x <= hi.x && y >= lo.y && y <= hi.y;
            visible += yellow && inRect && x < cubeLeft - 2;
            hidden += yellow && inRect && x > cubeLeft + 2;
            outside += yellow && !inRect;
        }
    }
    EXPECT_GT(visible, 15) << "the glyphs in front of nothing";
    EXPECT_EQ(hidden, 0) << "the cube hides the rest";
    EXPECT_EQ(outside, 0);
}

// The "ui" module of a real engine once a window's renderer appears in its scene.
class UiModuleRenderTest : public engine::testing::OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The renderer is put into the scene as a service first, and one frame is then run so that
        // the module can find it and hook itself up before the test draws.
        game = std::make_unique<testing_support::ModularEngine>();
        game->GetScene().SetService<Renderer>(renderer.get());
        game->Frame(1.0 / 60.0);
    }
    void TearDown() override {
        // The engine's scene holds a plain pointer to the base fixture's renderer, so the engine
        // has to go before the base tears down.
        game.reset();
        OffscreenRenderTest::TearDown();
    }
    std::unique_ptr<Engine> game;
};

TEST_F(UiModuleRenderTest, WorldImagesFindTheirSpritesInTheLibrary) {
    SpriteLibrary& sprites = UiSystem::Of(game->GetScene())->Sprites();
    const Sprite* coin = sprites.Find("sprites/icons/coin");
    ASSERT_NE(coin, nullptr);
    SpriteFrame frame;
    ASSERT_TRUE(renderer->ResolveSprite("sprites/icons/coin", frame));
    // Compares addresses: the renderer must hand out the library's own page texture and not a copy
    // of it.
    EXPECT_EQ(frame.Page, &sprites.PageTexture(coin->Page));
    EXPECT_EQ(frame.UV.X, coin->UV.X);
    EXPECT_EQ(frame.UV.Y, coin->UV.Y);
    EXPECT_EQ(frame.UV.Width, coin->UV.Width);
    EXPECT_FALSE(renderer->ResolveSprite("sprites/icons/no_such_icon", frame));

    // Drawn from the library's page (the coin's middle), not the white stand-in.
    Scene& scene = game->GetScene();
    SceneObject& cam = scene.CreateObject("Camera");
    cam.AddComponent<Camera>().ClearColor = Color(0, 0, 0, 1);
    WorldImage& image = scene.CreateObject("Coin").AddComponent<WorldImage>();
    // Straight ahead of the camera at the origin, so the middle of the coin lands on the middle
    // pixel of the frame.
    image.GetObject().GetTransform().SetPosition({0, 0, 4});
    image.Size = {2, 2};
    image.Sprite = "sprites/icons/coin";
    renderer->Render(scene);
    glm::ivec4 centre = Pixel(renderer->ReadFrame(), kWidth / 2, kHeight / 2);
    const engine::Image& page = sprites.PageImage(coin->Page);
    // Pixels is the sprite's rect within its page, so its corner plus half its size is the texel
    // expected at the image's centre.
    glm::ivec4 middle(page.At(static_cast<int>(coin->Pixels.X + coin->Pixels.Width / 2),
                              static_cast<int>(coin->Pixels.Y + coin->Pixels.Height / 2)));
    ASSERT_FALSE(Near(middle, {255, 255, 255, 255}));
    EXPECT_TRUE(Near(centre, middle)) << centre.x << " " << centre.y << " " << centre.z;
}

// No pass is added and no draw function is called here, so the red pixel can come only from what
// the module registered during SetUp. The canvas is 100 units × 0.01 = 1 m wide and centred 4 m
// ahead, and the panel fills it.
TEST_F(UiModuleRenderTest, WorldCanvasesDrawThroughTheModulesWorldPass) {
    Scene& scene = game->GetScene();
    scene.CreateObject("Camera").AddComponent<Camera>().ClearColor = Color(0, 0, 0, 1);
    SceneObject& canvas = scene.CreateObject("Status");
    canvas.AddComponent<Canvas>().RenderMode = CanvasRenderMode::WorldSpace;
    canvas.AddComponent<RectTransform>().SizeDelta = {100, 100};
    canvas.GetTransform().SetPosition({0, 0, 4});
    canvas.GetTransform().SetLocalScale(glm::vec3(0.01f));
    SceneObject& panel = scene.CreateObject("Panel", &canvas);
    panel.AddComponent<RectTransform>().SizeDelta = {100, 100};
    panel.AddComponent<Image>().Color = Color(1, 0, 0, 1);
    renderer->Render(scene);
    EXPECT_TRUE(Near(Pixel(renderer->ReadFrame(), kWidth / 2, kHeight / 2), {255, 0, 0, 255}));
}

}  // namespace
}  // namespace engine::ui
