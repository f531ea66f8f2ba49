// The buried items and decor pieces as the digging camera shows them: each template drawn offscreen on dug
// soil from the shovel camera's place, where it must stand out as a model of a fair size, not a speck.
// With SPADEWORK_SHOTS_DIR set the pictures are kept there: every item close up and at the camera's
// distance (spadework_items_close.png, spadework_items_game.png), the decor likewise, and the item icons
// (spadework_item_icons.png).

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/BuiltinAssets.h"
#include "engine/render/Render.h"
#include "engine/scene/Assets.h"
#include "game/data/ItemData.h"
#include "game/data/StaticData.h"
#include "game/ui/art/GameSprites.h"
#include "support/ShippedContent.h"

namespace game {
namespace {

constexpr int kWidth = 540, kHeight = 960;
// The shovel camera's offset from the shovel and its pitch (the scene's ShovelCamera0).
const glm::vec3 kCameraOffset{0, 6.5f, -4.5f};
constexpr float kCameraPitch = 55.3f;
const engine::Color kSoil = engine::Color::FromHex(0x9A6240);

// Pictures laid out in a grid, row by row.
class ContactSheet {
public:
    ContactSheet(int columns, int cell) : _columns(columns), _cell(cell) {}
    void Add(const engine::Image& picture) { _pictures.push_back(picture); }
    engine::Image Compose() const {
        int rows = (static_cast<int>(_pictures.size()) + _columns - 1) / _columns;
        engine::Image sheet(_columns * _cell, std::max(rows, 1) * _cell, engine::Color::FromHex(0x303030));
        for (size_t i = 0; i < _pictures.size(); ++i) {
            const engine::Image& p = _pictures[i];
            int ox = static_cast<int>(i) % _columns * _cell, oy = static_cast<int>(i) / _columns * _cell;
            for (int y = 0; y < _cell; ++y) {
                for (int x = 0; x < _cell; ++x) {
                    glm::u8vec4 c = p.At(x * p.Width / _cell, y * p.Height / _cell);
                    if (c.w < 255) {  // icons: over the sheet's grey
                        glm::u8vec4 under = sheet.At(ox + x, oy + y);
                        float a = c.w / 255.0f;
                        c = glm::u8vec4(glm::vec4(c) * a + glm::vec4(under) * (1.0f - a));
                        c.w = 255;
                    }
                    sheet.Set(ox + x, oy + y, c);
                }
            }
        }
        return sheet;
    }

private:
    int _columns, _cell;
    std::vector<engine::Image> _pictures;
};

class ItemModelsRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_db = new engine::Assets();
        engine::AddBuiltinRenderAssets(*s_db);
        s_db->LoadFolder(engine::testing_support::ShippedContentFolder());
    }
    static void TearDownTestSuite() {
        delete s_db;
        s_db = nullptr;
    }
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::WindowOptions options;
        options.Offscreen = true;
        options.Width = kWidth;
        options.Height = kHeight;
        options.Vsync = false;
        std::string error;
        window = engine::Window::Open(options, &error);
        if (!window) {
            GTEST_SKIP() << "no offscreen GL ES 3.0 context: " << error;
        }
        renderer = engine::Renderer::Create(&error);
        if (!renderer) {
            GTEST_SKIP() << "no renderer: " << error;
        }
        renderer->SetOutputSize(window->DrawableSize());
    }

    struct Shot {
        engine::Image Frame;
        glm::vec2 ItemPixel{0.0f};  // where the model's centre shows
    };
    // The template (or nothing) on a soil floor under its lowest point, seen from the shovel camera's
    // direction at `distance` times the camera's own distance. Buried, the soil covers it a metre deep and
    // its outline is on, as the scanner shows it.
    Shot Render(const engine::Template* model, float distance, bool buried = false) {
        engine::Scene scene(false);
        engine::Bounds box;
        if (model) {
            engine::SceneObject& item = model->Instantiate(scene);
            for (engine::MeshRenderer* r : item.GetComponentsInChildren<engine::MeshRenderer>()) {
                if (const engine::Mesh* mesh = r->GetMesh()) {
                    engine::Bounds b = mesh->GetBounds().Transformed(r->GetTransform().LocalToWorldMatrix());
                    box.Encapsulate(b.Min);
                    box.Encapsulate(b.Max);
                }
            }
        }
        glm::vec3 centre = box.Valid ? box.Center() : glm::vec3(0.0f);
        if (buried && model) {
            scene.Find(model->Root().Name())->GetComponent<engine::Outline>()->SetEnabled(true);
        }
        float floor = box.Valid ? (buried ? box.Max.y + 1.0f : box.Min.y) : 0.0f;
        engine::SceneObject& ground = scene.CreateObject("Soil");
        ground.GetTransform().SetPosition({0, floor - 0.5f, 0});
        ground.GetTransform().SetLocalScale({40, 1, 40});
        engine::MeshRenderer& soil = ground.AddComponent<engine::MeshRenderer>();
        soil.MeshAsset =
            engine::AssetRef<engine::Mesh>("meshes/cube", s_db->Find<engine::Mesh>("meshes/cube"));
        soil.Tint = kSoil;

        engine::SceneObject& eye = scene.CreateObject("Camera");
        eye.GetTransform().SetPosition(centre + kCameraOffset * distance);
        eye.GetTransform().SetRotation(glm::angleAxis(glm::radians(kCameraPitch), glm::vec3(1, 0, 0)));
        engine::Camera& camera = eye.AddComponent<engine::Camera>();
        camera.FieldOfView = 50;
        camera.ClearColor = engine::Color::FromHex(0x8ED6F7);
        renderer->Render(scene);
        Shot shot;
        shot.Frame = renderer->ReadFrame();
        shot.ItemPixel = camera.WorldToScreenPoint(centre, {shot.Frame.Width, shot.Frame.Height});
        return shot;
    }
    static engine::Image Crop(const engine::Image& image, glm::vec2 centre, int size) {
        engine::Image out(size, size);
        int x0 = static_cast<int>(centre.x) - size / 2, y0 = static_cast<int>(centre.y) - size / 2;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                out.Set(x, y, image.At(x0 + x, y0 + y));
            }
        }
        return out;
    }
    // Pixels that differ from the empty floor's picture: what the model covers.
    static int Covered(const engine::Image& with, const engine::Image& without) {
        int n = 0;
        for (int y = 0; y < with.Height; ++y) {
            for (int x = 0; x < with.Width; ++x) {
                glm::ivec4 a(with.At(x, y)), b(without.At(x, y));
                n += std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) > 30;
            }
        }
        return n;
    }
    static const char* ShotsFolder() { return std::getenv("SPADEWORK_SHOTS_DIR"); }
    static void Keep(const engine::Image& picture, const std::string& name) {
        if (const char* folder = ShotsFolder()) {
            std::string path = (std::filesystem::path(folder) / ("spadework_" + name + ".png")).string();
            EXPECT_TRUE(picture.SavePng(path)) << path;
        }
    }
    // Checks and pictures a list of templates; `minimum` is the least the model must cover, in pixels of the
    // digging camera's frame.
    void RenderAll(const std::vector<const engine::Template*>& models, const std::vector<int>& minimum,
                   const std::string& name) {
        Shot empty = Render(nullptr, 1.0f);
        ContactSheet close(5, 256), game(5, 256);
        for (size_t i = 0; i < models.size(); ++i) {
            SCOPED_TRACE(models[i]->Id());
            Shot seen = Render(models[i], 1.0f);
            int covered = Covered(seen.Frame, empty.Frame);
            EXPECT_GE(covered, minimum[i]) << "too small to see from the digging camera";
            EXPECT_LE(covered, 40 * minimum[i]) << "it fills the screen";
            game.Add(Crop(seen.Frame, seen.ItemPixel, 128));
            Shot near = Render(models[i], 0.3f);
            close.Add(Crop(near.Frame, near.ItemPixel, 480));
        }
        Keep(close.Compose(), name + "_close");
        Keep(game.Compose(), name + "_game");
    }

    inline static engine::Assets* s_db = nullptr;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
};

TEST_F(ItemModelsRender, EveryItemStandsOutFromTheSoilAtTheDiggingCameraDistance) {
    std::vector<StaticData*> statics = s_db->All<StaticData>();
    ASSERT_EQ(statics.size(), 1u);
    std::vector<const engine::Template*> models;
    std::vector<int> minimum;
    for (const auto& item : statics[0]->AllItems) {
        ASSERT_TRUE(item->Prefab) << item.Id();
        models.push_back(item->Prefab.Get());
        // About a 0.4 m model for the small ones, 0.6 m and 0.9 m for the others, seen from 8 m.
        minimum.push_back(item->Group == ItemsGroupType::Small    ? 250
                          : item->Group == ItemsGroupType::Medium ? 600
                                                                  : 1200);
    }
    RenderAll(models, minimum, "items");
    if (ShotsFolder()) {
        ContactSheet icons(5, 128);
        for (const auto& entry : GameSprites().Pictures()) {
            if (entry.Id.starts_with("sprites/items/")) {
                icons.Add(entry.Sprite.Picture);
            }
        }
        Keep(icons.Compose(), "item_icons");
    }
}

// The scanner switches an item's outline on: the whole model's silhouette then shows through the ground.
TEST_F(ItemModelsRender, AScannedItemShowsItsWholeOutlineThroughTheGround) {
    std::vector<StaticData*> statics = s_db->All<StaticData>();
    ASSERT_EQ(statics.size(), 1u);
    ContactSheet sheet(5, 256);
    for (const auto& item : statics[0]->AllItems) {
        SCOPED_TRACE(item.Id());
        const engine::Template* model = item->Prefab.Get();
        const engine::Color colour = model->Root().GetComponent<engine::Outline>()->OutlineColor;
        Shot buried = Render(model, 1.0f, true);
        int ring = 0;
        for (int y = 0; y < buried.Frame.Height; ++y) {
            for (int x = 0; x < buried.Frame.Width; ++x) {
                glm::ivec4 p(buried.Frame.At(x, y)), c(engine::ToBytes(colour));
                ring += std::abs(p.x - c.x) < 16 && std::abs(p.y - c.y) < 16 && std::abs(p.z - c.z) < 16;
            }
        }
        EXPECT_GT(ring, 60) << "no outline shows through the ground";
        EXPECT_EQ(renderer->Stats().Outlines, 1) << "one outline for the whole model";
        sheet.Add(Crop(buried.Frame, buried.ItemPixel, 128));
    }
    Keep(sheet.Compose(), "items_scanned");
}

TEST_F(ItemModelsRender, EveryDecorPieceShowsAtTheDiggingCameraDistance) {
    std::vector<const engine::Template*> models;
    for (const engine::Template* t : s_db->All<engine::Template>()) {
        if (t->Id().starts_with("templates/decor/")) {
            models.push_back(t);
        }
    }
    ASSERT_GE(models.size(), 3u);
    RenderAll(models, std::vector<int>(models.size(), 120), "decor");
}

}  // namespace
}  // namespace game
