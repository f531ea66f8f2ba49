// The corner points of item models: the choice of P1 .. P4 on small meshes, the two authoring errors, the
// merged mesh of a model of several parts, the template writer, and the shipped item templates, whose
// points must be the ones the tool places on their models.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/string_cast.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/BuiltinAssets.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Assets.h"
#include "game/data/ItemData.h"
#include "game/data/StaticData.h"
#include "meshcornerpoints/MeshCornerPoints.h"
#include "meshcornerpoints/TemplateCornerPoints.h"
#include "support/LogCapture.h"
#include "support/ShippedContent.h"

namespace meshcornerpoints {
namespace {

using engine::testing_support::LogCapture;

struct CornerCase {
    const char* Name;
    std::vector<glm::vec3> Vertices;
    // Indices of P1 .. P4 in Vertices.
    std::array<int, 4> Expected;
};

class FindCornerPointsTest : public ::testing::TestWithParam<CornerCase> {};

TEST_P(FindCornerPointsTest, PicksTheFourVertices) {
    const CornerCase& c = GetParam();
    std::optional<CornerPoints> points = FindCornerPoints(c.Vertices);
    ASSERT_TRUE(points.has_value());
    for (int i = 0; i < 4; ++i) {
        const glm::vec3& expected = c.Vertices[static_cast<size_t>(c.Expected[static_cast<size_t>(i)])];
        EXPECT_EQ((*points)[static_cast<size_t>(i)], expected)
            << "P" << i + 1 << " is " << glm::to_string((*points)[static_cast<size_t>(i)]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, FindCornerPointsTest,
    ::testing::Values(
        // A 4 × 2 × 1 box: P2 is the opposite corner; (2,-1,-.5) and (-2,1,.5) tie for P3, four corners tie
        // for P4: the first of each tie is taken.
        CornerCase{"Box",
                   {{-2, -1, -0.5f},
                    {2, -1, -0.5f},
                    {2, 1, -0.5f},
                    {-2, 1, -0.5f},
                    {-2, -1, 0.5f},
                    {2, -1, 0.5f},
                    {2, 1, 0.5f},
                    {-2, 1, 0.5f}},
                   {0, 6, 1, 2}},
        // Every choice ties: three vertices at x = 0, three at distance 1, two off the x axis.
        CornerCase{"RegularTetrahedron", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 2, 3}},
        CornerCase{"Tetrahedron", {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0.5f, 0.5f, 3}}, {0, 3, 1, 2}},
        // Flat: every vertex lies 0 from the plane, so P4 is the first vertex.
        CornerCase{"FlatQuad", {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {0, 2, 1, 0}},
        // On one line: no vertex lies off it, no plane exists.
        CornerCase{"Collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {0, 3, 0, 0}},
        // A plane whose cross product is only 3e-6 long counts as none: the last vertex, off it, is not P4.
        CornerCase{"AlmostCollinear", {{0, 0, 0}, {3, 0, 0}, {1, 1e-6f, 0}, {2, 0, 1e-7f}}, {0, 1, 2, 0}},
        // Two vertices share the smallest x: the first is P1.
        CornerCase{"SmallestXTie", {{1, 0, 0}, {-1, 2, 0}, {-1, 0, 0}, {3, 0, 0}, {0, 0, 1}}, {1, 3, 2, 4}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(FindCornerPoints, FewerThanFourVerticesIsAnError) {
    for (size_t n = 0; n < 4; ++n) {
        std::vector<glm::vec3> vertices(n, glm::vec3(1.0f));
        std::string error;
        EXPECT_FALSE(FindCornerPoints(vertices, &error).has_value()) << n;
        EXPECT_EQ(error, "Недостаточно вершин в меше!") << n;
    }
}

// Models built of scene objects with mesh renderers.
class GenerateCornerPointsTest : public ::testing::Test {
protected:
    engine::SceneObject& AddPart(const char* name, engine::Mesh* mesh, glm::vec3 position,
                                 engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = scene.CreateObject(name, parent);
        o.GetTransform().SetLocalPosition(position);
        engine::MeshRenderer& r = o.AddComponent<engine::MeshRenderer>();
        r.SetMesh(mesh);
        return o;
    }
    static engine::MeshData Triangle() {
        engine::MeshData m;
        m.Positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        m.Indices = {0, 1, 2};
        return m;
    }

    engine::Scene scene{false};
    LogCapture log;
};

TEST_F(GenerateCornerPointsTest, AModelWithoutAMeshLogsTheNoMeshError) {
    engine::SceneObject& empty = scene.CreateObject("Empty");
    scene.CreateObject("Child", &empty);
    engine::SceneObject& meshless = AddPart("Meshless", nullptr, {0, 0, 0});
    for (engine::SceneObject* model : {&empty, &meshless}) {
        std::string error;
        EXPECT_FALSE(GenerateCornerPoints(*model, &error).has_value()) << model->Name();
        EXPECT_EQ(error, "MeshFilter или Mesh отсутствует!");
    }
    EXPECT_EQ(
        log.Texts(engine::LogLevel::Error),
        (std::vector<std::string>{"MeshFilter или Mesh отсутствует!", "MeshFilter или Mesh отсутствует!"}));
}

TEST_F(GenerateCornerPointsTest, AModelOfThreeVerticesLogsTheTooFewVerticesError) {
    engine::Mesh triangle(Triangle());
    engine::SceneObject& model = AddPart("Triangle", &triangle, {0, 0, 0});
    std::string error;
    EXPECT_FALSE(GenerateCornerPoints(model, &error).has_value());
    EXPECT_EQ(error, "Недостаточно вершин в меше!");
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{"Недостаточно вершин в меше!"});
}

// Two triangles of three vertices each make a model of six: the merged mesh is counted, not each part's.
TEST_F(GenerateCornerPointsTest, PartsMergeInWorldSpaceInHierarchyOrder) {
    engine::Mesh triangle(Triangle());
    engine::SceneObject& model = AddPart("Model", &triangle, {10, 0, 0});
    model.GetTransform().SetLocalScale(glm::vec3(2.0f));
    AddPart("Part", &triangle, {0, 0, 1}, &model);

    bool hasMesh = false;
    std::vector<glm::vec3> merged = MergedVertices(model, &hasMesh);
    EXPECT_TRUE(hasMesh);
    EXPECT_EQ(merged, (std::vector<glm::vec3>{
                          {10, 0, 0},
                          {12, 0, 0},
                          {10, 2, 0},  // the root's own, scaled by 2
                          {10, 0, 2},
                          {12, 0, 2},
                          {10, 2, 2},  // the child's, 1 along z in the root's space
                      }));
    std::optional<CornerPoints> points = GenerateCornerPoints(model);
    ASSERT_TRUE(points.has_value());
    EXPECT_EQ((*points)[0], glm::vec3(10, 0, 0));
    EXPECT_EQ((*points)[1], glm::vec3(12, 0, 2)) << "P2 lies on the other part";
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST(WriteCornerPoints, ReplacesOldPointsKeepsTheRestAndNamesThePoints) {
    engine::Json document = engine::Json::parse(R"({
      "type": "Template",
      "root": {
        "name": "Coin",
        "components": [{"type": "MonoEntity"},
                       {"type": "ItemMonoProvider", "Value": {"CornerPoints": ["@Old"], "Outline": "@"}},
                       {"type": "Outline", "enabled": false}],
        "children": [{"name": "Point 3", "position": [9, 9, 9]}, {"name": "Face"}, {"name": "Point 1"}]
      }
    })");
    CornerPoints points{glm::vec3(2, 0, 0), glm::vec3(0, 4, 0), glm::vec3(0, 0, 6),
                        glm::vec3(0.123456f, 0, 0)};
    ASSERT_TRUE(WriteCornerPoints(document, points, glm::scale(glm::mat4(1.0f), glm::vec3(2.0f))));

    const engine::Json& root = document["root"];
    ASSERT_EQ(root["children"].size(), 5u);
    EXPECT_EQ(root["children"][0]["name"], "Face");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(root["children"][static_cast<size_t>(i + 1)]["name"], "Point " + std::to_string(i + 1));
    }
    // In the root's space (it is scaled by 2), to 0.1 mm.
    EXPECT_EQ(root["children"][1]["position"], engine::Json::parse("[1, 0, 0]"));
    EXPECT_EQ(root["children"][3]["position"], engine::Json::parse("[0, 0, 3]"));
    EXPECT_EQ(root["children"][4]["position"], engine::Json::parse("[0.0617, 0, 0]"));
    const engine::Json& provider = root["components"][1];
    EXPECT_EQ(provider["Value"]["CornerPoints"],
              engine::Json::parse(R"(["@Point 1", "@Point 2", "@Point 3", "@Point 4"])"));
    EXPECT_EQ(provider["Value"]["Outline"], "@");
    EXPECT_EQ(root["components"].size(), 3u);
}

TEST(WriteCornerPoints, LeavesATemplateWithoutTheItemProviderAlone) {
    // A decor piece: no corner points to place.
    engine::Json document = engine::Json::parse(
        R"({"type": "Template", "root": {"name": "Pebble", "components": [{"type": "DecorMonoProvider"}]}})");
    const engine::Json before = document;
    EXPECT_FALSE(WriteCornerPoints(document, CornerPoints{}, glm::mat4(1.0f)));
    EXPECT_EQ(document, before);
}

TEST(FormatContent, WritesPlainArraysOnOneLineAndReadsBackTheSame) {
    const std::string text =
        "{\n"
        "  \"type\": \"Template\",\n"
        "  \"root\": {\n"
        "    \"name\": \"Ring\",\n"
        "    \"position\": [0, 0.25, -1.5],\n"
        "    \"components\": [\n"
        "      {\n"
        "        \"type\": \"MeshRenderer\",\n"
        "        \"Color\": \"#FFD84A\"\n"
        "      }\n"
        "    ],\n"
        "    \"children\": [],\n"
        "    \"extra\": {}\n"
        "  }\n"
        "}\n";
    EXPECT_EQ(FormatContent(engine::Json::parse(text)), text);
}

// The item templates that ship: loaded as the game loads them, each must hold the corner points the tool
// places on its model today, so a model changed without running the tool fails here.
class ShippedItemTemplates : public ::testing::Test {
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
    inline static engine::Assets* s_db = nullptr;
};

TEST_F(ShippedItemTemplates, HoldTheCornerPointsOfTheirModels) {
    std::vector<game::StaticData*> statics = s_db->All<game::StaticData>();
    ASSERT_EQ(statics.size(), 1u);
    ASSERT_GE(statics[0]->AllItems.size(), 15u);
    for (const auto& item : statics[0]->AllItems) {
        SCOPED_TRACE(item.Id());
        ASSERT_TRUE(item->Prefab);
        const engine::SceneObject& root = item->Prefab->Root();
        std::optional<CornerPoints> expected = GenerateCornerPoints(root);
        ASSERT_TRUE(expected.has_value());
        std::vector<glm::vec3> merged = MergedVertices(root);
        for (int i = 0; i < 4; ++i) {
            const engine::SceneObject* point = nullptr;
            for (const engine::Transform* child : root.GetTransform().Children()) {
                if (child->GetObject().Name() == PointName(i)) {
                    EXPECT_EQ(point, nullptr) << "two children named " << PointName(i);
                    point = &child->GetObject();
                }
            }
            ASSERT_NE(point, nullptr) << PointName(i);
            glm::vec3 at = point->GetTransform().Position();
            EXPECT_LT(glm::distance(at, (*expected)[static_cast<size_t>(i)]), 1e-3f) << PointName(i);
            float nearest = 1e9f;
            for (const glm::vec3& v : merged) {
                nearest = std::min(nearest, glm::distance(v, at));
            }
            EXPECT_LT(nearest, 1e-3f) << PointName(i) << " lies on no vertex of the model";
        }
        const std::string file =
            engine::testing_support::ShippedContentFolder() + "/" + item->Prefab.Id() + ".json";
        TemplateOutcome outcome = UpdateTemplate(*s_db, item->Prefab.Id(), file, true);
        EXPECT_TRUE(outcome.Ok) << outcome.Message;
        EXPECT_FALSE(outcome.Changed) << "run meshcornerpoints on " << item->Prefab.Id();
    }
}

}  // namespace
}  // namespace meshcornerpoints
