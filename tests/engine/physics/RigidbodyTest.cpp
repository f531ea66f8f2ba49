/*
 * Exercises rigid bodies through whole world steps: free fall, forces, drag, frozen axes,
 * kinematic motion, teleports, pooling, interpolation, and compound or edited colliders. Most
 * tests place objects with the fixture's helpers, set fields on the body, step, and compare the
 * transform or velocity with a value worked out from the step length kDt and gravity kG. Changes
 * to transforms, shapes and forces are made between steps and judged after the next one. The
 * determinism test uses no fixture and builds its own world and scene twice.
 */
#include <glm/gtc/epsilon.hpp>

#include "PhysicsTestSupport.h"

namespace engine::physics_test {
namespace {

using Motion = PhysicsFixture;

TEST_F(Motion, DroppedSphereFallsWithGravity) {
    SceneObject& ball = Ball({0.0f, 20.0f, 0.0f});
    const int steps = 50;
    Step(steps);
    // Each step first adds gravity to the velocity and then moves by the new velocity, so after n
    // steps the fall is 0.5 * kG * kDt^2 * n * (n + 1). That exceeds the exact curve by 0.5 * kG *
    // kDt * t, which is the tolerance used below.
    const float t = steps * kDt;
    // Stepping gains at most one step's worth of speed over the exact curve.
    EXPECT_NEAR(Height(ball), 20.0f - 0.5f * kG * t * t, 0.5f * kG * kDt * t + 1e-3f);
    // Velocity gains the same kG * kDt in each step, so unlike the height it has no stepping error
    // and can be held to a tight tolerance.
    EXPECT_NEAR(Body(ball).Velocity().y, -kG * t, 1e-3f);
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().x, 0.0f);
}

TEST_F(Motion, SphereComesToRestOnBoxFloorAndFallsAsleep) {
    Floor(0.0f);
    SceneObject& ball = Ball({0.0f, 2.0f, 0.0f}, 0.5f);
    Step(100);
    EXPECT_NEAR(Height(ball), 0.5f, 0.02f);
    EXPECT_LT(glm::length(Body(ball).Velocity()), 0.05f);
    // Being at rest isn't enough to sleep at once; the extra steps give the body time to stay
    // still. The floor is static and so doesn't add to the awake count.
    Step(200);
    EXPECT_TRUE(Body(ball).IsSleeping());
    EXPECT_EQ(world.Stats().AwakeBodyCount, 0);
}

TEST_F(Motion, ForceModesChangeVelocityByTheirUsualAmounts) {
    struct Case {
        const char* Name;
        ForceMode Mode;
        bool Torque;
        float Expected;
    };
    // Mass 2, argument 4 along one axis, one step of 0.02 s. The sphere's inertia is 2/5 m r^2 = 0.2.
    const Case cases[] = {
        {"force", ForceMode::Force, false, 4.0f / 2.0f * kDt},
        {"acceleration", ForceMode::Acceleration, false, 4.0f * kDt},
        {"impulse", ForceMode::Impulse, false, 4.0f / 2.0f},
        {"velocity change", ForceMode::VelocityChange, false, 4.0f},
        {"torque", ForceMode::Force, true, 4.0f / 0.2f * kDt},
        {"angular acceleration", ForceMode::Acceleration, true, 4.0f * kDt},
        {"angular impulse", ForceMode::Impulse, true, 4.0f / 0.2f},
        {"angular velocity change", ForceMode::VelocityChange, true, 4.0f},
    };
    // Earlier balls stay in the world, so each case starts 10 units further along. At a speed of 4
    // a ball covers only 0.08 per step and can't reach the next one.
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SceneObject& ball = Ball({x += 10.0f, 0.0f, 0.0f}, 0.5f, 2.0f);
        Rigidbody& body = Body(ball);
        body.UseGravity = false;
        // Drag would take a little off the spin within the step and spoil the angular cases.
        body.AngularDrag = 0.0f;
        if (c.Torque) {
            body.AddTorque({0.0f, 4.0f, 0.0f}, c.Mode);
        } else {
            body.AddForce({4.0f, 0.0f, 0.0f}, c.Mode);
        }
        Step();
        const glm::vec3 changed = c.Torque ? body.AngularVelocity() : body.Velocity();
        const glm::vec3 other = c.Torque ? body.Velocity() : body.AngularVelocity();
        // The tolerance is relative because the expected values run from 0.04 for a plain force to
        // 20 for an angular impulse.
        EXPECT_NEAR(c.Torque ? changed.y : changed.x, c.Expected, c.Expected * 1e-4f);
        // A force through the centre must cause no spin, and a torque must cause no travel.
        EXPECT_FLOAT_EQ(glm::length(other), 0.0f);
    }
}

// A buried piece waits kinematic; the moment it is dug out it turns dynamic and gets a push up in the same
// frame. The push must not be lost on the switch.
TEST_F(Motion, AForceRightAfterLeavingKinematicPushesTheBody) {
    SceneObject& piece = Ball({0.0f, 0.0f, 0.0f}, 0.5f, 0.5f);
    Rigidbody& body = Body(piece);
    body.IsKinematic = true;
    // These steps let the world take the piece in as a kinematic body, so the change below is a
    // real switch and not just its starting state.
    Step(5);
    body.IsKinematic = false;
    // The force is given before any step has seen the switch, so it has to be kept until the body
    // is dynamic. 200 on a mass of 0.5 for 0.02 s gives a speed of 8, less one step of gravity.
    body.AddForce({0.0f, 200.0f, 0.0f}, ForceMode::Force);
    Step();
    EXPECT_NEAR(body.Velocity().y, 200.0f / 0.5f * kDt - kG * kDt, 0.05f);
}

TEST_F(Motion, FrozenAxesStayStill) {
    using C = RigidbodyConstraints;
    struct Case {
        const char* Name;
        C Constraints;
        bool Gravity;
        // Velocity changes applied at the start; the fields on the next line are what must remain
        // of them after the steps.
        glm::vec3 Push, Spin;
        glm::vec3 Velocity, AngularVelocity;
    };
    const Case cases[] = {
        {"free", C::None, false, {1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {4, 5, 6}},
        {"x frozen", C::FreezePositionX, false, {1, 2, 3}, {0, 0, 0}, {0, 2, 3}, {0, 0, 0}},
        {"height frozen against gravity",
         C::FreezePositionY,
         true,
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 0}},
        {"position frozen", C::FreezePosition, false, {1, 2, 3}, {4, 5, 6}, {0, 0, 0}, {4, 5, 6}},
        {"spin about y frozen", C::FreezeRotationY, false, {0, 0, 0}, {4, 5, 6}, {0, 0, 0}, {4, 0, 6}},
        {"everything frozen", C::FreezeAll, false, {1, 2, 3}, {4, 5, 6}, {0, 0, 0}, {0, 0, 0}},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SceneObject& ball = Ball({x += 10.0f, 5.0f, 0.0f});
        Rigidbody& body = Body(ball);
        body.Constraints = c.Constraints;
        body.UseGravity = c.Gravity;
        body.AngularDrag = 0.0f;
        // VelocityChange leaves mass and inertia out of it, so on a free axis the velocity
        // afterwards equals the push itself.
        body.AddForce(c.Push, ForceMode::VelocityChange);
        body.AddTorque(c.Spin, ForceMode::VelocityChange);
        // Several steps show that a frozen axis stays still, above all in the row with gravity,
        // where a new downward pull arrives in every step.
        Step(5);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(body.Velocity(), c.Velocity, 1e-4f)));
        EXPECT_TRUE(glm::all(glm::epsilonEqual(body.AngularVelocity(), c.AngularVelocity, 1e-4f)));
    }
}

TEST_F(Motion, DragSlowsByOneOverOnePlusDragTimesStep) {
    const float drags[] = {0.0f, 1.0f, 10.0f};
    float x = 0.0f;
    for (float drag : drags) {
        SCOPED_TRACE(drag);
        SceneObject& ball = Ball({x += 10.0f, 0.0f, 0.0f});
        Rigidbody& body = Body(ball);
        body.UseGravity = false;
        body.Drag = drag;
        body.SetVelocity({10.0f, 0.0f, 0.0f});
        Step();
        // With a drag of 10 the divisor is 1 + 10 * 0.02 = 1.2, which takes the speed from 10 to
        // about 8.33 in one step.
        EXPECT_NEAR(body.Velocity().x, 10.0f / (1.0f + drag * kDt), 1e-3f);
        Step(49);
        // The divisor applies once per step, so 50 steps raise it to the 50th power: a drag of 1
        // leaves 10 / 1.02^50, about 3.7.
        EXPECT_NEAR(body.Velocity().x, 10.0f / std::pow(1.0f + drag * kDt, 50.0f), 1e-3f);
    }
}

TEST_F(Motion, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Floor(0.0f);
    SceneObject& crate = Crate({0.0f, 0.5f, 0.0f});
    SceneObject& pusher = Crate({-2.0f, 0.5f, 0.0f}, glm::vec3(1.0f), "Pusher");
    Body(pusher).IsKinematic = true;
    // Lets the crate settle on the floor first, so any later sideways movement comes from the
    // pusher.
    Step(20);
    ASSERT_NEAR(crate.GetTransform().Position().x, 0.0f, 1e-3f);
    for (int i = 0; i < 60; ++i) {
        pusher.GetTransform().Translate({0.05f, 0.0f, 0.0f});
        Step();
        EXPECT_FLOAT_EQ(Body(pusher).Position().x, pusher.GetTransform().Position().x);
    }
    // Nobody sets this velocity: it comes from the transform's change over the step, 0.05 / 0.02 =
    // 2.5.
    EXPECT_NEAR(Body(pusher).Velocity().x, 0.05f / kDt, 1e-3f);
    // Sixty moves of 0.05 take the pusher from -2 to 1 and its front face to 1.5. A crate resting
    // against that face has its centre at 2, so the bound of 1.9 below leaves room for slight
    // overlap.
    EXPECT_NEAR(pusher.GetTransform().Position().x, 1.0f, 1e-4f);
    // Pushed ahead of the pusher, not through it.
    EXPECT_GT(crate.GetTransform().Position().x, 1.9f);
    EXPECT_NEAR(Height(crate), 0.5f, 0.05f);
}

TEST_F(Motion, MovePositionTakesAKinematicBodyThereInOneStep) {
    SceneObject& lift = Crate({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), "Lift");
    Body(lift).IsKinematic = true;
    // Gives the body a pose from an earlier step, from which the velocities of the move can be
    // measured.
    Step();
    Body(lift).MovePosition({0.0f, 1.0f, 0.0f});
    Body(lift).MoveRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    // MovePosition only sets a target; the transform stays where it was until the next step.
    EXPECT_FLOAT_EQ(Height(lift), 0.0f);
    Step();
    EXPECT_NEAR(Height(lift), 1.0f, 1e-5f);
    // The whole move happens within one step, so the velocities are large: 1 / 0.02 = 50 units and
    // about 78.5 radians per second.
    EXPECT_NEAR(Body(lift).Velocity().y, 1.0f / kDt, 1e-2f);
    EXPECT_NEAR(Body(lift).AngularVelocity().y, glm::radians(90.0f) / kDt, 1e-2f);
}

TEST_F(Motion, SettingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity) {
    SceneObject& ball = Ball({0.0f, 50.0f, 0.0f});
    Step(10);
    const float speed = Body(ball).Velocity().y;
    // Writing the transform of a dynamic body moves it without deriving a velocity from the jump,
    // unlike the kinematic case above. The fall speed read before it must carry on.
    ball.GetTransform().SetPosition({5.0f, 80.0f, 0.0f});
    Step();
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().x, 5.0f);
    // Gravity is added before the move, so the step's travel uses the updated speed.
    EXPECT_NEAR(Height(ball), 80.0f + (speed - kG * kDt) * kDt, 1e-4f);
    EXPECT_NEAR(Body(ball).Velocity().y, speed - kG * kDt, 1e-4f);
}

TEST_F(Motion, PooledObjectRespawnsWhereItWasPlacedWhileInactive) {
    Floor(0.0f);
    SceneObject& ball = Ball({0.0f, 3.0f, 0.0f});
    Body(ball).SetVelocity({3.0f, 0.0f, 0.0f});
    Step(30);
    ball.SetActive(false);
    EXPECT_FALSE(Body(ball).IsSimulated());
    // Placed while out of the simulation. On activation the body must start here and not at the
    // pose it had when it was switched off.
    ball.GetTransform().SetPosition({-10.0f, 5.0f, 2.0f});
    ball.SetActive(true);
    Step();
    EXPECT_NEAR(ball.GetTransform().Position().x, -10.0f, 1e-5f);
    // Starting from rest, one step adds a speed of kG * kDt and moves by that times kDt. The
    // sideways speed from before the pooling must be gone too.
    EXPECT_NEAR(Height(ball), 5.0f - kG * kDt * kDt, 1e-4f);
    EXPECT_NEAR(Body(ball).Velocity().x, 0.0f, 1e-6f);
}

TEST_F(Motion, InterpolatedTransformBlendsStepPosesWithoutCountingAsATeleport) {
    SceneObject& ball = Ball({0.0f, 10.0f, 0.0f});
    Body(ball).Interpolate = RigidbodyInterpolation::Interpolate;
    Step(10);
    const float before = Height(ball);
    Step();
    const float after = Height(ball);
    // Writes a pose halfway between the last two steps into the transform, for display only; the
    // body's own pose stays at the later one.
    world.InterpolateTransforms(0.5f);
    EXPECT_NEAR(Height(ball), (before + after) * 0.5f, 1e-4f);
    Step();
    const float v = Body(ball).Velocity().y;
    // The step has to start from the height after the previous step. If the blended height were
    // taken for a teleport, the ball would end half a step's fall too high.
    EXPECT_NEAR(Height(ball), after + v * kDt, 1e-4f);
}

TEST_F(Motion, CollidersOnChildrenFormOneBody) {
    Floor(0.0f);
    SceneObject& cart = scene.CreateObject("Cart");
    cart.GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    Rigidbody& body = cart.AddComponent<Rigidbody>();
    SceneObject& left = scene.CreateObject("Left", &cart);
    left.GetTransform().SetLocalPosition({-1.0f, 0.0f, 0.0f});
    auto& leftBox = left.AddComponent<BoxCollider>();
    SceneObject& right = scene.CreateObject("Right", &cart);
    right.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    right.GetTransform().SetLocalScale(glm::vec3(0.5f));
    // The child's scale of 0.5 shrinks both radius and offset, so the sphere's bottom is 0.5 below
    // the cart, level with the bottom of the box on the left.
    right.AddComponent<SphereCollider>().Center = {0.0f, -0.5f, 0.0f};
    // The collider finds the body on its parent object, and does so before any step has run.
    EXPECT_EQ(leftBox.AttachedRigidbody(), &body);
    Step(150);
    // Level on the box (1 high) and the sphere (radius 0.25, its centre 0.25 below the right child).
    EXPECT_NEAR(Height(cart), 0.5f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({1.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, Physics::AllLayers, hit));
    // The hit names the child that carries the collider, while the body is the parent's.
    EXPECT_EQ(hit.Object, &right);
    EXPECT_EQ(hit.Body, &body);
}

TEST_F(Motion, CollidersOfADisabledBodyTurnStatic) {
    Floor(0.0f);
    SceneObject& shelf = Crate({0.0f, 3.0f, 0.0f}, {4.0f, 0.2f, 4.0f}, "Shelf");
    // Without its body the shelf's collider still blocks others but no longer falls, so the shelf
    // hangs at height 3.
    Body(shelf).SetEnabled(false);
    SceneObject& ball = Ball({0.0f, 5.0f, 0.0f});
    Step(150);
    EXPECT_NEAR(Height(shelf), 3.0f, 1e-6f);
    // The shelf's top is at 3.1, plus the ball's radius of 0.5.
    EXPECT_NEAR(Height(ball), 3.6f, 0.02f);
    EXPECT_EQ(shelf.GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
    Body(shelf).SetEnabled(true);
    Step(60);
    EXPECT_LT(Height(shelf), 1.0f);
}

TEST_F(Motion, InstantiatedCopyGetsItsOwnBodyWithTheSameSettings) {
    SceneObject& original = Ball({0.0f, 10.0f, 0.0f});
    Body(original).Mass = 3.0f;
    Body(original).UseGravity = false;
    SceneObject& copy = scene.Instantiate(original);
    // Moved off the original before the first step, so the two balls don't start inside each other
    // and push apart.
    copy.GetTransform().SetPosition({5.0f, 10.0f, 0.0f});
    Body(copy).AddForce({3.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    Step();
    EXPECT_FLOAT_EQ(Body(copy).Mass, 3.0f);
    // An impulse of 3 on the copied mass of 3 gives a speed of 1, so this also shows that the
    // copied mass is really used.
    EXPECT_NEAR(Body(copy).Velocity().x, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Body(original).Velocity().x, 0.0f);
    EXPECT_EQ(world.Stats().BodyCount, 2);
}

TEST_F(Motion, EditedShapeAndScaleTakeEffectAtTheNextStep) {
    Floor(0.0f);
    SceneObject& ball = Ball({0.0f, 1.0f, 0.0f}, 0.5f);
    Step(100);
    ASSERT_NEAR(Height(ball), 0.5f, 0.02f);
    // The larger sphere now reaches into the floor, and the contact has to lift its centre from
    // 0.5 to 1.
    ball.GetComponent<SphereCollider>()->Radius = 1.0f;
    Step(100);
    EXPECT_NEAR(Height(ball), 1.0f, 0.02f);
    // Scale multiplies the edited radius: 2 * 1 = 2.
    ball.GetTransform().SetLocalScale(glm::vec3(2.0f));
    Step(100);
    EXPECT_NEAR(Height(ball), 2.0f, 0.02f);
}

TEST(Determinism, TheSameSceneSteppedTwiceEndsBitForBitTheSame) {
    // The world, scene and objects are local to the lambda, so the second run can't inherit
    // anything from the first.
    auto run = [] {
        PhysicsWorld world;
        Scene scene;
        world.Attach(scene);
        scene.CreateObject("Floor").AddComponent<BoxCollider>().Size = {20.0f, 1.0f, 20.0f};
        std::vector<SceneObject*> pile;
        for (int i = 0; i < 12; ++i) {
            SceneObject& o = scene.CreateObject("Item");
            // The small sideways offsets stop the items from forming a straight stack, so they
            // topple and touch in many ways, where a difference in the order of contacts would
            // show.
            o.GetTransform().SetPosition({0.3f * (i % 3), 1.0f + 0.8f * i, 0.2f * (i % 2)});
            if (i % 2) {
                o.AddComponent<SphereCollider>().Radius = 0.3f;
            } else {
                o.AddComponent<BoxCollider>().Size = glm::vec3(0.5f);
            }
            o.AddComponent<Rigidbody>();
            pile.push_back(&o);
        }
        for (int i = 0; i < 200; ++i) {
            world.Step(kDt);
        }
        std::vector<float> out;
        for (SceneObject* o : pile) {
            const glm::vec3 p = o->GetTransform().Position();
            const glm::quat q = o->GetTransform().Rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        // Locals are destroyed in reverse order, so the scene goes before the world; the world is
        // cleared while the scene's objects still exist.
        world.Clear();
        return out;
    };
    // Compares the floats exactly, with no tolerance, because a tiny difference would grow over
    // further steps.
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace engine::physics_test
