/*
 * Tests a collider that reads its triangles from a separate source object, here the support code's
 * FlatGround, instead of keeping a mesh. The fixture gives the collider a pointer to its own
 * ground; tests then punch holes in it, move or scale the collider's object, or let the source
 * answer rays itself, and check that bodies and queries follow. The ground's counters show whether
 * the source was really asked.
 */
#include "PhysicsTestSupport.h"

namespace engine::physics_test {
namespace {

// A 20 x 20 unit flat ground of 0.5 unit cells, read live from the source.
class TriangleGround : public PhysicsFixture {
protected:
    // 40 cells of 0.5 make 20 units, from -10 to 10 on both axes.
    TriangleGround() : ground(40, 0.5f) {
        SceneObject& object = scene.CreateObject("Ground");
        terrain = &object.AddComponent<TriangleSourceCollider>();
        terrain->SetSource(&ground);
    }
    // The collider points at this object, so a hole punched here needs no second SetSource.
    FlatGround ground;
    TriangleSourceCollider* terrain = nullptr;
};

TEST_F(TriangleGround, ACopiedObjectStartsWithoutTheOriginalsSource) {
    // The copy gets the collider component but not the pointer, so it needs a SetSource of its own
    // before it has any triangles.
    SceneObject& copy = scene.Instantiate(terrain->GetObject());
    EXPECT_EQ(copy.GetComponent<TriangleSourceCollider>()->Source(), nullptr);
    EXPECT_EQ(terrain->Source(), &ground);
}

TEST_F(TriangleGround, SphereRestsOnTheTriangles) {
    SceneObject& ball = Ball({0.3f, 2.0f, 0.3f});
    Step(150);
    EXPECT_NEAR(Height(ball), 0.5f, 0.02f);
    EXPECT_GT(ground.Queries, 0);
    EXPECT_EQ(terrain->AttachedRigidbody(), nullptr);
}

TEST_F(TriangleGround, RestingSphereFallsThroughAHoleDugUnderIt) {
    SceneObject& ball = Ball({0.3f, 1.0f, 0.3f});
    // Long enough for the ball to fall asleep, which the assertion below insists on: an awake ball
    // would find the hole without being told.
    Step(300);
    ASSERT_TRUE(Body(ball).IsSleeping());
    ASSERT_NEAR(Height(ball), 0.5f, 0.02f);
    ground.Punch(-1.5f, -1.5f, 1.5f, 1.5f);
    // A sleeping body isn't moved, so this notice has to wake it. The bounds cover the hole and
    // have a little height, as the ground itself is flat.
    terrain->NotifyTrianglesChanged({-1.5f, -0.1f, -1.5f}, {1.5f, 0.1f, 1.5f});
    Step(40);
    EXPECT_LT(Height(ball), -1.0f);
}

TEST_F(TriangleGround, RollingSphereDropsIntoAHoleMadeBeforeItGotThere) {
    // No notice at all: the triangles are read again for every query, so nothing is stale.
    SceneObject& ball = Ball({-6.0f, 0.5f, 0.25f});
    Step(20);
    ground.Punch(-1.0f, -1.0f, 1.0f, 1.0f);
    // At a speed of 3 the hole's edge, 5 units away, is reached in under 2 of the loop's 4
    // seconds.
    Body(ball).SetVelocity({3.0f, 0.0f, 0.0f});
    bool fell = false;
    for (int i = 0; i < 200 && !fell; ++i) {
        Step();
        fell = Height(ball) < -1.0f;
    }
    EXPECT_TRUE(fell);
    // The hole ends at x = 1, so this tells a fall through it from a fall off the ground's far
    // edge at x = 10.
    EXPECT_LT(ball.GetTransform().Position().x, 2.0f);
}

TEST_F(TriangleGround, SourceAnswersRaysAndIsMergedWithOtherHitsByDistance) {
    ground.OwnRaycast = true;
    Crate({0.0f, 2.0f, 0.0f}, glm::vec3(1.0f), "Above", false);
    Crate({5.0f, -2.0f, 0.0f}, glm::vec3(1.0f), "Below", false);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, Physics::AllLayers, hit));
    EXPECT_EQ(hit.Object->Name(), "Above");
    // The upper crate's top is at 2.5 and hides the ground, which is 5 from the ray's start.
    EXPECT_NEAR(hit.Distance, 2.5f, 1e-3f);
    ASSERT_TRUE(world.Raycast({5.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, Physics::AllLayers, hit));
    EXPECT_EQ(hit.Collider, terrain);
    EXPECT_NEAR(hit.Distance, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.Normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.Body, nullptr);
    // Both rays asked the source, including the one that ended on the crate, since the nearest hit
    // is only known after comparing.
    EXPECT_EQ(ground.OwnRays, 2);

    std::vector<RaycastHit> all =
        world.RaycastAll({5.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, Physics::AllLayers);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Collider, terrain);
    EXPECT_EQ(all[1].Object->Name(), "Below");

    // Through a hole the ray goes on to what lies below.
    ground.Punch(4.0f, -1.0f, 6.0f, 1.0f);
    ASSERT_TRUE(world.Raycast({5.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, Physics::AllLayers, hit));
    EXPECT_EQ(hit.Object->Name(), "Below");

    // The source's layer decides whether it is asked at all.
    terrain->GetObject().SetLayer(9);
    const int asked = ground.OwnRays;
    // With layer 9 masked out and no crate on this line the ray hits nothing, and the counter must
    // not move.
    ASSERT_TRUE(world.Raycast({0.0f, 5.0f, 5.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, ~(1u << 9), hit) == false);
    EXPECT_EQ(ground.OwnRays, asked);
}

TEST_F(TriangleGround, DefaultRayWalksTheSourcesTriangles) {
    RaycastHit hit;
    // OwnRaycast is left off here, so the world tests the triangles itself. The point lies inside
    // a cell, off the 0.5 grid lines.
    ASSERT_TRUE(world.Raycast({1.1f, 3.0f, -2.3f}, {0.0f, -1.0f, 0.0f}, 10.0f, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.Distance, 3.0f, 1e-4f);
    EXPECT_NEAR(hit.Normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(world.Raycast({1.1f, 3.0f, -2.3f}, {0.0f, -1.0f, 0.0f}, 2.0f, Physics::AllLayers, hit));
    // A slanted ray hits where it crosses the plane.
    const glm::vec3 dir = glm::normalize(glm::vec3(1.0f, -1.0f, 0.0f));
    ASSERT_TRUE(world.Raycast({0.0f, 2.0f, 0.0f}, dir, 10.0f, Physics::AllLayers, hit));
    // The ray falls one unit for each unit along x, so from height 2 it lands at x = 2.
    EXPECT_NEAR(hit.Point.x, 2.0f, 1e-4f);
}

TEST_F(TriangleGround, PlacedAndScaledSourceFollowsItsObject) {
    Transform& t = terrain->GetTransform();
    t.SetPosition({0.0f, 1.0f, 0.0f});
    t.SetLocalScale({2.0f, 1.0f, 2.0f});
    Step();
    // x = 15 lies beyond the unscaled ground's edge at 10, so the ball can only rest here if the
    // scale is applied.
    SceneObject& ball = Ball({15.0f, 3.0f, 0.3f});
    Step(150);
    // The ground now reaches 20 units out and lies at height 1.
    EXPECT_NEAR(Height(ball), 1.5f, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({-15.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.Point.y, 1.0f, 1e-4f);
}

TEST_F(TriangleGround, SphereCastAndOverlapSeeTheTriangles) {
    RaycastHit hit;
    ASSERT_TRUE(
        world.SphereCast({2.0f, 3.0f, 2.0f}, 0.5f, {0.0f, -1.0f, 0.0f}, 10.0f, Physics::AllLayers, hit));
    EXPECT_EQ(hit.Collider, terrain);
    EXPECT_NEAR(hit.Distance, 2.5f, 0.02f);
    // The sphere's centre is 0.2 above the ground and its radius spans several cells, yet the
    // collider must be listed once. At height 0.8 the radius of 0.5 falls short.
    EXPECT_EQ(world.OverlapSphere({2.0f, 0.2f, 2.0f}, 0.5f, Physics::AllLayers),
              (std::vector<Collider*>{terrain}));
    EXPECT_TRUE(world.OverlapSphere({2.0f, 0.8f, 2.0f}, 0.5f, Physics::AllLayers).empty());
}

TEST_F(TriangleGround, BoxSlidesOverManyTrianglesAsOverOneBox) {
    // Edges between the triangles must not throw a sliding box up or catch it: it should move as it does
    // on a box floor, set up far away as the reference.
    SceneObject& reference = Floor(0.0f);
    // Keeps the floor's top at height 0 while moving it 100 units along z, clear of the triangle
    // ground.
    reference.GetTransform().SetPosition({0.0f, -0.5f, 100.0f});
    SceneObject& onTriangles = Crate({-8.0f, 0.1f, 0.3f}, {0.6f, 0.2f, 0.4f}, "OnTriangles");
    SceneObject& onBox = Crate({-8.0f, 0.1f, 100.3f}, {0.6f, 0.2f, 0.4f}, "OnBox");
    // Both boxes settle before being pushed, so landing doesn't count towards the highest point.
    Step(30);
    Body(onTriangles).SetVelocity({6.0f, 0.0f, 0.0f});
    Body(onBox).SetVelocity({6.0f, 0.0f, 0.0f});
    float highest = 0.0f, highestReference = 0.0f;
    // 80 steps at a speed of up to 6 cover at most 9.6 units, enough to cross many cell edges
    // without leaving the ground.
    for (int i = 0; i < 80; ++i) {
        Step();
        highest = std::max(highest, Height(onTriangles));
        highestReference = std::max(highestReference, Height(onBox));
    }
    EXPECT_LT(highest, highestReference + 0.005f);
    // A box catching on an edge would lose speed and fall behind the reference.
    EXPECT_NEAR(onTriangles.GetTransform().Position().x, onBox.GetTransform().Position().x, 0.25f);
}

}  // namespace
}  // namespace engine::physics_test
