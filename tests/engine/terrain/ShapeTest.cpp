// The authored ground's shape features: the surface each kind makes, how they add up, the limits of the
// field, distances on sloped ground, the Reset brush and ray casts on shaped ground, determinism.

#include "TerrainKitTestSupport.h"
#include "TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine::terrain::test {
namespace {

constexpr float kBase = 3;  // SmallDesc's flat surface

TerrainShape Round(TerrainShapeKind kind, glm::vec2 centre, float radius, float height, float edge = 1) {
    TerrainShape s;
    s.Kind = kind;
    s.Center = centre;
    s.Radius = radius;
    s.Height = height;
    s.Edge = edge;
    return s;
}

TerrainShape Line(TerrainShapeKind kind, glm::vec2 from, glm::vec2 to, float height, float width = 2) {
    TerrainShape s;
    s.Kind = kind;
    s.From = from;
    s.To = to;
    s.Height = height;
    s.Width = width;
    return s;
}

TerrainDesc ShapedDesc(std::vector<TerrainShape> shapes) {
    TerrainDesc desc = SmallDesc();
    desc.Depth = 6;  // 24 voxels: room for hills above the surface at 3
    desc.Shapes = std::move(shapes);
    return desc;
}

/// The ground's height under (x, z) (the field starts at the origin), from a ray straight down.
float SurfaceAt(const VoxelTerrain& terrain, float x, float z) {
    const auto hit = terrain.Raycast({x, 20.0f, z}, {0.0f, -1.0f, 0.0f}, 40.0f);
    return hit ? hit->Point.y : std::numeric_limits<float>::quiet_NaN();
}

struct SurfaceCase {
    const char* Name;
    TerrainShape Shape;
    glm::vec2 Column;
    float Height;  // of the surface over the column
};

std::vector<SurfaceCase> SurfaceCases() {
    using K = TerrainShapeKind;
    const TerrainShape hill = Round(K::Hill, {6, 6}, 3, 1.5f);
    const TerrainShape pit = Round(K::Hill, {6, 6}, 3, -2);
    const TerrainShape ridge = Line(K::Ridge, {2, 6}, {10, 6}, 1);
    const TerrainShape ditch = Line(K::Ridge, {2, 6}, {10, 6}, -1);
    const TerrainShape plateau = Round(K::Plateau, {6, 6}, 3, 1, 1);
    const TerrainShape basin = Round(K::Plateau, {6, 6}, 3, -1.5f, 1);
    const TerrainShape slope = Line(K::Slope, {0, 6}, {12, 6}, 1.2f);
    const TerrainShape diagonal = Line(K::Slope, {0, 0}, {4, 4}, 0.5f);
    const TerrainShape ramp = Line(K::Ramp, {4, 0}, {8, 0}, 1);
    // Hills and ridges follow (1 - d^2 / r^2)^2 of the distance d from the centre or the line; plateau
    // edges and ramps a smoothstep.
    return {
        {"HillTop", hill, {6, 6}, kBase + 1.5f},
        {"HillHalfWayOut", hill, {7.5f, 6}, kBase + 1.5f * 0.5625f},
        {"HillFlank", hill, {6, 8.25f}, kBase + 1.5f * 0.1914f},
        {"HillOutside", hill, {6, 9.3f}, kBase},
        {"PitBottom", pit, {6, 6}, kBase - 2},
        {"PitHalfWayOut", pit, {6, 4.5f}, kBase - 2 * 0.5625f},
        {"RidgeCrest", ridge, {6, 6}, kBase + 1},
        {"RidgeSide", ridge, {4, 6.5f}, kBase + 0.5625f},
        {"RidgeRoundedEnd", ridge, {10.5f, 6}, kBase + 0.5625f},
        {"RidgeBeyondItsEnd", ridge, {11.2f, 6}, kBase},
        {"RidgeBeside", ridge, {6, 7.2f}, kBase},
        {"DitchFloor", ditch, {8, 6}, kBase - 1},
        {"PlateauMiddle", plateau, {6, 6}, kBase + 1},
        {"PlateauTopNearTheEdge", plateau, {8.4f, 6}, kBase + 1},
        {"PlateauMidEdge", plateau, {6, 9}, kBase + 0.5f},
        {"PlateauEdgeQuarter", plateau, {3.25f, 6}, kBase + 0.84375f},
        {"PlateauOutside", plateau, {6, 2.4f}, kBase},
        {"BasinFloor", basin, {5, 7}, kBase - 1.5f},
        {"SlopeStart", slope, {0.5f, 3}, kBase + 0.05f},
        {"SlopeMiddle", slope, {6, 1}, kBase + 0.6f},
        {"SlopeNearTheFar", slope, {11.5f, 10}, kBase + 1.15f},
        {"DiagonalSlope", diagonal, {3, 1}, kBase + 0.25f},
        {"DiagonalSlopeBeyondTo", diagonal, {6, 6}, kBase + 0.75f},
        {"RampBefore", ramp, {2, 5}, kBase},
        {"RampMiddle", ramp, {6, 5}, kBase + 0.5f},
        {"RampThreeQuarters", ramp, {7, 9}, kBase + 0.84375f},
        {"RampAfter", ramp, {10, 2}, kBase + 1},
    };
}

TEST(AuthoredShapes, EachKindShapesTheSurface) {
    for (const SurfaceCase& c : SurfaceCases()) {
        SCOPED_TRACE(c.Name);
        VoxelTerrain terrain(ShapedDesc({c.Shape}));
        terrain.Setup();
        EXPECT_NEAR(SurfaceAt(terrain, c.Column.x, c.Column.y), c.Height, 0.02f);
    }
}

TEST(AuthoredShapes, ShapesAddUp) {
    using K = TerrainShapeKind;
    const std::vector<TerrainShape> shapes = {
        Round(K::Hill, {5, 5}, 3, 1), Line(K::Ridge, {3, 3}, {9, 8}, 0.8f),
        Line(K::Slope, {0, 0}, {0, 12}, 0.6f), Round(K::Plateau, {7, 6}, 2, -0.7f, 1.5f)};
    VoxelTerrain all(ShapedDesc(shapes));
    all.Setup();
    std::vector<std::unique_ptr<VoxelTerrain>> alone;
    for (const TerrainShape& s : shapes) {
        alone.push_back(std::make_unique<VoxelTerrain>(ShapedDesc({s})));
        alone.back()->Setup();
    }
    for (float z = 1.1f; z < 11; z += 1.3f) {
        for (float x = 0.7f; x < 11; x += 1.7f) {
            float sum = kBase;
            for (const auto& t : alone) {
                sum += SurfaceAt(*t, x, z) - kBase;
            }
            EXPECT_NEAR(SurfaceAt(all, x, z), sum, 0.03f) << "column " << x << ", " << z;
        }
    }
}

// The surface stays a voxel above the floor and a voxel under the field's top, which is Depth rounded up to
// whole chunks: 6 units fill 24 voxels (3 chunks of 8, 5.75 units from floor to top), 5 are rounded up to
// the same, and with chunks of 16 both make 32 voxels.
TEST(AuthoredShapes, SurfaceStaysInsideTheField) {
    struct Case {
        const char* Name;
        float Depth;
        int ChunkSize;
        float Height, Expected;
    };
    const Case cases[] = {
        {"MoundHeldUnderTheFieldsTop", 6, 8, 10, 5.5f},
        {"MoundOfARoundedUpField", 5, 8, 10, 5.5f},
        {"MoundOfAFieldOfLargeChunks", 6, 16, 10, 7.5f},
        {"PitHeldOverTheFloor", 6, 8, -10, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TerrainDesc desc = ShapedDesc({Round(TerrainShapeKind::Hill, {6, 6}, 4, c.Height)});
        desc.Depth = c.Depth;
        desc.ChunkSize = c.ChunkSize;
        VoxelTerrain terrain(desc);
        terrain.Setup();
        EXPECT_NEAR(SurfaceAt(terrain, 6, 6), c.Expected, 0.02f);
        EXPECT_NEAR(SurfaceAt(terrain, 6.4f, 5.8f), c.Expected, 0.02f) << "flat where it is held";
        const glm::ivec3 dims = terrain.VoxelDims();
        for (int z = 0; z < dims.z; ++z) {
            for (int x = 0; x < dims.x; ++x) {
                ASSERT_GT(terrain.VoxelDensity({x, 0, z}), 0) << "floor at " << x << ", " << z;
                ASSERT_LT(terrain.VoxelDensity({x, dims.y - 1, z}), 0) << "top at " << x << ", " << z;
            }
        }
    }
}

// Densities are distances to the surface, also where it slopes: a point a vertical offset above or below a
// tilted plane is that offset times the cosine of the tilt away from it.
TEST(AuthoredShapes, DensityIsTheDistanceToSlopedGround) {
    struct Case {
        const char* Name;
        TerrainShape Shape;
        glm::vec2 Column;
        float SurfaceHeight, Rise;  // the surface over the column and its slope there
    };
    using K = TerrainShapeKind;
    const Case cases[] = {
        {"Slope", Line(K::Slope, {0, 0}, {4, 0}, 3), {1.6f, 6.2f}, kBase + 1.2f, 0.75f},
        {"RampMiddle", Line(K::Ramp, {0, 4}, {0, 8}, 2), {6.3f, 6}, kBase + 1, 0.75f},
        // d/dd of 1.5 (1 - d^2 / 9)^2 at d = 1.5: 1.5 * 4 * 1.5 * 0.75 / 9
        {"HillFlank", Round(K::Hill, {6, 6}, 3, 1.5f), {7.5f, 6}, kBase + 1.5f * 0.5625f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        VoxelTerrain terrain(ShapedDesc({c.Shape}));
        terrain.Setup();
        const float cosine = 1.0f / std::sqrt(1.0f + c.Rise * c.Rise);
        for (float offset : {-0.4f, -0.2f, 0.2f, 0.4f}) {
            const glm::vec3 p(c.Column.x, c.SurfaceHeight + offset, c.Column.y);
            EXPECT_NEAR(terrain.SampleDensity(p), -offset * cosine, 0.02f) << "offset " << offset;
        }
    }
}

// Gentle shapes mesh without steps: every vertex of the ground's top leans no further from up than the
// steepest shape does (a voxel step would show vertices facing sideways).
TEST(AuthoredShapes, GentleShapesMeshWithoutSteps) {
    using K = TerrainShapeKind;
    // Apart from each other; the steepest rise is the ridge's flank at 1.18 (about 50 degrees).
    VoxelTerrain terrain(ShapedDesc(
        {Round(K::Hill, {3.5f, 3.5f}, 2.5f, 1.2f), Line(K::Ridge, {8.5f, 1.5f}, {9.5f, 10.5f}, 1, 2.6f),
         Round(K::Plateau, {3.5f, 9}, 1.8f, -1, 1.5f), Line(K::Ramp, {0, 0}, {12, 12}, 0.8f)}));
    terrain.Setup();
    int vertices = 0;
    float lowest = 1;
    for (int c = 0; c < terrain.ChunkCount(); ++c) {
        const ChunkMesh& mesh = terrain.Mesh(c);
        for (size_t i = 0; i < mesh.Positions.size(); ++i) {
            const glm::vec3 p = mesh.Positions[i];
            if (p.x < 0.5f || p.z < 0.5f || p.x > 11.25f || p.z > 11.25f) {
                continue;  // the field's sides
            }
            ++vertices;
            lowest = std::min(lowest, glm::normalize(mesh.Normals[i]).y);
        }
    }
    EXPECT_GT(vertices, 1500);
    EXPECT_GT(lowest, std::cos(glm::radians(55.0f)));
}

TEST(AuthoredShapes, ResetRestoresTheShapedSurface) {
    using K = TerrainShapeKind;
    const TerrainDesc desc =
        ShapedDesc({Round(K::Hill, {6, 6}, 3, 1.5f), Line(K::Ridge, {1, 9}, {11, 9}, -1)});
    VoxelTerrain carved(desc), authored(desc);
    carved.Setup();
    authored.Setup();
    for (float x : {4.5f, 6.0f, 7.5f}) {
        ASSERT_TRUE(carved.Modify(Stroke({x, 4.3f, 6}, 0.9f, BrushShape::Sphere)));
        ASSERT_TRUE(carved.Modify(Stroke({x, 2.2f, 9}, 0.6f, BrushShape::Sphere, ActionType::Add)));
    }
    ASSERT_LT(SurfaceAt(carved, 6, 6), kBase + 1);
    ASSERT_GT(SurfaceAt(carved, 6, 9), kBase - 0.5f);

    const glm::vec3 centre(6, 3, 7.5f);
    const float radius = 4;
    ASSERT_TRUE(carved.Modify(Stroke(centre, radius, BrushShape::Sphere, ActionType::Reset)));
    EXPECT_NEAR(SurfaceAt(carved, 6, 6), kBase + 1.5f, 0.02f) << "the hill's top, not the flat surface";
    EXPECT_NEAR(SurfaceAt(carved, 6, 9), kBase - 1, 0.02f) << "the ditch's floor";
    const glm::ivec3 dims = carved.VoxelDims();
    int inside = 0;
    for (int z = 0; z < dims.z; ++z) {
        for (int y = 0; y < dims.y; ++y) {
            for (int x = 0; x < dims.x; ++x) {
                if (glm::length(carved.VoxelPosition({x, y, z}) - centre) <= radius - 0.125f) {
                    ++inside;
                    ASSERT_EQ(carved.VoxelDensity({x, y, z}), authored.VoxelDensity({x, y, z}))
                        << "voxel " << x << "," << y << "," << z;
                }
            }
        }
    }
    EXPECT_GT(inside, 10000);
}

TEST(AuthoredShapes, SameDescSameGroundWhereverTheTerrainSits) {
    using K = TerrainShapeKind;
    TerrainDesc desc =
        ShapedDesc({Round(K::Hill, {3, 4}, 2.5f, 1.2f), Line(K::Ridge, {2, 10}, {10, 7}, 0.7f),
                    Round(K::Plateau, {9, 3}, 2, 1, 0.8f), Line(K::Slope, {0, 0}, {12, 3}, -0.5f)});
    VoxelTerrain first(desc), second(desc);
    desc.Origin = {-40.5f, 7.25f, 13};
    VoxelTerrain moved(desc);
    for (VoxelTerrain* t : {&first, &second, &moved}) {
        t->Setup();
    }
    EXPECT_EQ(Densities(first), Densities(second));
    std::string where;
    EXPECT_TRUE(SameMeshes(first, second, &where)) << where;
    EXPECT_EQ(Densities(first), Densities(moved)) << "shapes are placed from the field's corner";
}

// Through the kit: the Terrain component's shapes reach the voxels, and ray casts of the physics world land
// on the shaped ground, straight down or at a slant.
class ShapedTerrainKit : public TerrainKitFixture {};

TEST_F(ShapedTerrainKit, RayCastsFromAboveLandOnTheShapedSurface) {
    const glm::vec3 origin(10, -2, 20);
    Terrain& shaped = MakeTerrain("Shaped", "shaped_level", origin);
    shaped.Shapes = {Round(TerrainShapeKind::Hill, {4, 4}, 2.5f, 1.2f),
                     Line(TerrainShapeKind::Ridge, {1, 7}, {7, 7}, -0.8f, 1.5f)};
    kit->SetupTerrain(shaped);
    ASSERT_TRUE(shaped.IsSetUp());
    const float base = origin.y + 2;
    EXPECT_NEAR(ProbeHeight(origin.x + 4, origin.z + 4), base + 1.2f, 0.02f);
    EXPECT_NEAR(ProbeHeight(origin.x + 3, origin.z + 7, kUndergroundMask), base - 0.8f, 0.02f);
    EXPECT_NEAR(ProbeHeight(origin.x + 7.5f, origin.z + 1.5f), base, 0.02f);

    // Slanted rays from the level camera's side hit where the shaped surface is.
    for (const glm::vec3 target :
         {glm::vec3(4, 3.2f, 4), glm::vec3(5.2f, 2.5f, 4.6f), glm::vec3(3, 1.2f, 7)}) {
        const glm::vec3 from = origin + glm::vec3(4, 7, -2);
        RaycastHit hit;
        ASSERT_TRUE(
            engine.Physics().Raycast(from, glm::normalize(origin + target - from), 30, kGroundMask, hit));
        EXPECT_NEAR(hit.Point.y, ProbeHeight(hit.Point.x, hit.Point.z), 0.02f)
            << "hit " << hit.Point.x << ", " << hit.Point.y << ", " << hit.Point.z;
        EXPECT_GT(hit.Normal.y, 0.3f);
    }
}

}  // namespace
}  // namespace engine::terrain::test
