// The physics triangle query: exactly the mesh triangles that intersect the box, each once.

#include "TerrainTestSupport.h"
#include "engine/terrain/ChunkTriangleIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace engine::terrain::test {
namespace {

TEST(TriangleIntersectsBox, SeparatingAxes) {
    const glm::vec3 lo(0), hi(1);
    struct Case {
        const char* Name;
        glm::vec3 Tri[3];
        bool Intersects;
    };
    // The box counts as closed, so a triangle lying against x = 1 intersects it. In the corner
    // case the triangle's plane is x + y + z = 3.9 while the box's largest sum is 3 at (1, 1, 1),
    // although the bounds overlap from 0.9 to 1.
    const Case cases[] = {
        {"inside", {{0.2f, 0.2f, 0.2f}, {0.8f, 0.2f, 0.2f}, {0.5f, 0.8f, 0.5f}}, true},
        {"crossing a face", {{0.5f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f}, {0.5f, 1.5f, 0.5f}}, true},
        {"enclosing the box's slice", {{-5, 0.5f, -5}, {5, 0.5f, -5}, {0, 0.5f, 5}}, true},
        {"touching a face", {{1, 0.2f, 0.2f}, {2, 0.2f, 0.2f}, {1, 0.8f, 0.8f}}, true},
        {"beyond a face", {{1.1f, 0, 0}, {2, 0, 0}, {1.1f, 1, 1}}, false},
        // Bounds overlap the box, but the plane passes by a corner.
        {"plane misses the corner", {{0.9f, 1.5f, 1.5f}, {1.5f, 0.9f, 1.5f}, {1.5f, 1.5f, 0.9f}}, false},
        // Bounds and plane both meet the box; only an edge cross axis separates them.
        {"edge passes the corner",
         {{1.125f, -0.875f, 1.875f}, {-0.5f, -0.625f, 0.5f}, {-1, 0.125f, -1}},
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TriangleIntersectsBox(c.Tri, lo, hi), c.Intersects) << c.Name;
    }
}

TEST(VoxelTerrainTriangleQuery, ReturnsExactlyTheTrianglesInTheBox) {
    VoxelTerrain terrain(SmallDesc());
    terrain.Setup();
    // The fixed seed repeats the same strokes and boxes on each run of one build, so a failing
    // query number can be looked at again.
    std::mt19937 rng(12);
    std::uniform_real_distribution<float> xz(1.0f, 11.0f), radius(0.3f, 1.2f), y(1.5f, 3.5f),
        size(0.05f, 2.5f);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(terrain.Modify(Stroke({xz(rng), 3.0f, xz(rng)}, radius(rng))));
    }
    for (int q = 0; q < 300; ++q) {
        const glm::vec3 centre(xz(rng), y(rng), xz(rng));
        // The height is halved to keep boxes flat around the surface: half extents reach 2.5
        // sideways but 1.25 vertically.
        const glm::vec3 half(size(rng), size(rng) * 0.5f, size(rng));
        const glm::vec3 lo = centre - half, hi = centre + half;

        // Brute force gives the reference answer: each triangle of each chunk goes through the
        // same box test that the table above checks by itself. A triangle is identified by its
        // chunk and its number within that chunk.
        std::set<std::pair<int, int>> expected;
        for (int c = 0; c < terrain.ChunkCount(); ++c) {
            const ChunkMesh& mesh = terrain.Mesh(c);
            for (size_t t = 0; t < mesh.Indices.size() / 3; ++t) {
                const glm::vec3 tri[3] = {mesh.Positions[mesh.Indices[3 * t]],
                                          mesh.Positions[mesh.Indices[3 * t + 1]],
                                          mesh.Positions[mesh.Indices[3 * t + 2]]};
                if (TriangleIntersectsBox(tri, lo, hi)) {
                    expected.insert({c, static_cast<int>(t)});
                }
            }
        }
        // A set hides repeats, so the raw number of callbacks is counted beside it; reporting one
        // triangle twice leaves the set equal but makes calls larger.
        std::set<std::pair<int, int>> got;
        int calls = 0;
        terrain.QueryTriangles(lo, hi, [&](const glm::vec3* tri, int chunk, int index) {
            ++calls;
            got.insert({chunk, index});
            const ChunkMesh& mesh = terrain.Mesh(chunk);
            for (int k = 0; k < 3; ++k) {
                // A failed ASSERT returns from the lambda alone, so the query carries on and the
                // test still reaches the comparison below. The check ties the corners passed to
                // the callback to the chunk and index passed with them.
                ASSERT_EQ(tri[k], mesh.Positions[mesh.Indices[3 * index + k]]);
            }
        });
        ASSERT_EQ(got, expected) << "query " << q;
        EXPECT_EQ(calls, static_cast<int>(got.size())) << "a triangle was reported twice";
    }
}

TEST(VoxelTerrainTriangleQuery, EmptyAndInvertedBoxes) {
    VoxelTerrain terrain(SmallDesc());
    terrain.Setup();
    int calls = 0;
    auto count = [&](const glm::vec3*, int, int) { ++calls; };
    terrain.QueryTriangles({6, 3.5f, 6}, {7, 3.7f, 7}, count);  // air above the ground
    terrain.QueryTriangles({7, 2, 7}, {6, 4, 6}, count);        // min above max
    terrain.QueryTriangles({20, 0, 20}, {30, 5, 30}, count);    // beyond the field
    EXPECT_EQ(calls, 0);
    // The ground lies at 3, so this thin box from 2.9 to 3.1 has to hit it. That shows the zero
    // above comes from the boxes and not from a query that never reports.
    terrain.QueryTriangles({6, 2.9f, 6}, {6.01f, 3.1f, 6.01f}, count);
    EXPECT_GT(calls, 0);
}

}  // namespace
}  // namespace engine::terrain::test
