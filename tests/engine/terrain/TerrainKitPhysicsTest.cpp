// The set-up terrain in the physics world: bodies rest on it and drop into holes dug under them, ray casts
// see carves when they are applied, layer masks decide whether the ground is seen at all.

#include "TerrainKitTestSupport.h"

namespace engine::terrain::test {
namespace {

class TerrainKitPhysics : public TerrainKitFixture {
protected:
    SceneObject& Ball(glm::vec3 position, float radius = 0.25f) {
        SceneObject& ball = scene().CreateObject("Ball");
        ball.GetTransform().SetPosition(position);
        ball.AddComponent<SphereCollider>().Radius = radius;
        ball.AddComponent<Rigidbody>();
        return ball;
    }
    static float Height(SceneObject& object) { return object.GetTransform().Position().y; }
};

TEST_F(TerrainKitPhysics, RestingBallsFallIntoHolesDugUnderThem) {
    kit->SetupTerrain(*terrain);
    // Put down at rest: a ball dropped onto the faceted ground picks up a sideways roll at the triangle edges
    // and, without rolling resistance, would never settle.
    SceneObject& first = Ball({2.06f, 2.25f, 1.94f});
    SceneObject& second = Ball({6.06f, 2.25f, 5.94f});
    Frames(240);
    for (SceneObject* ball : {&first, &second}) {
        ASSERT_NEAR(Height(*ball), 2.25f, 0.03f);
        ASSERT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
    }

    ASSERT_TRUE(kit->ModifyImmediate(terrain, Stroke({2, 2, 2}, 1.0f)));
    ASSERT_NE(kit->ModifyBuffered(terrain, Stroke({6, 2, 6}, 1.0f)), 0u);
    Frames(60);
    // The bowls' bottoms are at 1; the balls settle in them.
    for (SceneObject* ball : {&first, &second}) {
        EXPECT_LT(Height(*ball), 1.45f) << ball->GetTransform().Position().x;
        EXPECT_GT(Height(*ball), 1.1f);
    }
}

// Only ground that moves wakes what rests on it: paint under a body, a hole dug a few units away and a
// level-wide Reset that restores that hole leave it asleep; a hole dug under it does not.
TEST_F(TerrainKitPhysics, StrokesWakeOnlyBodiesWhereTheGroundMoved) {
    kit->SetupTerrain(*terrain);
    SceneObject& ball = Ball({2.06f, 2.25f, 1.94f});
    Frames(240);
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    ASSERT_TRUE(body.IsSleeping());

    Modification paint = Stroke({2, 2.5f, 2}, 3, BrushShape::HalfSphere, ActionType::Paint);
    paint.TextureIndex = 1;
    const Modification strokes[] = {paint, Stroke({6.5f, 2, 6.5f}, 0.75f),
                                    Stroke({4, 2, 4}, 10, BrushShape::Sphere, ActionType::Reset)};
    for (const Modification& mod : strokes) {
        ASSERT_TRUE(kit->ModifyImmediate(terrain, mod));
        Frames(2);
        EXPECT_TRUE(body.IsSleeping()) << "after a stroke of size " << mod.Size;
    }
    EXPECT_NEAR(ProbeHeight(6.5f, 6.5f), 2.0f, 0.02f) << "the Reset filled the hole";
    ASSERT_TRUE(kit->ModifyImmediate(terrain, Stroke({2, 2, 2}, 1.0f)));
    Frames(2);
    EXPECT_FALSE(body.IsSleeping());
}

TEST_F(TerrainKitPhysics, ABallRollsOverTheGroundOfATerrainAwayFromTheOrigin) {
    Terrain& far = MakeTerrain("Far", "kit_far", {100, -3, 50});
    kit->SetupTerrain(far);
    SceneObject& ball = Ball({104, -0.5f, 54});
    ball.GetComponent<Rigidbody>()->SetVelocity({1.5f, 0, 0});
    Frames(60);
    EXPECT_NEAR(Height(ball), -0.75f, 0.03f);
    EXPECT_GT(ball.GetTransform().Position().x, 105.0f);
}

TEST_F(TerrainKitPhysics, RaysSeeAnImmediateCarveAtOnceAndABufferedOneOnlyOnceApplied) {
    Terrain& far = MakeTerrain("Far", "kit_far", {100, -3, 50});
    kit->SetupTerrain(far);
    ASSERT_NEAR(ProbeHeight(104, 54), -1.0f, 0.02f);

    ASSERT_TRUE(kit->ModifyImmediate(&far, Stroke({104, -1, 54}, 1.0f)));
    EXPECT_NEAR(ProbeHeight(104, 54), -2.0f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(engine.Physics().Raycast({102, 0, 54}, {1, -0.5f, 0}, 10, kGroundMask, hit));
    EXPECT_EQ(hit.Object, &far.GetObject());
    EXPECT_EQ(hit.Collider, far.GroundCollider());
    EXPECT_NEAR(hit.Point.y, 0 - 0.5f * (hit.Point.x - 102), 1e-3f);

    int applied = 0;
    kit->ModifyBuffered(&far, Stroke({106, -1, 54}, 1.0f), [&] {
        ++applied;
        EXPECT_NEAR(ProbeHeight(106, 54), -2.0f, 0.05f);
    });
    EXPECT_NEAR(ProbeHeight(106, 54), -1.0f, 0.02f);
    Frames(1);
    EXPECT_EQ(applied, 1);
    EXPECT_NEAR(ProbeHeight(106, 54), -2.0f, 0.05f);
}

TEST_F(TerrainKitPhysics, LayerMasksIncludeOrExcludeTheGround) {
    kit->SetupTerrain(*terrain);
    // An item buried half a unit under the surface, on a layer the ground probes ignore.
    SceneObject& item = scene().CreateObject("Item");
    item.SetLayer(kItemsLayer);
    item.GetTransform().SetPosition({4, 1.5f, 4});
    item.AddComponent<BoxCollider>().Size = glm::vec3(0.5f);

    struct Case {
        const char* Name;
        uint32_t Mask;
        const char* Expected;  // the object hit, "" for nothing
        float Height;
    };
    const Case cases[] = {
        {"ground", kGroundMask, "Ground", 2.0f},
        {"underground", kUndergroundMask, "Ground ray layer 10", 2.0f},
        {"ground and items", kGroundMask | kItemsMask, "Ground", 2.0f},
        {"items only", kItemsMask, "Item", 1.75f},
        {"neither", 1u << 3, "", 0},
        {"all layers", Physics::AllLayers, "Ground", 2.0f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = engine.Physics().Raycast({4, 5, 4}, {0, -1, 0}, 10, c.Mask, hit);
        if (c.Expected[0] == 0) {
            EXPECT_FALSE(found) << c.Name;
            continue;
        }
        ASSERT_TRUE(found) << c.Name;
        EXPECT_EQ(hit.Object->Name(), c.Expected) << c.Name;
        EXPECT_NEAR(hit.Point.y, c.Height, 0.02f) << c.Name;
    }

    // Dug out, the probes go on to the item.
    ASSERT_TRUE(kit->ModifyImmediate(terrain, Stroke({4, 2.1f, 4}, 1.0f)));
    RaycastHit hit;
    ASSERT_TRUE(engine.Physics().Raycast({4, 5, 4}, {0, -1, 0}, 10, kGroundMask | kItemsMask, hit));
    EXPECT_EQ(hit.Object, &item);
    ASSERT_TRUE(engine.Physics().Raycast({4, 5, 4}, {0, -1, 0}, 10, kUndergroundMask, hit));
    EXPECT_LT(hit.Point.y, 1.4f);  // the bowl's bottom; the item is not on this layer
}

}  // namespace
}  // namespace engine::terrain::test
