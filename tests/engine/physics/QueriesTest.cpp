/*
 * Checks the physics world's ray, sphere-cast and overlap queries against a row of static boxes
 * that the fixture builds afresh for each test. The expected numbers follow from unit-sized boxes,
 * whose near faces as seen from the origin lie at x = 2.5, 5.5 and 8.5. Some tests add a trigger,
 * a mesh or a ball to the row. Queries are expected to see new objects and layer changes at once;
 * the test that moves a static box steps the world before asking again.
 */
#include "PhysicsTestSupport.h"

namespace engine::physics_test {
namespace {

// Three static boxes in a row along +x (centres at 3, 6 and 9) on layers 0, 8 and 9.
class Queries : public PhysicsFixture {
protected:
    Queries() {
        const int layers[] = {0, 8, 9};
        for (int i = 0; i < 3; ++i) {
            SceneObject& box =
                Crate({3.0f * (i + 1), 0.0f, 0.0f}, glm::vec3(1.0f), "Box" + std::to_string(i), false);
            box.SetLayer(layers[i]);
            boxes.push_back(&box);
        }
    }
    // The direction has length 2, so the distance of 2.5 expected below holds only if the world
    // normalises it; counted in multiples of the given vector it would be 1.25.
    bool Ray(uint32_t mask, RaycastHit& hit, bool triggers = false) {
        return world.Raycast({0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, 100.0f, mask, hit, triggers);
    }
    // Ordered by distance from the origin, so an index is also the rank in which a ray along +x
    // meets the box.
    std::vector<SceneObject*> boxes;
};

TEST_F(Queries, RaycastReportsTheNearestHit) {
    RaycastHit hit;
    ASSERT_TRUE(Ray(Physics::AllLayers, hit));
    EXPECT_EQ(hit.Object, boxes[0]);
    EXPECT_EQ(hit.Collider, boxes[0]->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.Body, nullptr);
    EXPECT_NEAR(hit.Distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.Point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.Normal.x, -1.0f, 1e-3f);
    // The nearest face is 2.5 away, beyond the limit of 2.
    EXPECT_FALSE(world.Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 2.0f, Physics::AllLayers, hit));
    // A zero vector can't be normalised, so this has to count as a miss instead of producing a NaN
    // hit.
    EXPECT_FALSE(world.Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 10.0f, Physics::AllLayers, hit));
}

TEST_F(Queries, LayerMaskChoosesWhatTheRayCanHit) {
    struct Case {
        const char* Name;
        uint32_t Mask;
        int Expected;  // index of the box, -1 for no hit
    };
    // Bit n of the mask admits layer n. ~1u clears bit 0, so the ray passes through box 0 and
    // stops at box 1 on layer 8. With bits 8 and 9 both set, box 1 wins because it is nearer.
    const Case cases[] = {
        {"all layers", Physics::AllLayers, 0}, {"all but the default layer", ~1u, 1},
        {"layer 9 only", 1u << 9, 2},          {"layers 8 and 9", (1u << 8) | (1u << 9), 1},
        {"an unused layer", 1u << 20, -1},     {"nothing", 0u, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RaycastHit hit;
        const bool found = Ray(c.Mask, hit);
        EXPECT_EQ(found, c.Expected >= 0);
        // The EXPECT above doesn't stop the test, so this keeps an Expected of -1 from being used
        // as an index.
        if (found && c.Expected >= 0) {
            EXPECT_EQ(hit.Object, boxes[c.Expected]);
        }
    }
    // Layer 2 is left out of the default raycast mask while layer 8 is in it, so the ray now
    // reaches box 1.
    boxes[0]->SetLayer(2);
    RaycastHit hit;
    ASSERT_TRUE(Ray(Physics::DefaultRaycastLayers, hit));
    EXPECT_EQ(hit.Object, boxes[1]);
}

TEST_F(Queries, TriggersAreIgnoredUnlessAsked) {
    // Spans x = 0.5 to 1.5, in front of box 0, so it would be the nearest hit if triggers counted.
    SceneObject& zone = Crate({1.0f, 0.0f, 0.0f}, glm::vec3(1.0f), "Zone", false);
    zone.GetComponent<BoxCollider>()->IsTrigger = true;
    RaycastHit hit;
    ASSERT_TRUE(Ray(Physics::AllLayers, hit));
    EXPECT_EQ(hit.Object, boxes[0]);
    ASSERT_TRUE(Ray(Physics::AllLayers, hit, true));
    EXPECT_EQ(hit.Object, &zone);
    EXPECT_EQ(world.RaycastAll({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, Physics::AllLayers).size(),
              3u);
    // This sphere covers x = 0.8 to 1.2, wholly inside the zone and clear of the boxes, so the
    // trigger flag alone decides the count.
    EXPECT_EQ(world.OverlapSphere({1.0f, 0.0f, 0.0f}, 0.2f, Physics::AllLayers).size(), 0u);
    EXPECT_EQ(world.OverlapSphere({1.0f, 0.0f, 0.0f}, 0.2f, Physics::AllLayers, true).size(), 1u);
}

TEST_F(Queries, RaycastAllListsEachColliderOnceNearestFirst) {
    // A closed mesh (a tetrahedron-like tent) is crossed twice but listed once, at its nearer face.
    SceneObject& tent = scene.CreateObject("Tent");
    tent.GetTransform().SetPosition({7.5f, 0.0f, 0.0f});
    // With the object at x = 7.5 the two triangles stand at x = 7 and x = 8, in the gap between
    // box 1, which ends at 6.5, and box 2, which starts at 8.5.
    tent.AddComponent<MeshCollider>().SetMesh({{-0.5f, -1.0f, -1.0f},
                                               {-0.5f, 1.0f, -1.0f},
                                               {-0.5f, 0.0f, 1.0f},
                                               {0.5f, -1.0f, -1.0f},
                                               {0.5f, 1.0f, -1.0f},
                                               {0.5f, 0.0f, 1.0f}},
                                              {0, 1, 2, 3, 4, 5});
    std::vector<RaycastHit> hits =
        world.RaycastAll({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, Physics::AllLayers);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].Object, boxes[0]);
    EXPECT_EQ(hits[1].Object, boxes[1]);
    EXPECT_EQ(hits[2].Object, &tent);
    EXPECT_NEAR(hits[2].Distance, 7.0f, 1e-3f);
    EXPECT_EQ(hits[3].Object, boxes[2]);
    EXPECT_EQ(world.RaycastAll({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, 1u << 9).size(), 1u);
}

TEST_F(Queries, RaycastReportsTheBodyOfAMovingCollider) {
    SceneObject& ball = Ball({0.0f, 5.0f, 0.0f});
    Body(ball).UseGravity = false;
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, Physics::AllLayers, hit));
    EXPECT_EQ(hit.Body, &Body(ball));
    // The ball's top is at y = 5.5, which is 4.5 below the ray's start.
    EXPECT_NEAR(hit.Distance, 4.5f, 1e-3f);
}

TEST_F(Queries, MovedStaticColliderIsFoundAtItsNewPlaceAfterTheStep) {
    boxes[0]->GetTransform().SetPosition({3.0f, 10.0f, 0.0f});
    // The step takes up the moved transform. Box 0 must then be gone from its old place, so the
    // first ray gets through to box 1, and be found at the new one.
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Ray(Physics::AllLayers, hit));
    EXPECT_EQ(hit.Object, boxes[1]);
    ASSERT_TRUE(world.Raycast({3.0f, 20.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, Physics::AllLayers, hit));
    EXPECT_EQ(hit.Object, boxes[0]);
    EXPECT_NEAR(hit.Point.y, 10.5f, 1e-3f);
}

TEST_F(Queries, SphereCastStopsWhereTheSphereFirstTouches) {
    RaycastHit hit;
    ASSERT_TRUE(
        world.SphereCast({0.0f, 0.0f, 0.0f}, 0.5f, {1.0f, 0.0f, 0.0f}, 100.0f, Physics::AllLayers, hit));
    EXPECT_EQ(hit.Object, boxes[0]);
    // The distance is how far the sphere's centre travels, 2.5 - 0.5 = 2, while the point lies on
    // the box's face at 2.5.
    EXPECT_NEAR(hit.Distance, 2.0f, 0.02f);
    EXPECT_NEAR(hit.Point.x, 2.5f, 0.02f);
    EXPECT_NEAR(hit.Normal.x, -1.0f, 1e-2f);
    // Passing just above the boxes misses with a small sphere and touches with a big one.
    EXPECT_FALSE(
        world.SphereCast({0.0f, 1.0f, 0.0f}, 0.4f, {1.0f, 0.0f, 0.0f}, 100.0f, Physics::AllLayers, hit));
    // The box tops are at y = 0.5. From height 1 a radius of 0.4 reaches down to 0.6 and misses;
    // 0.6 reaches down to 0.4 and hits.
    EXPECT_TRUE(
        world.SphereCast({0.0f, 1.0f, 0.0f}, 0.6f, {1.0f, 0.0f, 0.0f}, 100.0f, Physics::AllLayers, hit));
}

TEST_F(Queries, OverlapSphereFindsEveryColliderWithinTheRadius) {
    // Its centre is 1.2 from the query point used below, but its surface is only 0.9 away, so a
    // radius of 1 must find it.
    SceneObject& ball = Ball({6.0f, 1.2f, 0.0f}, 0.3f);
    // Sorting by address makes the comparison independent of the order in which the overlap lists
    // its results.
    auto sorted = [](std::vector<Collider*> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    auto colliderOf = [](SceneObject* o) -> Collider* { return o->GetComponent<Collider>(); };
    // The outer boxes' nearest faces are 2.5 away, at x = 3.5 and 8.5, so a radius of 3.2 takes
    // them in and a radius of 1 doesn't.
    EXPECT_EQ(sorted(world.OverlapSphere({6.0f, 0.0f, 0.0f}, 3.2f, Physics::AllLayers)),
              sorted({colliderOf(boxes[0]), colliderOf(boxes[1]), colliderOf(boxes[2]), colliderOf(&ball)}));
    EXPECT_EQ(sorted(world.OverlapSphere({6.0f, 0.0f, 0.0f}, 1.0f, Physics::AllLayers)),
              sorted({colliderOf(boxes[1]), colliderOf(&ball)}));
    EXPECT_EQ(world.OverlapSphere({6.0f, 0.0f, 0.0f}, 1.0f, 1u << 8),
              (std::vector<Collider*>{colliderOf(boxes[1])}));
    // Wholly inside a box counts too.
    EXPECT_EQ(world.OverlapSphere({9.0f, 0.0f, 0.0f}, 0.1f, Physics::AllLayers),
              (std::vector<Collider*>{colliderOf(boxes[2])}));
    EXPECT_TRUE(world.OverlapSphere({0.0f, 5.0f, 0.0f}, 1.0f, Physics::AllLayers).empty());
}

}  // namespace
}  // namespace engine::physics_test
