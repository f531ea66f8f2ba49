/*
 * Tests the systems that move entities, from plain transform steps to forces on a simulated body.
 * TransformMovingSystem runs alone over a table of single passes. The physics fixture runs the
 * launch, velocity and force systems in a fixed-update group and then steps the simulation, so
 * requests set as components end up as body velocity. Finished moves and launches are recognised
 * by their request component being gone, and finished moves also by a MovingCompleteEvent.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/ecs/Ecs.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "game/core/DirectionalLaunchSystem.h"
#include "game/core/MotionComponents.h"
#include "game/core/PhysicForceAddSystem.h"
#include "game/core/Providers.h"
#include "game/core/TransformMovingSystem.h"
#include "game/core/VelocityMovingSystem.h"

namespace game {
namespace {

using engine::ecs::Entity;

// Compares each axis on its own, so the tolerance is per component and not a distance.
bool Near(const glm::vec3& a, const glm::vec3& b, float epsilon = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, epsilon));
}

// A Speed or Accuracy of 0 asks for the system's default, which is 2 for speed and 0.1 for
// accuracy.
struct TransformMoveCase {
    const char* Name;
    glm::vec3 Target;
    float Speed;
    float Accuracy;
    glm::vec3 Expected;
    bool Completes;
};

class TransformMovingSystemMoves : public ::testing::TestWithParam<TransformMoveCase> {
protected:
    engine::Scene scene;
    engine::ecs::World world;
    // Declared after world because it is constructed with it.
    engine::ecs::Systems group{world, "MovementSystems"};
};

TEST_P(TransformMovingSystemMoves, OnePass) {
    const TransformMoveCase& c = GetParam();
    group.Add<TransformMovingSystem>();
    group.Init();
    engine::SceneObject& object = scene.CreateObject("Mover");
    Entity entity = world.NewEntity();
    entity.Get<GameObjectProvider>().Value = &object;
    entity.Get<TransformMoving>() = {c.Target, c.Speed, c.Accuracy};

    group.Run();
    EXPECT_TRUE(Near(object.GetTransform().Position(), c.Expected)) << c.Name;
    EXPECT_EQ(entity.Has<MovingCompleteEvent>(), c.Completes) << c.Name;
    EXPECT_EQ(entity.Has<TransformMoving>(), !c.Completes) << c.Name;
    if (!c.Completes) {
        // The defaults are written back into the component, so a later pass finds 2 and 0.1 there
        // instead of 0.
        EXPECT_FLOAT_EQ(entity.Get<TransformMoving>().Speed, c.Speed == 0 ? 2.0f : c.Speed) << c.Name;
        EXPECT_FLOAT_EQ(entity.Get<TransformMoving>().Accuracy, c.Accuracy == 0 ? 0.1f : c.Accuracy)
            << c.Name;
    }
}

// Speed is the distance covered in one pass. With target 1.5 and speed 2 the object lands on the
// target instead of passing it. With target 3.05 and speed 3 it stops at 3, and the 0.05 left is
// within the accuracy of 0.1, so the move completes without a final snap.
INSTANTIATE_TEST_SUITE_P(
    Table, TransformMovingSystemMoves,
    ::testing::Values(
        TransformMoveCase{"default speed moves 2 units", {10, 0, 0}, 0, 0, {2, 0, 0}, false},
        TransformMoveCase{"own speed", {0, 0, 10}, 0.5f, 0, {0, 0, 0.5f}, false},
        TransformMoveCase{"lands exactly when closer than speed", {0, 1.5f, 0}, 0, 0, {0, 1.5f, 0}, true},
        TransformMoveCase{"within accuracy after the move", {0, 0, 3.05f}, 3, 0.1f, {0, 0, 3}, true},
        TransformMoveCase{"already within accuracy", {0.05f, 0, 0}, 2, 0.1f, {0.05f, 0, 0}, true}),
    [](const auto& info) {
        std::string name = info.param.Name;
        for (char& ch : name) {
            // Test names allow just letters, digits and underscores, and isalnum needs a value in
            // the unsigned char range.
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

TEST(TransformMovingSystem, FailsOnAnEntityWithoutAnObject) {
    engine::ecs::World world;
    engine::ecs::Systems group(world, "MovementSystems");
    group.Add<TransformMovingSystem>();
    group.Init();
    // The entity gets a move but no GameObjectProvider, which the system treats as a programming
    // error.
    world.Get<TransformMoving>(world.NewEntity()).Target = {1, 0, 0};
    EXPECT_THROW(group.Run(), std::logic_error);
}

// The fixed-update group's motion systems on a body of a real physics world without gravity.
class PhysicsMotion : public ::testing::Test {
protected:
    PhysicsMotion() {
        physics.Attach(scene);
        physics.SetGravity(glm::vec3(0.0f));
        engine::SceneObject& object = scene.CreateObject("Crate");
        object.AddComponent<engine::BoxCollider>();
        body = &object.AddComponent<engine::Rigidbody>();
        body->Mass = 2.0f;
        entity = world.NewEntity();
        entity.Get<GameObjectProvider>().Value = &object;
        entity.Get<RigidbodyProvider>().Value = body;
        // The order matters: the launch system queues an AddForce, and PhysicForceAddSystem,
        // coming later, uses it up in the same run.
        fixed.Add<DirectionalLaunchSystem>();
        fixed.Add<VelocityMovingSystem>();
        fixed.Add<PhysicForceAddSystem>();
        // The clock is injected ahead of Init so that the systems have it when they start.
        fixed.Inject(clock);
        fixed.Init();
    }

    // One physics step as the engine runs it: the fixed-update group, then the simulation.
    void Step() {
        // A frame of 0.02 seconds amounts to one fixed step, so the first NextFixedStep must
        // succeed.
        clock.BeginFrame(0.02);
        ASSERT_TRUE(clock.NextFixedStep());
        fixed.Run();
        physics.Step(clock.FixedDeltaTime());
        clock.NextFixedStep();
    }

    engine::PhysicsWorld physics;
    engine::Scene scene;
    engine::ecs::World world;
    engine::Clock clock;
    engine::ecs::Systems fixed{world, " - FIXED UPDATE"};
    engine::Rigidbody* body = nullptr;
    Entity entity;
};

TEST_F(PhysicsMotion, VelocityMovingSpeedsTheBodyTowardTheTargetAndStopsOnArrival) {
    engine::SceneObject& target = scene.CreateObject("Target");
    target.GetTransform().SetPosition({4, 0, 0});
    // The last vector is an offset added to the target's position.
    entity.Get<VelocityMoving>() = {&target.GetTransform(), 10.0f, 0.5f, {0, 0, 3}};  // goal (4, 0, 3)

    Step();
    // The goal is 5 away in direction (0.8, 0, 0.6). The 10 acts as an acceleration: one step adds
    // 10 * 0.02 = 0.2 of speed, giving (0.16, 0, 0.12), and the mass of 2 has no say.
    EXPECT_TRUE(Near(body->Velocity(), glm::vec3(0.8f, 0, 0.6f) * 10.0f * 0.02f));

    // Gaining 0.2 per step, the body needs about 47 steps for the 4.5 units to the accuracy
    // radius, well under the limit of 200.
    for (int i = 0; i < 200 && entity.Has<VelocityMoving>(); ++i) {
        Step();
    }
    EXPECT_FALSE(entity.Has<VelocityMoving>());
    EXPECT_TRUE(entity.Has<MovingCompleteEvent>());
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
    EXPECT_LT(glm::distance(body->Position(), glm::vec3(4, 0, 3)), 0.5f);
}

TEST_F(PhysicsMotion, VelocityMovingWithinAccuracyStopsTheBodyAtOnce) {
    engine::SceneObject& target = scene.CreateObject("Target");
    target.GetTransform().SetPosition({0.05f, 0, 0});
    body->SetVelocity({1, 0, 0});
    entity.Get<VelocityMoving>().Target = &target.GetTransform();
    // Runs the systems without a physics step, so the velocity read next is what they set.
    fixed.Run();
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
    EXPECT_TRUE(entity.Has<MovingCompleteEvent>());
}

TEST_F(PhysicsMotion, LaunchTakesEffectInTheSameStep) {
    body->SetVelocity({0, 0, -5});
    body->SetAngularVelocity({0, 3, 0});
    // The range {4, 4} fixes the random strength at 4, which makes the result exact.
    entity.Get<DirectionalLaunchRequest>() = {{9, 9, 9}, {4, 4}, {1, 0, 0}};
    Step();
    EXPECT_FALSE(entity.Has<DirectionalLaunchRequest>());
    EXPECT_FALSE(entity.Has<AddForce>());
    // A force of (1, 2, 0) * 4 over one 0.02 s step on 2 kg, from rest.
    EXPECT_TRUE(Near(body->Velocity(), glm::vec3(4, 8, 0) * 0.02f / 2.0f, 1e-3f));
    EXPECT_TRUE(Near(body->AngularVelocity(), glm::vec3(0.0f), 1e-3f));
}

TEST_F(PhysicsMotion, LaunchQueuesAnImpulseWithAStrengthInRange) {
    // A group holding just the launch system leaves the AddForce on the entity, where it can be
    // inspected.
    engine::ecs::Systems launch(world, "Launch");
    launch.Add<DirectionalLaunchSystem>();
    launch.Init();
    entity.Get<DirectionalLaunchRequest>() = {{0, 0, 0}, {1, 3}, {0, 0, 1}};
    launch.Run();
    const AddForce& force = entity.Get<AddForce>();
    EXPECT_EQ(force.ForceMode, engine::ForceMode::Impulse);
    // The direction has z 1 and the added lift is 2 on y alone, so z equals the strength: a
    // strength of 2 gives (0, 4, 2).
    float strength = force.Direction.z;
    EXPECT_GE(strength, 1.0f);
    EXPECT_LE(strength, 3.0f);
    EXPECT_TRUE(Near(force.Direction, glm::vec3(0, 2, 1) * strength));
}

}  // namespace
}  // namespace game
