// The mesh dent toy: a pointer press on its surface dents the vertices around the hit along their local z
// and colours them, on a mesh copy of its own.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/digging/DiggingMechanic.h"
#include "support/GameModules.h"
#include "support/LogCapture.h"

namespace game {
namespace {

constexpr int kSide = 11;  // vertices along each side of the surface
constexpr float kStep = 0.2f;

// A 2 × 2 m grid in the xy plane facing the camera, as a flat wall to dent.
engine::MeshData Grid() {
    engine::MeshData m;
    for (int j = 0; j < kSide; ++j) {
        for (int i = 0; i < kSide; ++i) {
            m.Positions.push_back(
                {-1.0f + kStep * static_cast<float>(i), -1.0f + kStep * static_cast<float>(j), 0});
            m.Normals.push_back({0, 0, -1});
        }
    }
    for (int j = 0; j + 1 < kSide; ++j) {
        for (int i = 0; i + 1 < kSide; ++i) {
            uint32_t a = static_cast<uint32_t>(j * kSide + i), b = a + 1, c = a + kSide, d = c + 1;
            m.Indices.insert(m.Indices.end(), {a, c, b, b, c, d});
        }
    }
    return m;
}

size_t VertexAt(int i, int j) {
    return static_cast<size_t>(j * kSide + i);
}

class DiggingMechanicTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene& scene = engine.GetScene();
        engine::SceneObject& eye = scene.CreateObject("Camera");
        eye.GetTransform().SetPosition({0, 0, -4});
        eye.AddComponent<engine::Camera>().FieldOfView = 60;
        engine.GetInput().SetWindowSize(kWindow);

        // The surface stands 1 m ahead of the origin: distances are measured in the world, not the mesh.
        surface = &scene.CreateObject("Surface");
        surface->GetTransform().SetPosition({0, 0, 1});
        surface->SetActive(false);
        renderer = &surface->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(&source);
        surface->AddComponent<engine::BoxCollider>().Size = {2, 2, 0.02f};
        mechanic = &surface->AddComponent<DiggingMechanic>();
        mechanic->meshFilter = engine::Ref<engine::MeshRenderer>(renderer);
        mechanic->digRadius = 0.5f;
        mechanic->digDepth = 0.2f;
    }
    void Start() {
        surface->SetActive(true);
        engine.Frame(1.0 / 60.0);
    }
    // A press and release of the pointer at a window point, a frame each.
    void Press(glm::vec2 at) {
        engine.GetInput().InjectPointer(at, true);
        engine.Frame(1.0 / 60.0);
        engine.GetInput().InjectPointer(at, false);
        engine.Frame(1.0 / 60.0);
    }
    const std::vector<glm::vec3>& Vertices() const { return mechanic->GetMesh()->Data().Positions; }
    const std::vector<glm::vec4>& Colours() const { return mechanic->GetMesh()->Data().Colors; }

    static constexpr glm::vec2 kWindow{540, 960};
    static constexpr glm::vec2 kCentre{270, 480};
    testing_support::GameEngine engine;
    engine::Mesh source{Grid()};
    engine::SceneObject* surface = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    DiggingMechanic* mechanic = nullptr;
    engine::testing_support::LogCapture log;
};

TEST_F(DiggingMechanicTest, DrawsItsOwnCopyPaintedWhiteWhenTheMeshHasNoColours) {
    Start();
    ASSERT_NE(mechanic->GetMesh(), nullptr);
    EXPECT_EQ(renderer->GetMesh(), mechanic->GetMesh());
    EXPECT_NE(renderer->GetMesh(), &source);
    ASSERT_EQ(Colours().size(), source.Data().Positions.size());
    EXPECT_TRUE(
        std::all_of(Colours().begin(), Colours().end(), [](glm::vec4 c) { return c == glm::vec4(1); }));
    EXPECT_TRUE(source.Data().Colors.empty()) << "the shared mesh is left alone";
}

TEST_F(DiggingMechanicTest, APressDentsTheVerticesAroundTheHitByTheirNearness) {
    Start();
    Press(kCentre);
    EXPECT_EQ(log.Texts(engine::LogLevel::Info), std::vector<std::string>{"DigAtPoint"});
    // The hit lies on the collider's face, 1 cm in front of the surface.
    const glm::vec3 hit{0, 0, 0.99f};
    const glm::vec4 red{1, 0, 0, 1}, white{1};
    struct Case {
        int I, J;
    };
    for (Case c : {Case{5, 5}, Case{6, 5}, Case{5, 7}, Case{7, 6}, Case{8, 5}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(c.I) + "," + std::to_string(c.J));
        size_t v = VertexAt(c.I, c.J);
        glm::vec3 before = source.Data().Positions[v];
        float d = glm::distance(before + glm::vec3(0, 0, 1), hit);
        float expected = d < 0.5f ? (1 - d / 0.5f) * 0.2f : 0.0f;
        EXPECT_NEAR(Vertices()[v].z - before.z, expected, 1e-4f);
        EXPECT_EQ(glm::vec2(Vertices()[v]), glm::vec2(before)) << "only z moves";
        EXPECT_EQ(Colours()[v], d < 0.5f ? red : white);
    }
    EXPECT_EQ(mechanic->OriginalVertices(), source.Data().Positions);
    // Normals follow the dent: on its slope they lean, far from it they keep facing the camera.
    EXPECT_GT(std::abs(mechanic->GetMesh()->Data().Normals[VertexAt(6, 5)].x), 0.1f);
    EXPECT_NEAR(std::abs(mechanic->GetMesh()->Data().Normals[VertexAt(0, 0)].z), 1.0f, 1e-4f);
    EXPECT_GT(mechanic->GetMesh()->Version(), 1u) << "the dent is uploaded";
}

TEST_F(DiggingMechanicTest, EveryPressDentsDeeper) {
    Start();
    Press(kCentre);
    float first = Vertices()[VertexAt(5, 5)].z;
    Press(kCentre);
    EXPECT_GT(Vertices()[VertexAt(5, 5)].z, first + 0.05f);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "DigAtPoint"), 2);
}

TEST_F(DiggingMechanicTest, KeepsTheMeshsOwnColoursAwayFromTheDent) {
    const glm::vec4 blue{0, 0, 1, 1};
    source.SetColors(std::vector<glm::vec4>(source.Data().Positions.size(), blue));
    source.Upload();
    Start();
    Press(kCentre);
    EXPECT_EQ(Colours()[VertexAt(0, 0)], blue);
    EXPECT_EQ(Colours()[VertexAt(5, 5)], glm::vec4(1, 0, 0, 1));
}

// Only the frame the pointer goes down digs, and only when the ray hits something on the default ray-cast
// layers.
TEST_F(DiggingMechanicTest, DigsOnlyOnAPressThatHits) {
    Start();
    engine::SceneObject& veil = engine.GetScene().CreateObject("Veil");
    veil.SetLayer(2);  // "Ignore Raycast", in front of the surface
    veil.GetTransform().SetPosition({0, 0, -1});
    veil.AddComponent<engine::BoxCollider>().Size = {4, 4, 0.1f};

    engine.GetInput().InjectPointer({5, 5}, true);  // the corner: the ray passes beside the surface
    engine.Frame(1.0 / 60.0);
    engine.GetInput().InjectPointerMove(kCentre);  // held, not pressed again
    engine.Frame(1.0 / 60.0);
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "DigAtPoint"), 0);
    EXPECT_EQ(Vertices(), source.Data().Positions);

    engine.GetInput().InjectPointer(kCentre, false);
    engine.Frame(1.0 / 60.0);
    Press(kCentre);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "DigAtPoint"), 1)
        << "the veil on Ignore Raycast lets it through";
    EXPECT_GT(Vertices()[VertexAt(5, 5)].z, 0.15f);
}

TEST_F(DiggingMechanicTest, GivesTheRendererItsMeshBackWhenDestroyed) {
    Start();
    ASSERT_EQ(renderer->GetMesh(), mechanic->GetMesh());
    engine.GetScene().Destroy(*mechanic);
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(renderer->GetMesh(), nullptr) << "back to its mesh asset, which it has none of here";
}

}  // namespace
}  // namespace game
