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
        renderer->AddOverlay("ui", 100, [this](OverlayContext& o) {
            ui->BuildDrawList(list);
            runs = ui->Submit(list, o.Batch);
        });
    }
    void TearDown() override {
        scene.Clear();
        ui.reset();
        OffscreenRenderTest::TearDown();
    }
    // An element by its screen rect (x, y from the top-left, in pixels).
    SceneObject& Element(const char* name, float x, float y, float w, float h) {
        SceneObject& o = scene.CreateObject(name, canvas);
        RectTransform& r = o.AddComponent<RectTransform>();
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
    EXPECT_LT(at(20, 60).x + at(20, 60).y + at(20, 60).z, 30) << "nothing drawn there";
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
    EXPECT_LE(runs, 3) << "sprites, glyphs, and at most one more switch";
}

TEST_F(UiRenderTest, HiddenAndFadedGraphicsDrawNothing) {
    Image& a = Element("A", 0, 0, 96, 80).AddComponent<Image>();
    a.Color = Color(0, 1, 0, 1);
    CanvasGroup& group = Element("Group", 0, 80, 96, 80).AddComponent<CanvasGroup>();
    Image& b = scene.CreateObject("B", &group.GetObject()).AddComponent<Image>();
    b.GetObject().AddComponent<RectTransform>().SetAnchors({0, 0}, {1, 1});
    b.GetObject().GetComponent<RectTransform>()->SizeDelta = {0, 0};
    b.Color = Color(0, 1, 0, 1);
    a.GetObject().SetActive(false);
    group.Alpha = 0.5f;
    engine::Image frame = Frame();
    EXPECT_LT(frame.At(40, 40).y, 8);
    EXPECT_NEAR(frame.At(40, 120).y, 128, 12) << "the group's alpha halves the child";
}

// The "ui" module of a real engine once a window's renderer appears in its scene.
class UiModuleRenderTest : public engine::testing::OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        game = std::make_unique<testing_support::ModularEngine>();
        game->GetScene().SetService<Renderer>(renderer.get());
        game->Frame(1.0 / 60.0);
    }
    void TearDown() override {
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
    image.GetObject().GetTransform().SetPosition({0, 0, 4});
    image.Size = {2, 2};
    image.Sprite = "sprites/icons/coin";
    renderer->Render(scene);
    glm::ivec4 centre = Pixel(renderer->ReadFrame(), kWidth / 2, kHeight / 2);
    const engine::Image& page = sprites.PageImage(coin->Page);
    glm::ivec4 middle(page.At(static_cast<int>(coin->Pixels.X + coin->Pixels.Width / 2),
                              static_cast<int>(coin->Pixels.Y + coin->Pixels.Height / 2)));
    ASSERT_FALSE(Near(middle, {255, 255, 255, 255}));
    EXPECT_TRUE(Near(centre, middle)) << centre.x << " " << centre.y << " " << centre.z;
}

}  // namespace
}  // namespace engine::ui
