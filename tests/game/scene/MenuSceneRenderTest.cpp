// The menu scene as a player sees it: rendered offscreen, the picture must show what the scene holds where
// the camera puts it, not a flat colour.

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <algorithm>
#include <set>
#include <string>

#include "engine/render/Render.h"
#include "game/flow/OffscreenGameFixture.h"

namespace game {
namespace {

class MenuSceneRender : public OffscreenGameFixture {
protected:
    void SetUp() override {
        OffscreenGameFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The backdrop is what is tested here; the menu's screens lie over it.
        ui->GetObject().SetActive(false);
        Frames(20);
        frame = session->GetRenderer().ReadFrame();
        camera = engine->GetScene().Find("MainCamera")->GetComponent<engine::Camera>();
    }

    /// The picture's colour where the camera shows a world point.
    glm::u8vec4 At(glm::vec3 world) {
        glm::vec2 p = camera->WorldToScreenPoint(world, {frame.Width, frame.Height});
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x < frame.Width && p.y < frame.Height) << "off screen";
        return frame.At(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    glm::vec3 WorldOf(const std::string& path) {
        auto* object = engine->GetScene().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->GetTransform().Position() : glm::vec3(0.0f);
    }
    /// The world box of every mesh drawn at or below the object.
    engine::Bounds BoundsOf(const std::string& path) {
        engine::Bounds box;
        auto* object = engine->GetScene().Find(path);
        EXPECT_NE(object, nullptr) << path;
        if (!object) {
            return box;
        }
        for (engine::MeshRenderer* renderer : object->GetComponentsInChildren<engine::MeshRenderer>()) {
            if (const engine::Mesh* mesh = renderer->GetMesh()) {
                engine::Bounds b =
                    mesh->GetBounds().Transformed(renderer->GetTransform().LocalToWorldMatrix());
                box.Encapsulate(b.Min);
                box.Encapsulate(b.Max);
            }
        }
        EXPECT_TRUE(box.Valid) << path << " draws no mesh";
        return box;
    }
    /// A point of a box given as fractions of its extent along each axis.
    static glm::vec3 PointOf(const engine::Bounds& box, glm::vec3 fraction) {
        return box.Min + (box.Max - box.Min) * fraction;
    }

    engine::Image frame;
    engine::Camera* camera = nullptr;
};

bool Greenish(glm::u8vec4 c) {
    return c.y > c.x + 10 && c.y > c.z + 10;
}
bool Earthy(glm::u8vec4 c) {
    return c.x > c.y && c.y > c.z && c.x > 90;
}

TEST_F(MenuSceneRender, ShowsTheBackdropWhereTheCameraPutsIt) {
    ASSERT_FALSE(frame.Empty());
    EXPECT_EQ(frame.Width, 540);
    EXPECT_EQ(frame.Height, 960);

    // Sky in the camera's clear colour above the island and its trees, halfway between their top as the
    // camera shows it and the top of the picture.
    const engine::Bounds island = BoundsOf("LevelPoint/Island");
    const engine::Bounds decor = BoundsOf("LevelPoint/Decor");
    const glm::vec3 top{0.0f, std::max(island.Max.y, decor.Max.y), island.Center().z};
    const float topOnScreen = camera->WorldToScreenPoint(top, {frame.Width, frame.Height}).y;
    ASSERT_GT(topOnScreen, 8.0f) << "the trees reach the top of the picture";
    glm::u8vec4 sky = frame.At(frame.Width / 2, static_cast<int>(topOnScreen / 2));
    EXPECT_EQ(sky, engine::ToBytes(camera->ClearColor));

    // The grass of the island's top over its front half (a few points, as tufts and the bone lie on it),
    // and the soil in the middle of its front side.
    const engine::Bounds grass = BoundsOf("LevelPoint/Island/Grass");
    int green = 0, probed = 0;
    for (float fx : {0.3f, 0.5f, 0.7f}) {
        for (float fz : {0.2f, 0.35f}) {
            green += Greenish(At(PointOf(grass, {fx, 1.0f, fz})));
            ++probed;
        }
    }
    EXPECT_GE(green, probed - 1) << "grass";
    EXPECT_TRUE(Earthy(At(PointOf(BoundsOf("LevelPoint/Island/Soil"), {0.5f, 0.5f, 0.0f})))) << "soil side";
    // The chest and a tree's crown.
    EXPECT_TRUE(Earthy(At(WorldOf("LevelPoint/Chest/Body")))) << "chest";
    EXPECT_TRUE(Greenish(At(WorldOf("LevelPoint/Decor/TreeLeft/Crown")))) << "tree";
}

TEST_F(MenuSceneRender, IsAPictureNotAFlatColour) {
    std::set<uint32_t> colours;
    int notSky = 0;
    glm::u8vec4 sky = engine::ToBytes(camera->ClearColor);
    for (int y = 0; y < frame.Height; y += 4) {
        for (int x = 0; x < frame.Width; x += 4) {
            glm::u8vec4 c = frame.At(x, y);
            colours.insert(c.x | c.y << 8 | c.z << 16);
            notSky += c != sky;
        }
    }
    EXPECT_GT(colours.size(), 200u);
    // The island fills a good part of a portrait phone's screen.
    EXPECT_GT(notSky, (frame.Width / 4) * (frame.Height / 4) / 4);
    auto stats = session->GetRenderer().Stats();
    EXPECT_GT(stats.DrawCalls, 20);
}

}  // namespace
}  // namespace game
