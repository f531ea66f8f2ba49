// Chunk meshes: agreement with the voxel ray cast, crack-free chunk borders, winding and determinism.

#include "TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <tuple>

namespace engine::terrain::test {
namespace {

constexpr float kVoxel = 0.25f;

// A dug level: bowls of several sizes, some straddling chunk borders (chunks are 2 units wide), a tunnel-like
// row of balls, a mound and a painted patch.
void DigALevel(VoxelTerrain& terrain) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> xz(2.0f, 10.0f), radius(0.3f, 1.2f);
    for (int i = 0; i < 24; ++i) {
        const glm::vec3 top(xz(rng), 3.9f, xz(rng));
        const auto hit = terrain.Raycast(top, {0, -1, 0}, 4.0f);
        ASSERT_TRUE(hit.has_value());
        ASSERT_TRUE(terrain.Modify(Stroke(hit->Point, radius(rng))));
    }
    for (float x : {4.0f, 4.5f, 5.0f, 5.5f, 6.0f}) {
        ASSERT_TRUE(terrain.Modify(Stroke({x, 2.0f, 4.0f}, 0.5f, BrushShape::Sphere)));
    }
    ASSERT_TRUE(terrain.Modify(Stroke({8.0f, 3.0f, 8.0f}, 0.5f, BrushShape::RoundedCube, ActionType::Add)));
    Modification paint = Stroke({6.0f, 3.0f, 6.0f}, 1.5f, BrushShape::Sphere, ActionType::Paint);
    paint.TextureIndex = 1;
    paint.Opacity = 0.7f;
    ASSERT_TRUE(terrain.Modify(paint));
}

class VoxelTerrainMesh : public ::testing::Test {
protected:
    void SetUp() override {
        terrain.Setup();
        DigALevel(terrain);
    }
    VoxelTerrain terrain{SmallDesc()};
};

// Height of the highest mesh triangle over (x, z), from the triangles the physics query returns.
std::optional<float> MeshTop(const VoxelTerrain& terrain, float x, float z) {
    std::optional<float> top;
    terrain.QueryTriangles(
        {x - 1e-3f, -1.0f, z - 1e-3f}, {x + 1e-3f, 10.0f, z + 1e-3f}, [&](const glm::vec3* t, int, int) {
            const glm::vec2 a(t[0].x, t[0].z), b(t[1].x, t[1].z), c(t[2].x, t[2].z), p(x, z);
            const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            if (std::abs(area) < 1e-9f) {
                return;
            }
            const float u = ((b.x - p.x) * (c.y - p.y) - (c.x - p.x) * (b.y - p.y)) / area;
            const float v = ((c.x - p.x) * (a.y - p.y) - (a.x - p.x) * (c.y - p.y)) / area;
            const float w = 1 - u - v;
            if (u < -1e-5f || v < -1e-5f || w < -1e-5f) {
                return;
            }
            const float y = u * t[0].y + v * t[1].y + w * t[2].y;
            top = top ? std::max(*top, y) : y;
        });
    return top;
}

// Ground all the way from just below p to `depth` below, and air from just above to `depth` above: a top
// surface away from the thin shelves and lips that digging on slopes leaves, which one vertex per cell cannot
// follow.
bool Thick(const VoxelTerrain& terrain, glm::vec3 p, float depth, glm::vec3 up = {0, 1, 0}) {
    for (float s = 0.1f * kVoxel; s <= depth; s += 0.1f * kVoxel) {
        if (!terrain.IsSolid(p - up * s) || terrain.IsSolid(p + up * s)) {
            return false;
        }
    }
    return true;
}

TEST_F(VoxelTerrainMesh, RayHitsAgreeWithTheMeshFromAbove) {
    // At the vertices the two must agree closely; in between, the flat triangles sag a little from the
    // trilinear surface.
    int atVertices = 0, sameNormal = 0;
    for (int c = 0; c < terrain.ChunkCount(); ++c) {
        const ChunkMesh& mesh = terrain.Mesh(c);
        for (size_t v = 0; v < mesh.Positions.size(); ++v) {
            const glm::vec3 p = mesh.Positions[v];
            if (mesh.Normals[v].y < 0.5f || !Thick(terrain, p, 1.5f * kVoxel)) {
                continue;
            }
            const auto hit = terrain.Raycast(p + glm::vec3(0, kVoxel, 0), {0, -1, 0}, 2 * kVoxel);
            ASSERT_TRUE(hit.has_value()) << "no ground under vertex at " << p.x << "," << p.y << "," << p.z;
            EXPECT_NEAR(hit->Point.y, p.y, 0.05f * kVoxel) << "vertex at " << p.x << "," << p.y << "," << p.z;
            // The ray's normal is the hit cell's own gradient, the mesh's is smoothed over the neighbours:
            // they part at the creases along bowl rims.
            EXPECT_GT(glm::dot(hit->Normal, mesh.Normals[v]), 0.0f);
            sameNormal += glm::dot(hit->Normal, mesh.Normals[v]) > 0.95f;
            ++atVertices;
        }
    }
    EXPECT_GT(atVertices, 2000);
    EXPECT_GT(sameNormal, atVertices * 8 / 10);

    int between = 0, close = 0;
    for (float x = 1.05f; x < 11.0f; x += 0.13f) {
        for (float z = 1.05f; z < 11.0f; z += 0.13f) {
            const auto hit = terrain.Raycast({x, 3.99f, z}, {0, -1, 0}, 4.0f);
            ASSERT_TRUE(hit.has_value());
            if (hit->Normal.y < 0.5f || !Thick(terrain, hit->Point, 2 * kVoxel)) {
                continue;
            }
            const auto top = MeshTop(terrain, x, z);
            ASSERT_TRUE(top.has_value()) << x << "," << z;
            // Surface nets round off sharp edges: across the right-angled rim of a bowl a flat triangle cuts
            // the corner by up to about two thirds of a voxel. Elsewhere the two agree closely.
            EXPECT_NEAR(hit->Point.y, *top, 0.75f * kVoxel) << x << "," << z;
            close += std::abs(hit->Point.y - *top) < 0.15f * kVoxel;
            ++between;
        }
    }
    EXPECT_GT(between, 4000);
    EXPECT_GT(close, between * 9 / 10);
}

TEST_F(VoxelTerrainMesh, SlantedRaysAgreeWithTheMesh) {
    // Rays aimed at vertices from a point above the level hit the surface close to the vertex.
    int checked = 0;
    for (int c = 0; c < terrain.ChunkCount(); ++c) {
        const ChunkMesh& mesh = terrain.Mesh(c);
        for (size_t v = 0; v < mesh.Positions.size(); v += 7) {
            const glm::vec3 p = mesh.Positions[v];
            if (!Thick(terrain, p, 1.5f * kVoxel, mesh.Normals[v])) {
                continue;
            }
            // From half a unit out, about 20 degrees off the normal.
            const glm::vec3 n = mesh.Normals[v];
            const glm::vec3 side =
                glm::normalize(glm::cross(n, std::abs(n.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
            const glm::vec3 from = p + 0.5f * glm::normalize(n + 0.35f * side);
            const auto hit = terrain.Raycast(from, p - from, 1.0f);
            if (!hit || glm::length(hit->Point - p) > 0.5f * kVoxel) {
                continue;  // the way to this vertex is blocked by other ground
            }
            EXPECT_LT(glm::length(hit->Point - p), 0.1f * kVoxel)
                << "vertex at " << p.x << "," << p.y << "," << p.z;
            ++checked;
        }
    }
    EXPECT_GT(checked, 200);
}

// Exact bit pattern of a position, so vertices from different chunks compare exactly.
using Key = std::tuple<uint32_t, uint32_t, uint32_t>;
Key KeyOf(glm::vec3 p) {
    uint32_t k[3];
    std::memcpy(k, &p, sizeof(k));
    return {k[0], k[1], k[2]};
}

TEST_F(VoxelTerrainMesh, ChunkBordersCloseWithoutCracks) {
    // Every triangle edge of the whole level, directed as wound, over all chunks.
    std::map<std::pair<Key, Key>, int> directed;
    for (int c = 0; c < terrain.ChunkCount(); ++c) {
        const ChunkMesh& mesh = terrain.Mesh(c);
        for (size_t i = 0; i < mesh.Indices.size(); i += 3) {
            for (int e = 0; e < 3; ++e) {
                const glm::vec3 a = mesh.Positions[mesh.Indices[i + e]];
                const glm::vec3 b = mesh.Positions[mesh.Indices[i + (e + 1) % 3]];
                ++directed[{KeyOf(a), KeyOf(b)}];
            }
        }
    }
    // The surface ends at the field's sides; edges within a voxel of them have no partner.
    const glm::vec3 lo = terrain.BoundsMin() + kVoxel, hi = terrain.BoundsMax() - kVoxel;
    auto interior = [&](const Key& k) {
        glm::vec3 p;
        const uint32_t bits[3] = {std::get<0>(k), std::get<1>(k), std::get<2>(k)};
        std::memcpy(&p, bits, sizeof(p));
        return p.x > lo.x && p.z > lo.z && p.x < hi.x && p.z < hi.z;
    };
    int open = 0, checked = 0;
    for (const auto& [edge, count] : directed) {
        if (!interior(edge.first) || !interior(edge.second)) {
            continue;
        }
        ++checked;
        // Consistent winding: each use of an edge is matched by a use in the opposite direction.
        const auto back = directed.find({edge.second, edge.first});
        const int reverse = back == directed.end() ? 0 : back->second;
        if (reverse != count) {
            ++open;
        }
    }
    EXPECT_EQ(open, 0);
    EXPECT_GT(checked, 10000);
}

TEST_F(VoxelTerrainMesh, TrianglesFaceTheAirLikeTheirNormals) {
    int agree = 0, total = 0;
    for (int c = 0; c < terrain.ChunkCount(); ++c) {
        const ChunkMesh& mesh = terrain.Mesh(c);
        for (size_t i = 0; i < mesh.Indices.size(); i += 3) {
            const glm::vec3 a = mesh.Positions[mesh.Indices[i]], b = mesh.Positions[mesh.Indices[i + 1]],
                            d = mesh.Positions[mesh.Indices[i + 2]];
            const glm::vec3 faceNormal = glm::cross(b - a, d - a);
            const glm::vec3 vertexNormal = mesh.Normals[mesh.Indices[i]] + mesh.Normals[mesh.Indices[i + 1]] +
                                           mesh.Normals[mesh.Indices[i + 2]];
            agree += glm::dot(faceNormal, vertexNormal) > 0;
            ++total;
        }
        if (!mesh.Positions.empty()) {
            // Bounds hold every vertex.
            for (const glm::vec3& p : mesh.Positions) {
                ASSERT_TRUE(glm::all(glm::greaterThanEqual(p, mesh.BoundsMin)) &&
                            glm::all(glm::lessThanEqual(p, mesh.BoundsMax)));
            }
        }
    }
    EXPECT_GT(agree, total * 99 / 100);
    EXPECT_GT(static_cast<size_t>(total), terrain.TriangleCount() / 2);
}

TEST_F(VoxelTerrainMesh, SameStrokesGiveIdenticalMeshesWithOrWithoutThreads) {
    VoxelTerrain again(SmallDesc());
    again.Setup();
    DigALevel(again);
    std::string where;
    EXPECT_TRUE(SameMeshes(terrain, again, &where)) << where;

    TerrainDesc threaded = SmallDesc();
    threaded.MeshThreads = 3;
    VoxelTerrain parallel(threaded);
    parallel.Setup();
    DigALevel(parallel);
    EXPECT_TRUE(SameMeshes(terrain, parallel, &where)) << where;
}

TEST_F(VoxelTerrainMesh, IncrementalRemeshesMatchMeshingFromScratch) {
    // Remeshing after a stroke reuses the vertices the stroke cannot reach; a terrain set up from the same
    // voxels meshes everything afresh.
    const std::string folder = ::testing::TempDir() + "terrain_mesh_scratch_" + std::to_string(::getpid());
    VoxelTerrain::DeleteAllPersisted(folder);
    ASSERT_TRUE(terrain.SaveModifiedChunks(folder));
    VoxelTerrain fresh(SmallDesc());
    fresh.SetLogSink([](int, const std::string&) {});
    fresh.Setup(folder);
    ASSERT_EQ(Densities(fresh), Densities(terrain));
    std::string where;
    EXPECT_TRUE(SameMeshes(terrain, fresh, &where)) << where;
    std::filesystem::remove_all(folder);
}

TEST(VoxelTerrainMeshSizes, ChunkSizesAgreeOnTheSurface) {
    // The same ground meshed in chunks of 8, 16 and 32 has the same triangles, only split differently.
    std::vector<size_t> triangles;
    for (int chunkSize : {8, 16, 32}) {
        TerrainDesc desc = SmallDesc();
        desc.ChunkSize = chunkSize;
        desc.ExtentX = desc.ExtentZ = 8;  // 32 voxels: whole chunks for every size
        desc.Depth = 8;
        VoxelTerrain terrain(desc);
        terrain.Setup();
        ASSERT_TRUE(terrain.Modify(Stroke({4.0f, 3.0f, 4.0f}, 1.5f)));
        ASSERT_TRUE(terrain.Modify(Stroke({2.0f, 3.0f, 5.0f}, 1.0f, BrushShape::Sphere)));
        triangles.push_back(terrain.TriangleCount());
    }
    EXPECT_EQ(triangles[0], triangles[1]);
    EXPECT_EQ(triangles[1], triangles[2]);
}

// Strokes of every kind in random order, one at a time or queued in batches: after each batch every chunk
// remeshed in part equals the same voxels meshed from scratch, vertex for vertex and index for index, with
// the same bounds and the same triangles for physics in the same order.
class PartialRemesh : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(PartialRemesh, MatchesMeshingFromScratchAfterRandomStrokes) {
    const auto [chunkSize, threads] = GetParam();
    TerrainDesc desc = SmallDesc();
    desc.ChunkSize = chunkSize;
    desc.ExtentX = desc.ExtentZ = 8;
    desc.NoiseAmplitude = 0.5f;
    desc.MeshThreads = threads;
    // A hill and a ditch, so strokes meet shaped ground as well as flat.
    TerrainShape hill;
    hill.Center = {3, 3};
    hill.Radius = 2.5f;
    hill.Height = 0.75f;
    TerrainShape ditch;
    ditch.Kind = TerrainShapeKind::Ridge;
    ditch.From = {5, 1};
    ditch.To = {6, 7};
    ditch.Width = 1.5f;
    ditch.Height = -0.5f;
    desc.Shapes = {hill, ditch};
    desc.Id = "partial_remesh_" + std::to_string(chunkSize) + "_" + std::to_string(threads);
    VoxelTerrain terrain(desc);
    terrain.Setup();
    // One per case and process: ctest runs the cases side by side, and two checkouts may test at once.
    const std::string folder = ::testing::TempDir() + desc.Id + "_" + std::to_string(::getpid());

    std::mt19937 rng(static_cast<uint32_t>(chunkSize * 10 + threads));
    std::uniform_real_distribution<float> xz(0.0f, 7.9f), y(1.5f, 3.7f), size(0.2f, 1.6f), unit(0, 1);
    auto randomStroke = [&] {
        Modification mod = Stroke({xz(rng), y(rng), xz(rng)}, size(rng));
        const float kind = unit(rng);
        mod.Action = kind < 0.55f ? ActionType::Dig
                                  : (kind < 0.75f ? ActionType::Add
                                                  : (kind < 0.9f ? ActionType::Paint : ActionType::Reset));
        mod.Brush = static_cast<BrushShape>(static_cast<int>(unit(rng) * 4) % 4);
        mod.Opacity = unit(rng) < 0.7f ? 1.0f : unit(rng);
        mod.TextureIndex = static_cast<int>(unit(rng) * 4) % 4;  // 0 paints the top soil back
        mod.StalagmiteHeight = 2 + 6 * unit(rng);
        mod.StalagmiteUpsideDown = unit(rng) < 0.3f;
        return mod;
    };
    std::vector<int> changed;
    for (int batch = 0; batch < 24; ++batch) {
        if (batch % 2 == 0) {
            ASSERT_TRUE(terrain.Modify(randomStroke()));
        } else {
            const int count = 1 + batch % 4;
            for (int i = 0; i < count; ++i) {
                terrain.Enqueue(randomStroke());
            }
            terrain.ProcessQueue(0);
        }
        terrain.TakeChangedChunks(changed);

        VoxelTerrain::DeleteAllPersisted(folder);
        ASSERT_TRUE(terrain.SaveModifiedChunks(folder));
        VoxelTerrain fresh(desc);
        fresh.SetLogSink([](int, const std::string&) {});
        fresh.Setup(folder);
        ASSERT_EQ(Densities(fresh), Densities(terrain)) << "batch " << batch;
        std::string where;
        ASSERT_TRUE(SameMeshes(terrain, fresh, &where)) << "batch " << batch << ": " << where;
        for (int c = 0; c < terrain.ChunkCount(); ++c) {
            ASSERT_EQ(terrain.Mesh(c).BoundsMin, fresh.Mesh(c).BoundsMin)
                << "batch " << batch << " chunk " << c;
            ASSERT_EQ(terrain.Mesh(c).BoundsMax, fresh.Mesh(c).BoundsMax)
                << "batch " << batch << " chunk " << c;
        }
        using Seen = std::vector<std::tuple<int, int, float, float, float>>;
        auto query = [](const VoxelTerrain& t, glm::vec3 lo, glm::vec3 hi) {
            Seen seen;
            t.QueryTriangles(lo, hi, [&](const glm::vec3* tri, int chunk, int index) {
                seen.emplace_back(chunk, index, tri[0].x, tri[1].y, tri[2].z);
            });
            return seen;
        };
        for (int q = 0; q < 6; ++q) {
            const glm::vec3 c(xz(rng), y(rng), xz(rng));
            ASSERT_EQ(query(terrain, c - 0.7f, c + 0.7f), query(fresh, c - 0.7f, c + 0.7f))
                << "batch " << batch;
        }
    }
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(ChunkSizesAndThreads, PartialRemesh,
                         ::testing::Combine(::testing::Values(8, 16, 32), ::testing::Values(0, 2)));

}  // namespace
}  // namespace engine::terrain::test
