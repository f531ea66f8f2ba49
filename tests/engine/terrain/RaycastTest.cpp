// Ray casts and samples answered from the voxel field.

#include "TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace engine::terrain::test {
namespace {

// Checks ray casts and point samples on uneven ground full of overlapping pits. The fixture digs
// the pits with a fixed seed, and Brute marches through the sampled field in tiny steps as a slow
// reference for Raycast. Further tests compare vertical probes with slanted rays, then try the
// distance limit, degenerate input and the sides of the box. Tolerances scale with kVoxel, which
// has to match the voxel size of the terrain.
constexpr float kVoxel = 0.25f;

class VoxelTerrainRaycast : public ::testing::Test {
protected:
    void SetUp() override {
        TerrainDesc desc = SmallDesc();
        desc.NoiseAmplitude = 0.4f;
        desc.NoiseFrequency = 0.4f;
        terrain = std::make_unique<VoxelTerrain>(desc);
        terrain->Setup();
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> xz(1.5f, 10.5f), radius(0.3f, 1.0f);
        for (int i = 0; i < 30; ++i) {
            // Each probe finds the surface as it is now, so a stroke landing in an earlier pit
            // deepens it.
            const auto hit = terrain->Raycast({xz(rng), 3.9f, xz(rng)}, {0, -1, 0}, 4.0f);
            ASSERT_TRUE(hit.has_value());
            // Every third stroke, i = 0, 3, 6 and so on, is a full sphere. Centres stay within 1.5
            // to 10.5 and radii within 1, so the pits keep half a unit away from the sides.
            ASSERT_TRUE(terrain->Modify(
                Stroke(hit->Point, radius(rng), i % 3 ? BrushShape::HalfSphere : BrushShape::Sphere)));
        }
    }

    // First point along the ray where the sampled density is ground, stepping a fiftieth of a voxel.
    std::optional<float> Brute(glm::vec3 origin, glm::vec3 dir, float maxDistance) const {
        // With a voxel of 0.25 this is 0.005 units, about 1200 samples for a ray of 6 units.
        const float step = 0.02f * kVoxel;
        // Starts at 0, so an origin inside the ground gives 0. The value is a distance only if dir
        // has unit length.
        for (float t = 0; t <= maxDistance; t += step) {
            if (terrain->IsSolid(origin + dir * t)) {
                return t;
            }
        }
        return std::nullopt;
    }

    std::unique_ptr<VoxelTerrain> terrain;
};

TEST_F(VoxelTerrainRaycast, FindsTheFirstZeroCrossingLikeDenseSampling) {
    std::mt19937 rng(8);
    // Pitch runs from almost level to 1.5 radians, just short of straight down at about 1.571, so
    // these rays are slanted and do not take the path for vertical probes.
    std::uniform_real_distribution<float> xz(1.0f, 11.0f), height(3.2f, 3.9f), angle(0, 6.2831853f),
        pitch(0.05f, 1.5f);
    int hits = 0, misses = 0;
    for (int i = 0; i < 400; ++i) {
        const float a = angle(rng), p = pitch(rng);
        const glm::vec3 origin(xz(rng), height(rng), xz(rng));
        // Has unit length by construction, since the squares add up to cos²p + sin²p = 1; the
        // brute-force distance and the reported one are thus in the same units.
        const glm::vec3 dir(std::cos(a) * std::cos(p), -std::sin(p), std::sin(a) * std::cos(p));
        const auto hit = terrain->Raycast(origin, dir, 6.0f);
        const auto expected = Brute(origin, dir, 6.0f);
        // Both must agree on whether there is a hit before either distance is read.
        ASSERT_EQ(hit.has_value(), expected.has_value()) << "ray " << i;
        if (!hit) {
            ++misses;
            continue;
        }
        ++hits;
        // The sampled crossing lies within one step after the exact one.
        EXPECT_NEAR(hit->Distance, *expected, 0.03f * kVoxel) << "ray " << i;
        EXPECT_LT(glm::length(hit->Point - (origin + dir * hit->Distance)), 1e-4f);
        EXPECT_NEAR(glm::length(hit->Normal), 1.0f, 1e-4f);
        // A ray coming from the air must meet a normal that points back towards it.
        EXPECT_LT(glm::dot(hit->Normal, dir), 0.0f) << "normal faces away from the ray " << i;
    }
    // Keeps the comparison meaningful: if nearly all rays missed, both methods would agree without
    // testing any crossing.
    EXPECT_GT(hits, 300);
    EXPECT_GT(misses, 0);
}

// Rays skimming the ground a hair under its crests: the walk passes over most cell columns on their height
// bounds, and one bound set too low would let such a ray fly through the ground it touches.
TEST_F(VoxelTerrainRaycast, GrazingRaysMatchDenseSampling) {
    std::mt19937 rng(12);
    std::uniform_real_distribution<float> xz(2.0f, 10.0f), angle(0, 6.2831853f), pitch(-0.03f, 0.03f),
        below(0.0f, 0.05f * kVoxel);
    int hits = 0;
    for (int i = 0; i < 150; ++i) {
        const glm::vec3 top(xz(rng), 3.9f, xz(rng));
        const auto ground = terrain->Raycast(top, {0, -1, 0}, 4.0f);
        ASSERT_TRUE(ground.has_value());
        const float a = angle(rng), p = pitch(rng);
        const glm::vec3 dir(std::cos(a) * std::cos(p), std::sin(p), std::sin(a) * std::cos(p));
        // Two units back from just under the surface point, so the ray reaches it skimming.
        const glm::vec3 origin = ground->Point - glm::vec3(0, below(rng), 0) - dir * 2.0f;
        const auto hit = terrain->Raycast(origin, dir, 4.0f);
        const auto expected = Brute(origin, dir, 4.0f);
        ASSERT_EQ(hit.has_value(), expected.has_value()) << "ray " << i;
        if (hit) {
            ++hits;
            EXPECT_NEAR(hit->Distance, *expected, 0.03f * kVoxel) << "ray " << i;
        }
    }
    EXPECT_GT(hits, 100);
}

TEST_F(VoxelTerrainRaycast, DownwardProbesMatchSlightlyTiltedRays) {
    // The probe takes its own path; a ray off vertical by a hair goes through the general walk.
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> xz(0.5f, 11.5f), length(1.0f, 5.0f);
    for (int i = 0; i < 300; ++i) {
        const glm::vec3 origin(xz(rng), 3.6f, xz(rng));
        const float maxDistance = length(rng);
        // The direction is deliberately not of unit length; the distance must still come out in
        // world units, as it is compared with that of a normalized ray.
        const auto probe = terrain->Raycast(origin, {0, -2, 0}, maxDistance);
        // Over the longest ray of 5 units this tilt shifts the end by only 0.0005, far less than a
        // voxel, so both rays should meet the same ground.
        const auto tilted = terrain->Raycast(origin, glm::normalize(glm::vec3(1e-4f, -1, 0)), maxDistance);
        ASSERT_EQ(probe.has_value(), tilted.has_value()) << i;
        if (probe) {
            EXPECT_NEAR(probe->Distance, tilted->Distance, 1e-3f) << i;
            EXPECT_GT(glm::dot(probe->Normal, tilted->Normal), 0.99f) << i;
        }
    }
}

// A ray that reaches the ground exactly where a cell starts, with the density there above zero by less than
// the tangent threshold, hits at that point: here rays from all around aimed at the top of a hill whose peak
// sits on a voxel column, so they enter the peak's cells right at the surface.
TEST(VoxelTerrainRaycastAtCellFaces, RaysMeetingTheGroundAsTheyEnterACellHit) {
    TerrainDesc desc = SmallDesc();
    TerrainShape hill;
    hill.Center = {6, 6};
    hill.Radius = 2.5f;
    hill.Height = 0.4f;
    desc.Shapes = {hill};
    VoxelTerrain terrain(desc);
    terrain.Setup();
    const glm::vec3 peak(6, 3.4f, 6);
    for (int i = 0; i < 16; ++i) {
        for (float pitch : {0.35f, 0.6f, 1.0f}) {
            const float a = static_cast<float>(i) * 3.14159265f / 8;
            const glm::vec3 dir(std::cos(a) * std::cos(pitch), -std::sin(pitch),
                                std::sin(a) * std::cos(pitch));
            const glm::vec3 origin = peak - dir * 3.0f;
            const auto hit = terrain.Raycast(origin, dir, 6.0f);
            ASSERT_TRUE(hit.has_value()) << "ray " << i << " at pitch " << pitch;
            EXPECT_NEAR(hit->Distance, 3.0f, 0.02f) << "ray " << i << " at pitch " << pitch;
        }
    }
}

TEST_F(VoxelTerrainRaycast, RespectsTheMaximumDistance) {
    const glm::vec3 origin(6.3f, 3.9f, 6.7f);
    const auto hit = terrain->Raycast(origin, {0, -1, 0}, 4.0f);
    ASSERT_TRUE(hit.has_value());
    // The limit falls 0.01 short of the surface, a small part of a voxel, so a hit found just
    // beyond it has to be dropped.
    EXPECT_FALSE(terrain->Raycast(origin, {0, -1, 0}, hit->Distance - 0.01f).has_value());
    EXPECT_TRUE(terrain->Raycast(origin, {0, -1, 0}, hit->Distance + 0.01f).has_value());
    // Repeats the check off the vertical, because the general walk has to respect the limit as
    // well.
    const glm::vec3 slanted = glm::normalize(glm::vec3(0.3f, -1, 0.2f));
    const auto far = terrain->Raycast(origin, slanted, 6.0f);
    ASSERT_TRUE(far.has_value());
    EXPECT_FALSE(terrain->Raycast(origin, slanted, far->Distance - 0.01f).has_value());
}

TEST_F(VoxelTerrainRaycast, EdgeCases) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* Name;
        glm::vec3 Origin, Dir;
        float MaxDistance;
        bool Hits;
        float Distance;  // when it hits
    };
    const Case cases[] = {
        {"starts inside the ground", {6.0f, 1.0f, 6.0f}, {1, 0, 0}, 5.0f, true, 0.0f},
        {"starts inside, probing down", {6.0f, 1.0f, 6.0f}, {0, -1, 0}, 5.0f, true, 0.0f},
        {"points up into the sky", {6.0f, 3.8f, 6.0f}, {0, 1, 0}, 5.0f, false, 0},
        {"flies over the field", {-2.0f, 3.8f, 6.0f}, {1, 0, 0}, 20.0f, false, 0},
        {"misses the box", {-2.0f, 1.0f, -2.0f}, {-1, 0, 0}, 20.0f, false, 0},
        {"comes from above the box", {6.0f, 9.0f, 6.0f}, {0, -1, 0}, 20.0f, true, 0},
        {"zero direction", {6.0f, 3.8f, 6.0f}, {0, 0, 0}, 5.0f, false, 0},
        {"NaN direction", {6.0f, 3.8f, 6.0f}, {nan, -1, 0}, 5.0f, false, 0},
        {"NaN origin", {nan, 3.8f, 6.0f}, {0, -1, 0}, 5.0f, false, 0},
        {"negative distance", {6.0f, 3.8f, 6.0f}, {0, -1, 0}, -1.0f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto hit = terrain->Raycast(c.Origin, c.Dir, c.MaxDistance);
        ASSERT_EQ(hit.has_value(), c.Hits);
        // The ray from above the box also lists 0 but hits farther along; its origin at y = 9
        // fails the bounds test, so that 0 is not compared.
        if (hit && c.Distance == 0.0f && glm::all(glm::lessThan(c.Origin, terrain->BoundsMax()))) {
            EXPECT_EQ(hit->Distance, 0.0f);
            // Exact equality holds because a ray that starts in the ground must report its own
            // origin, with no refinement.
            EXPECT_EQ(hit->Point, c.Origin);
        }
    }
}

TEST_F(VoxelTerrainRaycast, GroundCutOpenByTheFieldsSideIsHitOnTheFace) {
    // A ray from outside the box below the surface meets the solid ground at the x = 0 face.
    const auto hit = terrain->Raycast({-1.0f, 1.0f, 6.0f}, {1, 0, 0}, 5.0f);
    ASSERT_TRUE(hit.has_value());
    // From x = -1 to the face at x = 0 is exactly one unit.
    EXPECT_NEAR(hit->Distance, 1.0f, 1e-4f);
    // On the cut face the normal is that of the box side, pointing outwards, and not a gradient of
    // the density.
    EXPECT_EQ(hit->Normal, glm::vec3(-1, 0, 0));
}

TEST_F(VoxelTerrainRaycast, SamplesReadAsAirOutsideTheBox) {
    EXPECT_TRUE(terrain->IsSolid({6.0f, 0.5f, 6.0f}));
    EXPECT_FALSE(terrain->IsSolid({6.0f, -0.5f, 6.0f}));
    EXPECT_FALSE(terrain->IsSolid({-0.1f, 0.5f, 6.0f}));
    // The field ends at 12 in z, so 12.5 is already outside.
    EXPECT_FALSE(terrain->IsSolid({6.0f, 0.5f, 12.5f}));
    // Deep ground reads as the saturated distance, in world units.
    EXPECT_NEAR(terrain->SampleDensity({6.0f, 0.5f, 6.0f}), 127.0f / VoxelTerrain::DensityPerVoxel * kVoxel,
                1e-4f);
    VoxelTerrain notSetUp(SmallDesc());
    // Before Setup there is no ground: samples read as air and rays hit nothing.
    EXPECT_FALSE(notSetUp.IsSolid({6.0f, 0.5f, 6.0f}));
    EXPECT_FALSE(notSetUp.Raycast({6.0f, 3.9f, 6.0f}, {0, -1, 0}, 5.0f).has_value());
}

}  // namespace
}  // namespace engine::terrain::test
