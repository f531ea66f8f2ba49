#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "game/core/ContactEvents.h"
#include "game/core/MonoEntity.h"
#include "game/core/MonoProviders.h"
#include "support/GameModules.h"

namespace game {
namespace {

// Real physics contacts reach the contact providers, which write their events on the entity.
class ContactPhysics : public ::testing::Test {
protected:
    void SetUp() override {
        auto& floor = engine.GetScene().CreateObject("Floor");
        floor.AddComponent<engine::BoxCollider>().Size = {20, 1, 20};
        auto& gate = engine.GetScene().CreateObject("Gate");
        gate.GetTransform().SetPosition({0, 3, 0});
        auto& box = gate.AddComponent<engine::BoxCollider>();
        box.Size = {4, 1, 4};
        box.IsTrigger = true;
    }
    engine::ecs::Entity Ball(const glm::vec3& at) {
        auto& ball = engine.GetScene().CreateObject("Ball");
        ball.GetTransform().SetPosition(at);
        ball.AddComponent<engine::SphereCollider>().Radius = 0.5f;
        ball.AddComponent<engine::Rigidbody>();
        ball.AddComponent<MonoEntity>();
        ball.AddComponent<OnCollisionEnterMonoProvider>();
        ball.AddComponent<OnTriggerEnterMonoProvider>();
        engine::ecs::Entity e = world.NewEntity();
        ball.GetComponent<MonoEntity>()->Provide(e);
        return e;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Frame(1.0 / 60.0);
        }
    }
    game::testing_support::GameEngine engine;
    engine::ecs::World world;
};

TEST_F(ContactPhysics, LandingOnTheFloorWritesOneCollisionEnterEvent) {
    engine::ecs::Entity ball = Ball({6, 2, 0});
    bool entered = false;
    for (int i = 0; i < 120 && !entered; ++i) {
        Frames(1);
        entered = ball.Has<OnCollisionEnterEvent>();
    }
    ASSERT_TRUE(entered);
    const auto& e = ball.Get<OnCollisionEnterEvent>();
    EXPECT_EQ(e.Sender, ball);
    EXPECT_EQ(e.CollisionName, "Ball");
    EXPECT_EQ(e.Collision.Object->Name(), "Floor");
}

TEST_F(ContactPhysics, FallingThroughATriggerWritesTriggerEnterWithTheOtherCollider) {
    engine::ecs::Entity ball = Ball({0, 6, 0});
    bool entered = false;
    for (int i = 0; i < 120 && !entered; ++i) {
        Frames(1);
        entered = ball.Has<OnTriggerEnterEvent>();
    }
    ASSERT_TRUE(entered);
    EXPECT_EQ(ball.Get<OnTriggerEnterEvent>().Collider->GetObject().Name(), "Gate");
    EXPECT_EQ(ball.Get<OnTriggerEnterEvent>().Sender->Name(), "Ball");
}

TEST_F(ContactPhysics, ContactsOfADeadEntityAreIgnored) {
    engine::ecs::Entity ball = Ball({6, 2, 0});
    ball.Destroy();
    Frames(90);
    EXPECT_EQ(world.EntityCount(), 0u);
}

}  // namespace
}  // namespace game
