// Setting terrains up through the kit: inert before, carvable after, colliders and ray-cast layers, bad
// authored fields, setting up again, and copies of a set-up terrain.

#include "TerrainKitTestSupport.h"

namespace engine::terrain::test {
namespace {

using TerrainKitSetup = TerrainKitFixture;

TEST_F(TerrainKitSetup, BeforeSetupTheTerrainIsInertAndModifyIsRejectedWithAMessage) {
    EXPECT_FALSE(terrain->IsSetUp());
    EXPECT_EQ(terrain->Voxels(), nullptr);
    EXPECT_EQ(terrain->GroundCollider(), nullptr);
    EXPECT_EQ(terrain->GetObject().GetComponent<TriangleSourceCollider>(), nullptr);
    // A probe that hits nothing returns -1, so below zero means there is no ground on any layer.
    EXPECT_LT(ProbeHeight(4, 4, Physics::AllLayers), 0.0f);

    const uint64_t mark = LogMark();
    EXPECT_FALSE(kit->ModifyImmediate(terrain, Stroke({4, 2, 4}, 1)));
    EXPECT_EQ(kit->ModifyBuffered(terrain, Stroke({4, 2, 4}, 1)), 0u);
    // With no terrain given and none set up there is nothing to search, which has a message of its
    // own.
    EXPECT_FALSE(kit->ModifyImmediate(nullptr, Stroke({4, 2, 4}, 1)));
    const auto problems = ProblemsSince(mark);
    // One line for each refused call, in the order of the calls.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].Text.find("not set up"), std::string::npos) << problems[0].Text;
    EXPECT_NE(problems[1].Text.find("not set up"), std::string::npos) << problems[1].Text;
    EXPECT_NE(problems[2].Text.find("no terrain is set up"), std::string::npos) << problems[2].Text;
    EXPECT_EQ(kit->PendingCount(), 0u);
}

TEST_F(TerrainKitSetup, SetupMakesTheTerrainCarvableWithItsColliderAndMeshes) {
    kit->SetupTerrain(*terrain);
    ASSERT_TRUE(terrain->IsSetUp());
    ASSERT_NE(terrain->Voxels(), nullptr);
    // With voxels of 0.25 this is a block 8 by 4 by 8 units.
    EXPECT_EQ(terrain->Voxels()->VoxelDims(), glm::ivec3(32, 16, 32));
    EXPECT_EQ(terrain->GetObject().Layer(), kGroundLayer);
    TriangleSourceCollider* collider = terrain->GroundCollider();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(&collider->GetObject(), &terrain->GetObject());
    EXPECT_TRUE(collider->IsSimulated());
    // Set-up also enters the terrain in the kit's own list, from which null targets are resolved.
    EXPECT_EQ(kit->SetUpTerrains(), std::vector<Terrain*>{terrain});
    EXPECT_EQ(scene().FindObjectOfType<TerrainKitRuntime>(), kit);
    EXPECT_EQ(scene().GetService<TerrainKitRuntime>(), kit);

    // The renderer's hand-off: every chunk is new after a set-up, then only what a stroke remeshed.
    std::vector<int> changed;
    terrain->TakeChangedChunks(changed);
    EXPECT_EQ(static_cast<int>(changed.size()), terrain->Voxels()->ChunkCount());
    EXPECT_NEAR(ProbeHeight(4, 4), 2.0f, 0.02f);

    EXPECT_TRUE(kit->ModifyImmediate(terrain, {4, 2, 4}, BrushShape::HalfSphere, ActionType::Dig, 0, 1.0f,
                                     1.0f, 8.0f, false, false));
    EXPECT_NEAR(ProbeHeight(4, 4), 1.0f, 0.05f);
    terrain->TakeChangedChunks(changed);
    EXPECT_FALSE(changed.empty());
    // A dig of radius 1 reaches only some of the chunks; if all were reported, the renderer would
    // rebuild the whole terrain for each stroke.
    EXPECT_LT(static_cast<int>(changed.size()), terrain->Voxels()->ChunkCount());
}

TEST_F(TerrainKitSetup, ANullTerrainMeansTheSetUpTerrainThatHoldsThePoint) {
    Terrain& east = MakeTerrain("East", "kit_east", {20, 0, 0});
    kit->SetupTerrain(*terrain);
    kit->SetupTerrain(east);
    // Kept to prove that the terrain not holding the point is left alone, even away from the
    // probed spot.
    const std::vector<int> west = Densities(*terrain->Voxels());
    // x = 24 lies in the eastern terrain, which starts at 20; the first one ends at 8.
    ASSERT_TRUE(kit->ModifyImmediate(nullptr, Stroke({24, 2, 4}, 1)));
    EXPECT_NEAR(ProbeHeight(24, 4), 1.0f, 0.05f);
    EXPECT_NEAR(ProbeHeight(4, 4), 2.0f, 0.02f);
    EXPECT_EQ(Densities(*terrain->Voxels()), west);
}

TEST_F(TerrainKitSetup, ABadAuthoredFieldIsAnErrorAndLeavesTheTerrainAsItWas) {
    // First case: a terrain that was never set up stays that way.
    terrain->VoxelSize = 0;
    uint64_t mark = LogMark();
    kit->SetupTerrain(*terrain);
    EXPECT_FALSE(terrain->IsSetUp());
    auto problems = ProblemsSince(mark);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Level, LogLevel::Error);
    EXPECT_NE(problems[0].Text.find("VoxelSize"), std::string::npos) << problems[0].Text;

    terrain->VoxelSize = 0.25f;
    kit->SetupTerrain(*terrain);
    ASSERT_TRUE(kit->ModifyImmediate(terrain, Stroke({4, 2, 4}, 1)));
    const std::vector<int> dug = Densities(*terrain->Voxels());
    // Second case: the terrain is set up and has been dug. The fields have to be checked before
    // the old voxels are let go, or the bad value would cost the player's changes.
    terrain->ChunkSize = 12;
    mark = LogMark();
    kit->SetupTerrain(*terrain);
    problems = ProblemsSince(mark);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].Text.find("ChunkSize"), std::string::npos) << problems[0].Text;
    ASSERT_TRUE(terrain->IsSetUp());
    // Same densities as before the failed call, so the ground was neither cleared nor rebuilt.
    EXPECT_EQ(Densities(*terrain->Voxels()), dug);
    EXPECT_NEAR(ProbeHeight(4, 4), 1.0f, 0.05f);
}

TEST_F(TerrainKitSetup, ExtraRaycastLayersLiveOnChildObjectsThatFollowEverySetup) {
    // Lists the layers of the child objects that carry the extra ray colliders. Destroying is
    // deferred and no frame runs in this test, so children removed by a later set-up can still
    // hang on the transform and have to be skipped.
    auto rayChildren = [&] {
        std::vector<int> layers;
        for (Transform* child : terrain->GetTransform().Children()) {
            if (!child->GetObject().IsDestroyPending() &&
                child->GetObject().GetComponent<TerrainRaycastCollider>()) {
                layers.push_back(child->GetObject().Layer());
            }
        }
        return layers;
    };
    // Set before set-up, which passes the tag on to the child objects it makes.
    terrain->GetObject().SetTag("Ground");
    kit->SetupTerrain(*terrain);
    EXPECT_EQ(rayChildren(), std::vector<int>{kUndergroundLayer});
    EXPECT_EQ(terrain->RaycastLayers(), kGroundMask | kUndergroundMask);
    EXPECT_EQ(terrain->GetTransform().Children()[0]->GetObject().Tag(), "Ground");

    // Set up again with one more layer (and the collider's own layer listed, which needs no child).
    terrain->ExtraRaycastLayers.Value = kGroundMask | kUndergroundMask | (1u << 12);
    kit->SetupTerrain(*terrain);
    // The ground's own layer 9 is in the mask too but gets no child; only 10 and 12 do.
    EXPECT_EQ(rayChildren(), (std::vector<int>{kUndergroundLayer, 12}));
    // -1 is the probe's miss value, so this asks only that something was hit on the new layer.
    EXPECT_NE(ProbeHeight(4, 4, 1u << 12), -1.0f);

    terrain->ExtraRaycastLayers.Value = 0;
    kit->SetupTerrain(*terrain);
    EXPECT_TRUE(rayChildren().empty());
    EXPECT_EQ(ProbeHeight(4, 4, kUndergroundMask), -1.0f);
    // After three set-ups the terrain still has a single collider of its own, so set-up must not
    // add another each time.
    EXPECT_EQ(terrain->GetObject().GetComponents<TriangleSourceCollider>().size(), 1u);
}

TEST_F(TerrainKitSetup, SettingUpAgainAppliesWhatWasQueuedThenStartsOverFromTheAuthoredGround) {
    kit->SetupTerrain(*terrain);
    int called = 0;
    // Still in the queue when the terrain is set up again; no frame runs in between.
    const uint64_t ticket = kit->ModifyBuffered(terrain, Stroke({4, 2, 4}, 1), [&] { ++called; });
    kit->SetupTerrain(*terrain);
    // The callback ran inside SetupTerrain. The queue is worked off before the voxels are
    // replaced, so the stroke counts as applied although its hole is gone from the new ground.
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(kit->IsApplied(ticket));
    EXPECT_NEAR(ProbeHeight(4, 4), 2.0f, 0.02f);  // nothing was persisted
    EXPECT_EQ(kit->SetUpTerrains().size(), 1u);
}

TEST_F(TerrainKitSetup, ACopyOfASetUpTerrainIsNotSetUpAndLeavesTheOriginalsSources) {
    kit->SetupTerrain(*terrain);
    // Instantiate copies the colliders and the ray child along with the Terrain component, but the
    // voxels belong to the original.
    SceneObject& copy = scene().Instantiate(terrain->GetObject());
    copy.GetTransform().SetPosition({20, 0, 0});
    Terrain* copied = copy.GetComponent<Terrain>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->IsSetUp());
    for (TriangleSourceCollider* c : copy.GetComponentsInChildren<TriangleSourceCollider>()) {
        // A copied collider that kept its source would show the original's ground at the copy's
        // place and depend on an object that may be destroyed first.
        EXPECT_EQ(c->Source(), nullptr) << c->GetObject().Path();
    }
    // The copy stands at x = 20 to 28, and its middle is empty on every layer until it is set up
    // itself.
    EXPECT_EQ(ProbeHeight(24, 4, Physics::AllLayers), -1.0f);

    kit->SetupTerrain(*copied);
    EXPECT_NEAR(ProbeHeight(24, 4), 2.0f, 0.02f);
    EXPECT_NEAR(ProbeHeight(24, 4, kUndergroundMask), 2.0f, 0.02f);
    // The copy came with a ray child already; its set-up must end with one, not two.
    EXPECT_EQ(copy.GetComponentsInChildren<TerrainRaycastCollider>().size(), 1u);

    // The original goes; the copy's ground stays.
    scene().Destroy(terrain->GetObject());
    // The frame carries out the deferred destruction.
    Frames(1);
    EXPECT_EQ(ProbeHeight(4, 4, Physics::AllLayers), -1.0f);
    EXPECT_NEAR(ProbeHeight(24, 4, kGroundMask | kUndergroundMask), 2.0f, 0.02f);
    // A destroyed terrain leaves the kit's list by itself, without a call to the kit.
    EXPECT_EQ(kit->SetUpTerrains(), std::vector<Terrain*>{copied});
}

}  // namespace
}  // namespace engine::terrain::test
