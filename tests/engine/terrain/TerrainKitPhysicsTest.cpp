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

// What a ground probe through the world reports, compared field by field.
struct ProbeResult {
    bool Found = false;
    RaycastHit Hit;
};

void ExpectSameProbe(const ProbeResult& a, const ProbeResult& b, const std::string& what) {
    ASSERT_EQ(a.Found, b.Found) << what;
    if (!a.Found) {
        return;
    }
    EXPECT_EQ(a.Hit.Point, b.Hit.Point) << what;
    EXPECT_EQ(a.Hit.Normal, b.Hit.Normal) << what;
    EXPECT_EQ(a.Hit.Distance, b.Hit.Distance) << what;
    EXPECT_EQ(a.Hit.Collider, b.Hit.Collider) << what;
    EXPECT_EQ(a.Hit.Object, b.Hit.Object) << what;
    EXPECT_EQ(a.Hit.Body, b.Hit.Body) << what;
}

// Ground probes skip Bullet's broadphase when no Bullet collider is on their layers; with colliders there
// (away from the rays) the answers must not change by a bit, and they are the voxels' own answers moved to
// the terrain's place.
TEST_F(TerrainKitPhysics, GroundProbesAnswerTheSameWithOrWithoutBulletCollidersOnTheirLayers) {
    const glm::vec3 origin(100, -3, 50);
    Terrain& far = MakeTerrain("Far", "kit_far", origin);
    kit->SetupTerrain(far);
    ASSERT_TRUE(kit->ModifyImmediate(&far, Stroke(origin + glm::vec3(3, 2, 3), 1.0f)));
    ASSERT_TRUE(kit->ModifyImmediate(&far, Stroke(origin + glm::vec3(5, 2, 4.5f), 0.6f)));

    struct Ray {
        glm::vec3 Origin, Direction;
        float Length;
    };
    std::vector<Ray> rays;
    for (float x = 0.3f; x < 8; x += 0.7f) {
        for (float z = 0.2f; z < 8; z += 0.9f) {
            rays.push_back({origin + glm::vec3(x, 3.5f, z), {0, -1, 0}, 6.0f});  // the game's probes
            rays.push_back({origin + glm::vec3(x, 3.5f, z), {0, -2, 0}, 1.0f});  // too short, unnormalised
            rays.push_back({origin + glm::vec3(x, 3.5f, z), {0.4f, -1, 0.3f}, 8.0f});  // slanted
        }
    }
    const uint32_t masks[] = {kGroundMask, kUndergroundMask, kGroundMask | kUndergroundMask,
                              Physics::AllLayers};
    auto probeAll = [&] {
        std::vector<ProbeResult> out;
        for (uint32_t mask : masks) {
            for (const Ray& r : rays) {
                ProbeResult p;
                p.Found = engine.Physics().Raycast(r.Origin, r.Direction, r.Length, mask, p.Hit);
                out.push_back(p);
            }
        }
        return out;
    };
    const std::vector<ProbeResult> alone = probeAll();

    // The voxels' answers: distance as they give it, their normal normalised, the point along the ray.
    const VoxelTerrain& voxels = *far.Voxels();
    for (size_t i = 0; i < rays.size(); ++i) {
        const Ray& r = rays[i];
        const glm::vec3 dir = glm::normalize(r.Direction);
        const std::optional<RayHit> expected = voxels.Raycast(r.Origin, dir, r.Length);
        const ProbeResult& got = alone[i];
        ASSERT_EQ(got.Found, expected.has_value()) << i;
        if (!expected) {
            continue;
        }
        EXPECT_EQ(got.Hit.Distance, expected->Distance) << i;
        EXPECT_EQ(got.Hit.Normal, glm::normalize(expected->Normal)) << i;
        EXPECT_EQ(got.Hit.Point, r.Origin + dir * expected->Distance) << i;
        EXPECT_EQ(got.Hit.Collider, far.GroundCollider()) << i;
    }

    // A static box on the Ground layer and a resting ball on the Underground layer, far from every ray.
    SceneObject& box = scene().CreateObject("Box");
    box.SetLayer(kGroundLayer);
    box.GetTransform().SetPosition(origin + glm::vec3(20, 0, 20));
    box.AddComponent<BoxCollider>();
    SceneObject& ball = Ball(origin + glm::vec3(-20, 0, -20));
    ball.SetLayer(kUndergroundLayer);
    ball.GetComponent<Rigidbody>()->UseGravity = false;
    Frames(2);
    const std::vector<ProbeResult> crowded = probeAll();
    for (size_t i = 0; i < alone.size(); ++i) {
        ExpectSameProbe(
            alone[i], crowded[i],
            "ray " + std::to_string(i % rays.size()) + " mask " + std::to_string(masks[i / rays.size()]));
    }
}

// Colliders in Bullet's world on the ray: each mask sees what its layers hold, triggers only when asked, and
// a layer changed or a collider added since the last step counts at once.
TEST_F(TerrainKitPhysics, ProbesMergeTheGroundWithTheBulletCollidersOfTheirMask) {
    kit->SetupTerrain(*terrain);
    constexpr int kTriggerLayer = 12, kSpareLayer = 13;
    SceneObject& item = scene().CreateObject("Item");  // buried, under the ground at 2
    item.SetLayer(kItemsLayer);
    item.GetTransform().SetPosition({4, 1.5f, 4});
    item.AddComponent<BoxCollider>().Size = glm::vec3(0.5f);
    SceneObject& zone = scene().CreateObject("Zone");  // above the ground
    zone.SetLayer(kTriggerLayer);
    zone.GetTransform().SetPosition({4, 3, 4});
    zone.AddComponent<BoxCollider>().IsTrigger = true;
    SceneObject& ball = Ball({4, 2.6f, 4}, 0.2f);  // a body on the ground, on the default layer
    ball.GetComponent<Rigidbody>()->IsKinematic = true;
    Frames(1);

    struct Case {
        const char* Name;
        uint32_t Mask;
        bool Triggers;
        const char* Expected;  // the object hit, "" for nothing
        float Height;
    };
    const uint32_t defaultMask = 1u << 0, triggerMask = 1u << kTriggerLayer;
    const Case cases[] = {
        {"ground", kGroundMask, false, "Ground", 2.0f},
        {"ground, triggers asked", kGroundMask, true, "Ground", 2.0f},
        {"underground", kUndergroundMask, false, "Ground ray layer 10", 2.0f},
        {"items", kItemsMask, false, "Item", 1.75f},
        {"ground and items", kGroundMask | kItemsMask, false, "Ground", 2.0f},
        {"body", defaultMask, false, "Ball", 2.8f},
        {"body and ground", defaultMask | kGroundMask, false, "Ball", 2.8f},
        {"trigger not asked", triggerMask, false, "", 0},
        {"trigger asked", triggerMask, true, "Zone", 3.5f},
        {"trigger and ground, not asked", triggerMask | kGroundMask, false, "Ground", 2.0f},
        {"everything with triggers", Physics::AllLayers, true, "Zone", 3.5f},
        {"everything", Physics::AllLayers, false, "Ball", 2.8f},
        {"empty layer", 1u << kSpareLayer, true, "", 0},
        {"no layer", 0u, true, "", 0},
    };
    auto check = [&](const char* phase) {
        for (const Case& c : cases) {
            RaycastHit hit;
            const bool found = engine.Physics().Raycast({4, 5, 4}, {0, -1, 0}, 10, c.Mask, hit, c.Triggers);
            if (c.Expected[0] == 0) {
                EXPECT_FALSE(found) << phase << ": " << c.Name;
                continue;
            }
            ASSERT_TRUE(found) << phase << ": " << c.Name;
            EXPECT_EQ(hit.Object->Name(), c.Expected) << phase << ": " << c.Name;
            EXPECT_NEAR(hit.Point.y, c.Height, 0.02f) << phase << ": " << c.Name;
        }
    };
    check("after a step");

    // Changed without a step in between: the queries see it at once.
    item.SetLayer(kSpareLayer);
    RaycastHit hit;
    ASSERT_TRUE(engine.Physics().Raycast({4, 5, 4}, {0, -1, 0}, 10, 1u << kSpareLayer, hit));
    EXPECT_EQ(hit.Object, &item);
    EXPECT_FALSE(engine.Physics().Raycast({4, 5, 4}, {0, -1, 0}, 10, kItemsMask, hit));
    item.SetLayer(kItemsLayer);
    check("layer changed back");

    SceneObject& lid = scene().CreateObject("Lid");
    lid.SetLayer(kSpareLayer);
    lid.GetTransform().SetPosition({4, 4, 4});
    lid.AddComponent<BoxCollider>().Size = glm::vec3(0.5f);
    ASSERT_TRUE(engine.Physics().Raycast({4, 5, 4}, {0, -1, 0}, 10, 1u << kSpareLayer, hit));
    EXPECT_EQ(hit.Object, &lid);
    lid.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(engine.Physics().Raycast({4, 5, 4}, {0, -1, 0}, 10, 1u << kSpareLayer, hit));
    check("collider added and disabled");
}

}  // namespace
}  // namespace engine::terrain::test
