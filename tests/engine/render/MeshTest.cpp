/*
 * Checks the built-in primitive shapes, the validation a Mesh applies on upload, and Bounds
 * arithmetic. Each primitive is compared with its expected box and has its triangles tested for
 * winding against its normals. The upload tests put data in with SetData and then call Upload,
 * which either takes the whole shape or leaves the previous one in place.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/MeshPrimitives.h"

namespace engine {
namespace {

struct PrimitiveCase {
    // Serves both as the key passed to MakePrimitive and as the name of the test.
    const char* Name;
    glm::vec3 Min, Max;
    bool Closed;  // every triangle faces away from the centre
};

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, AreConsistentCentredAndFaceOutward) {
    const PrimitiveCase& c = GetParam();
    MeshData m = MakePrimitive(c.Name);
    std::string error;
    // Validation comes first and stops the test on failure, because the loops below index
    // Positions and Normals without range checks.
    ASSERT_TRUE(m.Validate(&error)) << error;
    ASSERT_FALSE(m.Indices.empty());
    EXPECT_EQ(m.Normals.size(), m.Positions.size());
    EXPECT_EQ(m.UVs.size(), m.Positions.size());
    Bounds b = m.ComputeBounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.Min[i], c.Min[i], 1e-4f) << c.Name << " axis " << i;
        EXPECT_NEAR(b.Max[i], c.Max[i], 1e-4f) << c.Name << " axis " << i;
    }
    int wrong = 0, counted = 0;
    for (size_t i = 0; i < m.Indices.size(); i += 3) {
        glm::vec3 a = m.Positions[m.Indices[i]], p = m.Positions[m.Indices[i + 1]],
                  q = m.Positions[m.Indices[i + 2]];
        // The cross product of two edges points to the side from which the corners run
        // counter-clockwise, and its length is twice the triangle's area. Triangles with no area
        // have no direction to test and are skipped.
        glm::vec3 facing = glm::cross(p - a, q - a);
        if (glm::length(facing) < 1e-6f) {
            continue;  // the pole rows of lathed shapes
        }
        ++counted;
        // The closed shapes are convex and centred on the origin, so the triangle's centroid
        // itself points outward. Plane and Quad pass through the origin, where that vector says
        // nothing, so their own normal stands in.
        glm::vec3 outward = c.Closed ? (a + p + q) / 3.0f : m.Normals[m.Indices[i]];
        wrong += glm::dot(facing, outward) <= 0;
        // Normals agree with the winding.
        wrong += glm::dot(facing, m.Normals[m.Indices[i]]) <= 0;
    }
    // Guards against a shape whose triangles were all skipped, which would otherwise pass with no
    // errors found.
    EXPECT_GT(counted, 0);
    EXPECT_EQ(wrong, 0) << c.Name;
    for (const auto& n : m.Normals) {
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Primitives,
    ::testing::Values(PrimitiveCase{"Cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveCase{"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveCase{"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                      PrimitiveCase{"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                      PrimitiveCase{"Cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveCase{"Plane", {-5, 0, -5}, {5, 0, 5}, false},
                      PrimitiveCase{"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Primitives, UnknownNameMakesNothingAndPlaneFacesUp) {
    EXPECT_TRUE(MakePrimitive("Teapot").Positions.empty());
    EXPECT_EQ(MakePlane().Normals.front(), glm::vec3(0, 1, 0));
    EXPECT_EQ(MakeQuad().Normals.front(), glm::vec3(0, 0, -1)) << "faces a camera looking along +z";
}

struct BadMeshCase {
    const char* Name;
    MeshData Data;
    // A piece of text the upload error has to contain, so the test also proves that the mesh was
    // refused for the expected reason.
    const char* Mentions;
};

class BadMesh : public ::testing::TestWithParam<BadMeshCase> {};

TEST_P(BadMesh, UploadRefusesItAndKeepsTheLastGoodShape) {
    Mesh mesh(MakeCube());
    // The cube is already in effect after construction, so its version and bounds can be noted
    // before bad data is set.
    uint64_t version = mesh.Version();
    Bounds before = mesh.GetBounds();
    mesh.SetData(GetParam().Data);
    std::string error;
    EXPECT_FALSE(mesh.Upload(&error));
    EXPECT_NE(error.find(GetParam().Mentions), std::string::npos) << error;
    EXPECT_EQ(mesh.Version(), version);
    // Still the cube, 6 faces of 2 triangles, and not the single triangle of the refused data.
    EXPECT_EQ(mesh.TriangleCount(), 12u);
    EXPECT_EQ(mesh.GetBounds().Max, before.Max);
}

// The smallest valid mesh: three corners counter-clockwise seen from +z, no normals and no
// weights. Each bad case below breaks one thing in it.
MeshData Triangle() {
    MeshData m;
    m.Positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.Indices = {0, 1, 2};
    return m;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadMesh,
                         ::testing::Values(
                             [] {
                                 MeshData m = Triangle();
                                 // Three positions allow the indices 0 to 2, so 3 is the first one
                                 // out of range.
                                 m.Indices = {0, 1, 3};
                                 return BadMeshCase{"IndexOutOfRange", m, "only 3 positions"};
                             }(),
                             [] {
                                 MeshData m = Triangle();
                                 m.Indices = {0, 1};
                                 return BadMeshCase{"IncompleteTriangle", m, "multiple of 3"};
                             }(),
                             [] {
                                 MeshData m = Triangle();
                                 // An attribute array may be left empty, as Triangle does, but
                                 // once filled it needs one entry per position; here it has 1 for
                                 // 3.
                                 m.Normals = {{0, 0, 1}};
                                 return BadMeshCase{"ShortNormals", m, "Normals"};
                             }(),
                             [] {
                                 MeshData m = Triangle();
                                 m.Weights = {{1, 0, 0, 0}, {1, 0, 0, 0}};
                                 return BadMeshCase{"ShortWeights", m, "Weights"};
                             }()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Mesh, UploadTakesNewDataAndBounds) {
    Mesh mesh(MeshUsage::Dynamic);
    EXPECT_EQ(mesh.TriangleCount(), 0u);
    // A mesh without data has no box, which Valid tells apart from a box of zero size at the
    // origin.
    EXPECT_FALSE(mesh.GetBounds().Valid);
    MeshData t = Triangle();
    t.RecalculateNormals();
    // Edges (1, 0, 0) and (0, 1, 0) give the cross product (0, 0, 1).
    EXPECT_EQ(t.Normals[0], glm::vec3(0, 0, 1));
    mesh.SetData(t);
    ASSERT_TRUE(mesh.Upload());
    EXPECT_EQ(mesh.TriangleCount(), 1u);
    EXPECT_EQ(mesh.GetBounds().Max, glm::vec3(1, 1, 0));
    // Without a GL context nothing is sent and nothing breaks.
    EXPECT_EQ(mesh.Bind(), 0);
}

TEST(Bounds, TransformedBoxCoversTheMovedCorners) {
    Bounds b;
    b.Encapsulate({-1, -1, -1});
    b.Encapsulate({1, 1, 1});
    glm::mat4 m(1.0f);
    m[0][0] = 2;                    // x doubled
    // glm matrices are indexed by column, so m[3] is the translation. The x range -1 to 1 becomes
    // -2 to 2 by the scale, then 8 to 12 by the move.
    m[3] = glm::vec4(10, 0, 0, 1);  // moved along x
    Bounds t = b.Transformed(m);
    EXPECT_EQ(t.Min, glm::vec3(8, -1, -1));
    EXPECT_EQ(t.Max, glm::vec3(12, 1, 1));
    EXPECT_EQ(t.Center(), glm::vec3(10, 0, 0));
    // An empty box stays empty; transforming its placeholder corners must not turn it into a real
    // one.
    EXPECT_FALSE(Bounds{}.Transformed(m).Valid);
}

}  // namespace
}  // namespace engine
