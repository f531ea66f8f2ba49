// Brush strokes on the voxel field: carved volumes, brush edges, Add, Reset, Paint and rejected strokes.

#include "TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine::terrain::test {
namespace {

constexpr float kPi = 3.14159265f;
// Must equal the voxel size of SmallDesc, since the tests convert between world units and voxels
// with it.
constexpr float kVoxel = 0.25f;

class VoxelTerrainBrush : public ::testing::Test {
protected:
    // Builds the authored ground. Tests that loop over cases call Setup again to get it back
    // between strokes.
    void SetUp() override { terrain.Setup(); }

    // Voxels that went from ground to air between two density snapshots.
    static int Carved(const std::vector<int>& before, const std::vector<int>& after) {
        int count = 0;
        for (size_t i = 0; i < before.size(); ++i) {
            // A density above 0 is ground, and 0 itself counts as air. Both snapshots must come
            // from the same field, since they are compared index by index.
            count += before[i] > 0 && after[i] <= 0;
        }
        return count;
    }

    VoxelTerrain terrain{SmallDesc()};
};

struct ShapeCase {
    const char* Name;
    Modification Mod;
    float Volume;               // analytic volume of the shape, world units
    glm::vec3 Inside, Outside;  // just inside and just outside the shape's surface (about 0.6 voxel away)
};

// Sets no action, so the caller gets Stroke's default, which digs; `upsideDown` matters to the
// stalagmite alone.
Modification Shape(BrushShape brush, glm::vec3 point, float size, bool upsideDown = false) {
    Modification mod = Stroke(point, size, brush);
    mod.StalagmiteUpsideDown = upsideDown;
    return mod;
}

float RoundedCubeVolume(float r) {
    // A box of half-edge a grown by a ball of radius c (Steiner's formula).
    const float c = 0.25f * r, a = r - c;
    // The terms are the inner box, slabs on its faces, quarter cylinders along its edges and ball
    // octants at its corners. For r = 1, a = 0.75 and c = 0.25: 3.375 + 3.375 + 0.884 + 0.065 =
    // 7.70, against 8 for a sharp cube.
    return 8 * a * a * a + 24 * a * a * c + 6 * kPi * a * c * c + 4.0f / 3.0f * kPi * c * c * c;
}

// Builds the table of strokes with their exact volumes and two probe points each. The points are
// chosen so that the shapes lie wholly in ground; a shape that broke the surface would carve less
// than its volume.
std::vector<ShapeCase> ShapeCases() {
    // Shapes sit half a voxel off the grid so that no voxel lies on a flat face, where a voxel would count
    // whole.
    const glm::vec3 deep(6.125f, 1.625f, 6.125f);  // 1.4 units of ground above, 1.6 below
    // The strokes leave StalagmiteHeight at its default, so the 8 here has to follow that default,
    // or the expected cone volume goes wrong.
    const float stalagmiteHeight = 8 * VoxelTerrain::StalagmiteHeightUnit;  // default height: 2 units
    // Offset of the probes from the surface: 0.15 / 0.25 = 0.6 voxel to either side.
    const float h = 0.15f;
    std::vector<ShapeCase> cases;
    for (float r : {1.0f, 1.25f}) {  // 4 and 5 voxels: smaller balls hold too few voxels to measure
        // For r = 1 the volume is 4.19, or about 268 voxels, so the 10% tolerance of the test
        // allows some 27 voxels of error.
        cases.push_back({"Sphere", Shape(BrushShape::Sphere, deep, r), 4.0f / 3.0f * kPi * r * r * r,
                         deep + glm::vec3(r - h, 0, 0), deep + glm::vec3(r + h, 0, 0)});
        // The half sphere is the lower half of the ball, so its probes go straight down from the
        // point.
        cases.push_back({"HalfSphere", Shape(BrushShape::HalfSphere, deep, r), 2.0f / 3.0f * kPi * r * r * r,
                         deep - glm::vec3(0, r - h, 0), deep - glm::vec3(0, r + h, 0)});
        // Box and rounding add up to a + c = r, so along an axis the flat face lies at exactly r.
        cases.push_back({"RoundedCube", Shape(BrushShape::RoundedCube, deep, r), RoundedCubeVolume(r),
                         deep + glm::vec3(r - h, 0, 0), deep + glm::vec3(r + h, 0, 0)});
    }
    // Cones of base radius 1 and height 2; at half height their radius is 0.5.
    const glm::vec3 low(6.125f, 0.625f, 6.125f), high(6.125f, 2.625f, 6.125f);
    const float coneVolume = kPi * 1.0f * stalagmiteHeight / 3.0f;
    // At 1 unit up, half the height, the cone is 0.5 wide from axis to side, so the probes at 0.3
    // and 0.7 lie on either side of its wall.
    cases.push_back({"Stalagmite", Shape(BrushShape::Stalagmite, low, 1.0f), coneVolume,
                     low + glm::vec3(0.5f - 0.2f, 1.0f, 0), low + glm::vec3(0.5f + 0.2f, 1.0f, 0)});
    cases.push_back({"StalagmiteUpsideDown", Shape(BrushShape::Stalagmite, high, 1.0f, true), coneVolume,
                     high + glm::vec3(0, -1.0f, 0.5f - 0.2f), high + glm::vec3(0, -1.0f, 0.5f + 0.2f)});
    return cases;
}

TEST_F(VoxelTerrainBrush, DigRemovesTheShapesVolume) {
    for (const ShapeCase& shape : ShapeCases()) {
        SCOPED_TRACE(std::string(shape.Name) + " size " + std::to_string(shape.Mod.Size));
        // The shapes overlap, so each case starts from fresh ground; otherwise a later one would
        // find its volume partly dug.
        terrain.Setup();
        // Checked before the stroke, so that the point being air afterwards is the stroke's doing.
        ASSERT_TRUE(terrain.IsSolid(shape.Inside));
        const std::vector<int> before = Densities(terrain);
        std::string error;
        ASSERT_TRUE(terrain.Modify(shape.Mod, &error)) << error;
        // Voxels carved times the volume of one voxel, 0.015625 cubic units.
        const float carved =
            static_cast<float>(Carved(before, Densities(terrain))) * kVoxel * kVoxel * kVoxel;
        EXPECT_NEAR(carved, shape.Volume, 0.1f * shape.Volume);
        EXPECT_FALSE(terrain.IsSolid(shape.Inside));
        EXPECT_TRUE(terrain.IsSolid(shape.Outside));
    }
}

TEST_F(VoxelTerrainBrush, HalfSphereLeavesGroundAboveThePointAlone) {
    // The point sits half-way between voxel layers 8 and 9, so no voxel lies on the bowl's rim plane.
    const glm::vec3 point(6.0f, 2.125f, 6.0f);
    const std::vector<int> before = Densities(terrain);
    // Relies on Stroke's defaults, a digging half sphere.
    ASSERT_TRUE(terrain.Modify(Stroke(point, 1.0f)));
    const std::vector<int> after = Densities(terrain);
    const glm::ivec3 dims = terrain.VoxelDims();
    int carvedBelow = 0;
    for (int z = 0; z < dims.z; ++z) {
        for (int y = 0; y < dims.y; ++y) {
            for (int x = 0; x < dims.x; ++x) {
                // Index order of the Densities snapshot: x runs fastest, then y, then z.
                const size_t i = (static_cast<size_t>(z) * dims.y + y) * dims.x + x;
                if (y * kVoxel > point.y) {
                    // Compares ground against air and not the density values, which may shift near
                    // the rim without moving a voxel across the surface.
                    ASSERT_EQ(before[i] > 0, after[i] > 0) << "voxel " << x << "," << y << "," << z;
                } else {
                    carvedBelow += before[i] > 0 && after[i] <= 0;
                }
            }
        }
    }
    // Without this a stroke that did nothing would pass the loop above.
    EXPECT_GT(carvedBelow, 0);
}

TEST_F(VoxelTerrainBrush, AddFillsTheShapeAboveGround) {
    // The ball's lowest point is 3.1, above the surface, so all the voxels inside it start as air
    // and count as filled.
    const glm::vec3 centre(6.0f, 3.5f, 6.0f);  // surface at 3, ball of radius 0.4 floating above it
    ASSERT_FALSE(terrain.IsSolid(centre));
    const std::vector<int> before = Densities(terrain);
    ASSERT_TRUE(terrain.Modify(Stroke(centre, 0.4f, BrushShape::Sphere, ActionType::Add)));
    const std::vector<int> after = Densities(terrain);
    int filled = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        filled += before[i] <= 0 && after[i] > 0;
    }
    // 0.268 cubic units, about 17 voxels. One voxel is nearly 6% of that, so the tolerance is
    // wider than for digging: 15 to 19 voxels pass.
    const float volume = 4.0f / 3.0f * kPi * 0.4f * 0.4f * 0.4f;
    EXPECT_NEAR(filled * kVoxel * kVoxel * kVoxel, volume, 0.15f * volume);
    EXPECT_TRUE(terrain.IsSolid(centre));
    EXPECT_TRUE(terrain.IsSolid(centre + glm::vec3(0.25f, 0, 0)));
    // 0.55 is outside the radius of 0.4 by 0.15, or 0.6 voxel.
    EXPECT_FALSE(terrain.IsSolid(centre + glm::vec3(0.55f, 0, 0)));
}

TEST_F(VoxelTerrainBrush, ResetRestoresTheAuthoredVoxelsExactly) {
    TerrainDesc desc = SmallDesc();
    // Noise makes the authored ground uneven, so a Reset that merely restored a flat surface would
    // fail.
    desc.NoiseAmplitude = 0.5f;
    desc.NoiseFrequency = 0.3f;
    // Two terrains from the same description; `authored` gets no strokes and serves as the
    // reference, which needs Setup to give the same voxels both times.
    VoxelTerrain noisy(desc), authored(desc);
    noisy.Setup();
    authored.Setup();
    for (float x : {5.0f, 5.5f, 6.0f, 6.5f}) {
        // The digs and the fills end within 1.6 units of the Reset's centre, well inside its
        // radius of 2.5.
        ASSERT_TRUE(noisy.Modify(Stroke({x, 3.0f, 6.0f}, 0.8f, BrushShape::Sphere)));
        ASSERT_TRUE(noisy.Modify(Stroke({x, 3.3f, 6.5f}, 0.5f, BrushShape::Sphere, ActionType::Add)));
    }
    const glm::vec3 centre(5.75f, 3.0f, 6.25f);
    const float radius = 2.5f;
    ASSERT_TRUE(noisy.Modify(Stroke(centre, radius, BrushShape::Sphere, ActionType::Reset)));
    const glm::ivec3 dims = noisy.VoxelDims();
    int inside = 0;
    for (int z = 0; z < dims.z; ++z) {
        for (int y = 0; y < dims.y; ++y) {
            for (int x = 0; x < dims.x; ++x) {
                // Voxels at least half a voxel inside the brush are fully restored.
                if (glm::length(noisy.VoxelPosition({x, y, z}) - centre) <= radius - 0.5f * kVoxel) {
                    ++inside;
                    // Exact equality, not closeness: Reset has to bring back the stored value
                    // itself.
                    ASSERT_EQ(noisy.VoxelDensity({x, y, z}), authored.VoxelDensity({x, y, z}));
                }
            }
        }
    }
    // Guards against a condition that matched too few voxels to prove anything.
    EXPECT_GT(inside, 1000);
}

TEST_F(VoxelTerrainBrush, PaintChangesMaterialAndNeverDensity) {
    const glm::vec3 point(6.0f, 3.0f, 6.0f);
    // The voxel at the stroke's centre: 6 / 0.25 = 24 and 3 / 0.25 = 12.
    const glm::ivec3 voxel(24, 12, 24);
    Modification paint = Stroke(point, 1.0f, BrushShape::Sphere, ActionType::Paint);
    paint.TextureIndex = 2;
    const std::vector<int> densities = Densities(terrain);
    // Copies of the meshes, taken before any paint, since the terrain's own meshes change with the
    // strokes.
    const std::vector<ChunkMesh> meshesBefore = [&] {
        std::vector<ChunkMesh> m;
        for (int c = 0; c < terrain.ChunkCount(); ++c)
            m.push_back(terrain.Mesh(c));
        return m;
    }();

    struct Step {
        float Opacity;
        bool IsTarget;
        float Expected;  // layer 2 weight at the centre afterwards
    };
    // Target moves the weight to the value; increments add up and clamp at 1.
    const Step steps[] = {{0.5f, true, 0.5f},
                          {0.5f, true, 0.5f},
                          {0.25f, false, 0.75f},
                          {0.5f, false, 1.0f},
                          {0.2f, true, 0.2f}};
    // The steps build on each other at the same spot: 0.5, still 0.5, 0.5 + 0.25 = 0.75, then 1.25
    // clamped to 1, and finally back down to 0.2. Reordering the table changes the expected
    // values.
    for (const Step& step : steps) {
        paint.Opacity = step.Opacity;
        paint.OpacityIsTarget = step.IsTarget;
        ASSERT_TRUE(terrain.Modify(paint));
        EXPECT_NEAR(terrain.VoxelLayerWeight(voxel, 2), step.Expected, 1.0f / 31.0f)
            << "opacity " << step.Opacity << (step.IsTarget ? " target" : " increment");
        // The two layers share a total of 1, so what layer 2 gains the base layer loses.
        EXPECT_NEAR(terrain.VoxelLayerWeight(voxel, 0), 1.0f - step.Expected, 1.0f / 31.0f);
    }
    EXPECT_EQ(Densities(terrain), densities);
    // 12 voxels are 3 units, three times the brush radius.
    EXPECT_EQ(terrain.VoxelLayerWeight(voxel + glm::ivec3(12, 0, 0), 2), 0.0f);  // outside the brush

    // The surface keeps its shape; vertices near the stroke now carry layer 2.
    float painted = 0;
    for (int c = 0; c < terrain.ChunkCount(); ++c) {
        const ChunkMesh& mesh = terrain.Mesh(c);
        // Paint must leave positions and their order untouched, or the comparison with the saved
        // copy fails.
        ASSERT_EQ(mesh.Positions, meshesBefore[c].Positions);
        for (size_t v = 0; v < mesh.Positions.size(); ++v) {
            EXPECT_NEAR(mesh.Weights[v].x + mesh.Weights[v].y + mesh.Weights[v].z + mesh.Weights[v].w, 1.0f,
                        1e-4f);
            if (glm::length(mesh.Positions[v] - point) < 0.5f) {
                // The components of Weights stand for layers 0 to 3, so z is layer 2. The highest
                // weight is kept because it fades away from the centre.
                painted = std::max(painted, mesh.Weights[v].z);
            }
        }
    }
    // 0.2 is the weight the last step left at the centre.
    EXPECT_NEAR(painted, 0.2f, 0.05f);

    // Painting the base layer to full takes the other layer away.
    paint.TextureIndex = 0;
    paint.Opacity = 1;
    paint.OpacityIsTarget = true;
    ASSERT_TRUE(terrain.Modify(paint));
    EXPECT_EQ(terrain.VoxelLayerWeight(voxel, 2), 0.0f);
    EXPECT_EQ(terrain.VoxelMaterial(voxel), 0);
}

TEST_F(VoxelTerrainBrush, RejectsInvalidModificationsWithAMessageAndNoChange) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Starts from a valid stroke and changes just the fields the case is about, so the error can
    // be put down to them.
    auto with = [](auto change) {
        Modification mod = Stroke({6.0f, 3.0f, 6.0f}, 1.0f);
        change(mod);
        return mod;
    };
    struct Case {
        const char* Name;
        Modification Mod;
        const char* Message;
    };
    const Case cases[] = {
        {"zero size", with([](Modification& m) { m.Size = 0; }), "Size"},
        {"negative size", with([](Modification& m) { m.Size = -1; }), "Size"},
        {"NaN size", with([&](Modification& m) { m.Size = nan; }), "Size"},
        {"infinite size", with([&](Modification& m) { m.Size = inf; }), "Size"},
        {"NaN point", with([&](Modification& m) { m.Point.y = nan; }), "not finite"},
        {"point beyond the margin", with([](Modification& m) {
             // With Size 1 the point may lie 1 unit outside. The field ends near x = 12, so 13.5
             // is too far.
             m.Point = {13.5f, 3.0f, 6.0f};
         }),
         "outside"},
        {"point below the field", with([](Modification& m) {
             // 1.5 below the field's floor at 0, again more than the Size of 1.
             m.Point = {6.0f, -1.5f, 6.0f};
         }),
         "outside"},
        {"unknown brush", with([](Modification& m) { m.Brush = static_cast<BrushShape>(7); }), "brush"},
        {"unknown action", with([](Modification& m) { m.Action = static_cast<ActionType>(-1); }), "action"},
        {"opacity above 1", with([](Modification& m) { m.Opacity = 2; }), "Opacity"},
        {"paint layer out of range", with([](Modification& m) {
             m.Action = ActionType::Paint;
             // Layers are numbered from 0, so with four of them 4 is the first index out of range.
             m.TextureIndex = 4;
         }),
         "TextureIndex"},
        {"flat stalagmite", with([](Modification& m) {
             m.Brush = BrushShape::Stalagmite;
             m.StalagmiteHeight = 0;
         }),
         "StalagmiteHeight"},
    };
    const std::vector<int> densities = Densities(terrain);
    std::vector<int> changed;
    // Empties the list that Setup filled, so that an empty list at the end speaks for the refused
    // strokes.
    terrain.TakeChangedChunks(changed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string error;
        EXPECT_FALSE(terrain.Modify(c.Mod, &error));
        EXPECT_NE(error.find(c.Message), std::string::npos) << error;
        // The message names the terrain as well as the field at fault.
        EXPECT_NE(error.find("test_level"), std::string::npos) << error;
    }
    EXPECT_EQ(Densities(terrain), densities);
    terrain.TakeChangedChunks(changed);
    EXPECT_TRUE(changed.empty());
}

TEST_F(VoxelTerrainBrush, StrokesJustOutsideTheBoxStillReachIn) {
    // The point may lie up to Size outside the field; a ball centred 0.5 outside the x = 0 face carves its
    // edge.
    ASSERT_TRUE(terrain.Modify(Stroke({-0.5f, 3.0f, 6.0f}, 1.0f, BrushShape::Sphere)));
    // This point is 0.61 from the ball's centre and so carved; the next is 1.62 away and stays
    // ground.
    EXPECT_FALSE(terrain.IsSolid({0.1f, 2.9f, 6.0f}));
    EXPECT_TRUE(terrain.IsSolid({0.1f, 1.5f, 6.0f}));
}

TEST_F(VoxelTerrainBrush, OnlyChunksNearTheStrokeAreRemeshed) {
    std::vector<int> changed;
    terrain.TakeChangedChunks(changed);
    // Setup marks the whole field as changed, once for each chunk; taking the list also clears it.
    EXPECT_EQ(static_cast<int>(changed.size()), terrain.ChunkCount());
    std::vector<uint32_t> versions;
    for (int c = 0; c < terrain.ChunkCount(); ++c) {
        versions.push_back(terrain.Mesh(c).Version);
    }
    const glm::vec3 point(3.0f, 3.0f, 3.0f);
    ASSERT_TRUE(terrain.Modify(Stroke(point, 0.5f)));
    terrain.TakeChangedChunks(changed);
    ASSERT_FALSE(changed.empty());
    EXPECT_LT(static_cast<int>(changed.size()), terrain.ChunkCount() / 2);
    // A stroke reaches its radius plus the 3.2-voxel density band; a chunk's mesh reads two voxels around it.
    const float reach = 0.5f / kVoxel + 3.2f + 2.0f;
    const glm::vec3 centre = point / kVoxel;
    for (int c = 0; c < terrain.ChunkCount(); ++c) {
        const bool remeshed = std::find(changed.begin(), changed.end(), c) != changed.end();
        // A remeshed chunk goes up by exactly one version and the others stay, so a chunk meshed
        // twice for one stroke would fail too.
        EXPECT_EQ(terrain.Mesh(c).Version, versions[c] + (remeshed ? 1 : 0)) << "chunk " << c;
        // The field has 6 chunks along x, 2 along y and 6 along z, with x fastest: chunk 13 is (1,
        // 0, 1).
        const int cx = c % 6, cy = (c / 6) % 2, cz = c / 12;  // chunk coordinates in voxels: 8 * (cx, cy, cz)
        const glm::vec3 lo = glm::vec3(cx, cy, cz) * 8.0f, hi = lo + 7.0f;
        // Clamping gives the point of the chunk nearest the stroke. The distance is then tested
        // per axis, a box and not a ball. With the centre at voxel 12, chunks 0 to 2 along x are
        // 5, 0 and 4 away and in reach, while chunk 3 starts 12 away. Over the three axes that
        // gives 3 * 2 * 3 = 18 of 72 chunks.
        const glm::vec3 nearest = glm::clamp(centre, lo, hi);
        const bool inReach = glm::all(glm::lessThanEqual(glm::abs(nearest - centre), glm::vec3(reach)));
        // Checked both ways: no chunk in reach may be missed and none beyond it may be remeshed.
        EXPECT_EQ(remeshed, inReach) << "chunk " << c;
    }
    terrain.TakeChangedChunks(changed);
    EXPECT_TRUE(changed.empty());
}

// A stroke that covers the whole level (the level set-up's Reset and its paint back to the top soil) changes
// only what differs from the authored ground, and remeshes only the chunks around those spots.
TEST_F(VoxelTerrainBrush, LevelWideStrokesRemeshOnlyAroundWhatTheyChange) {
    struct Case {
        const char* Name;
        ActionType SpotAction;  // what was done at the two spots first (Reset: nothing)
        Modification LevelWide;
    };
    // A half sphere works downwards from its point, so it is centred at 4.5, above the surface at
    // 3. From there even a corner of the level's surface is about 8.6 away, within the size of 9.
    Modification paintBack = Stroke({6, 4.5f, 6}, 9, BrushShape::HalfSphere, ActionType::Paint);
    paintBack.OpacityIsTarget = true;
    // The first two rows leave the ground as authored and expect no remeshing; the last two alter
    // two spots and expect it near them alone. The Reset ball reaches the corners of the field
    // too, about 8.7 from its centre.
    const Case cases[] = {
        {"ResetOverUntouchedGround", ActionType::Reset,
         Stroke({6, 2, 6}, 9, BrushShape::Sphere, ActionType::Reset)},
        {"PaintBackOverUnpaintedGround", ActionType::Reset, paintBack},
        {"ResetOverTwoHoles", ActionType::Dig, Stroke({6, 2, 6}, 9, BrushShape::Sphere, ActionType::Reset)},
        {"PaintBackOverTwoPaintedSpots", ActionType::Paint, paintBack},
    };
    // Near opposite corners, so that remeshing everything in between would be noticed.
    const glm::vec3 spots[] = {{2, 3, 2}, {10, 3, 10}};
    constexpr float kSpotSize = 0.5f;
    // Taken once from untouched ground; Setup brings each case back to the same state.
    const std::vector<int> authoredDensities = Densities(terrain), authoredMaterials = Materials(terrain);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        terrain.Setup();
        for (const glm::vec3& spot : spots) {
            if (c.SpotAction != ActionType::Reset) {
                Modification mod = Stroke(spot, kSpotSize, BrushShape::RoundedCube, c.SpotAction);
                mod.TextureIndex = 1;
                ASSERT_TRUE(terrain.Modify(mod));
            }
        }
        std::vector<int> changed;
        // Discards the chunks and bounds that Setup and the spot strokes recorded, so that what is
        // taken later comes from the level-wide stroke.
        terrain.TakeChangedChunks(changed);
        glm::vec3 min, max;
        terrain.TakeChangedBounds(min, max);

        ASSERT_TRUE(terrain.Modify(c.LevelWide));
        EXPECT_EQ(Densities(terrain), authoredDensities);
        EXPECT_EQ(Materials(terrain), authoredMaterials);
        terrain.TakeChangedChunks(changed);
        // Painting back remeshes chunks for their weights but moves no ground, so only the row
        // with holes reports changed bounds.
        EXPECT_EQ(terrain.TakeChangedBounds(min, max), c.SpotAction == ActionType::Dig)
            << "only ground that moved changes triangles";
        if (c.SpotAction == ActionType::Reset) {
            EXPECT_TRUE(changed.empty());
            // With no spots altered there is nothing for the distance check below to measure
            // against.
            continue;
        }
        EXPECT_FALSE(changed.empty());
        // A spot's changes reach its size plus the density band; a chunk's mesh reads two voxels around.
        const float reach = kSpotSize * std::sqrt(3.0f) / kVoxel + 3.2f + 2.0f;
        for (int chunk : changed) {
            const int cx = chunk % 6, cy = (chunk / 6) % 2, cz = chunk / 12;
            const glm::vec3 lo = glm::vec3(cx, cy, cz) * 8.0f, hi = lo + 7.0f;
            bool nearASpot = false;
            for (const glm::vec3& spot : spots) {
                const glm::vec3 centre = spot / kVoxel;
                // Near either spot is enough. The check goes one way: a remeshed chunk must be
                // near a spot, but a near chunk need not be remeshed.
                nearASpot =
                    nearASpot || glm::all(glm::lessThanEqual(glm::abs(glm::clamp(centre, lo, hi) - centre),
                                                             glm::vec3(reach)));
            }
            EXPECT_TRUE(nearASpot) << "chunk " << chunk;
        }
    }
}

TEST(VoxelTerrainDesc, RejectsBadDescsByField) {
    struct Case {
        // Text that the error message must contain; for shapes it includes the index in the list.
        const char* Field;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*Change)(TerrainDesc&);
    };
    const Case cases[] = {
        {"VoxelSize", [](TerrainDesc& d) { d.VoxelSize = 0; }},
        {"ExtentX", [](TerrainDesc& d) { d.ExtentX = -2; }},
        {"Depth", [](TerrainDesc& d) { d.Depth = std::numeric_limits<float>::infinity(); }},
        {"TextureLayers", [](TerrainDesc& d) { d.TextureLayers = 9; }},
        {"ChunkSize", [](TerrainDesc& d) { d.ChunkSize = 12; }},
        {"MeshThreads", [](TerrainDesc& d) { d.MeshThreads = -1; }},
        {"4096", [](TerrainDesc& d) { d.ExtentX = 5000; }},
        {"Shapes[1].Radius",
         [](TerrainDesc& d) {
             // The first shape is a valid default, so the message has to point at index 1.
             d.Shapes = {TerrainShape{}, TerrainShape{.Radius = 0}};
         }},
        {"Shapes[0].Edge",
         [](TerrainDesc& d) { d.Shapes = {TerrainShape{.Kind = TerrainShapeKind::Plateau, .Edge = -1}}; }},
        {"Shapes[0].Width",
         [](TerrainDesc& d) { d.Shapes = {TerrainShape{.Kind = TerrainShapeKind::Ridge, .Width = 0}}; }},
        {"Shapes[0].Height", [](TerrainDesc& d) { d.Shapes = {TerrainShape{.Height = NAN}}; }},
        {"Shapes[0].Center",
         [](TerrainDesc& d) {
             d.Shapes = {TerrainShape{.Center = {INFINITY, 0}}};
         }},
        {"Shapes[0].From and To must differ",
         [](TerrainDesc& d) { d.Shapes = {TerrainShape{.Kind = TerrainShapeKind::Slope}}; }},
        {"Shapes[0].Kind 9",
         [](TerrainDesc& d) { d.Shapes = {TerrainShape{.Kind = static_cast<TerrainShapeKind>(9)}}; }},
    };
    for (const Case& c : cases) {
        TerrainDesc desc = SmallDesc();
        c.Change(desc);
        try {
            // The constructor itself refuses the description; Setup is not reached.
            VoxelTerrain terrain(desc);
            // ADD_FAILURE records the miss and goes on, so the remaining rows still run.
            ADD_FAILURE() << c.Field << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.Field), std::string::npos) << e.what();
        }
    }
}

TEST(VoxelTerrainDesc, FieldIsRoundedUpToWholeChunks) {
    TerrainDesc desc = SmallDesc();
    // 10.5 / 0.25 = 42 voxels, and the next multiple of the 8-voxel chunk is 48.
    desc.ExtentX = 10.5f;  // 42 voxels -> 48
    desc.Depth = 3.1f;     // 12.4 voxels -> 16
    VoxelTerrain terrain(desc);
    EXPECT_EQ(terrain.VoxelDims(), glm::ivec3(48, 16, 48));
    terrain.Setup();
    // Dimensions divided by the chunk size: 48 / 8, 16 / 8 and 48 / 8, or 72 chunks.
    EXPECT_EQ(terrain.ChunkCount(), 6 * 2 * 6);
    // The bound is the position of the last voxel, 47 * 0.25 = 11.75, and not the full 12 units of
    // 48 voxels.
    EXPECT_EQ(terrain.BoundsMax(), glm::vec3(47, 15, 47) * 0.25f);
}

}  // namespace
}  // namespace engine::terrain::test
