/*
 * Drops a ball through real simulated physics and checks which contact events end up on the entity
 * bound to it. The fixture builds a solid floor with a trigger box hanging above it, so the ball's
 * start position decides whether it meets the floor or the trigger first. Tests step the engine
 * frame by frame until a contact shows up, with a limit that turns a missing contact into a
 * failure instead of a hang. The parameterised part repeats one fall before and after the entity
 * is destroyed, using a counter on the ball to prove that the second contact happened although no
 * event came of it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "game/core/ContactEvents.h"
#include "game/core/MonoEntity.h"
#include "game/core/MonoProviders.h"
#include "support/GameModules.h"
#include "support/LogCapture.h"

namespace game {
namespace {

// Real physics contacts reach the contact providers, which write their events on the entity.
class ContactPhysics : public ::testing::Test {
protected:
    // The gate is 4 wide and centred on x = 0, so a ball at x = 6 misses it and lands on the
    // floor, while one at x = 0, y = 6 falls into it at y = 3.
    void SetUp() override {
        auto& floor = engine.GetScene().CreateObject("Floor");
        floor.AddComponent<engine::BoxCollider>().Size = {20, 1, 20};
        auto& gate = engine.GetScene().CreateObject("Gate");
        gate.GetTransform().SetPosition({0, 3, 0});
        auto& box = gate.AddComponent<engine::BoxCollider>();
        box.Size = {4, 1, 4};
        box.IsTrigger = true;
    }
    // Both contact providers are added, so one ball serves either kind of contact. Provide links
    // the new entity to the object, which is how events raised by the object's contacts can be
    // found on the returned entity.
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
    // At 1/60 s a frame, 120 frames give the ball two simulated seconds. The check after each
    // single frame stops the loop as soon as the event is there.
    for (int i = 0; i < 120 && !entered; ++i) {
        Frames(1);
        entered = ball.Has<OnCollisionEnterEvent>();
    }
    ASSERT_TRUE(entered);
    const auto& e = ball.Get<OnCollisionEnterEvent>();
    EXPECT_EQ(e.Sender, ball);
    // CollisionName holds the name of the ball itself; the thing it hit is found through
    // Collision.Object.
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
    // Unlike the collision event, whose Sender is the entity, this Sender leads to the scene
    // object.
    EXPECT_EQ(ball.Get<OnTriggerEnterEvent>().Sender->Name(), "Ball");
}

// Counts the contacts the physics reports to its object, whatever the providers make of them.
class ContactCounter : public engine::SceneComponent {
public:
    void OnCollisionEnter(const engine::Collision&) override { ++CollisionsEntered; }
    void OnTriggerEnter(engine::Collider&) override { ++TriggersEntered; }
    int CollisionsEntered = 0;
    int TriggersEntered = 0;
};

struct DeadContactCase {
    const char* Name;
    glm::vec3 Start;  // where the ball falls from into the contact
    // Picks which counter of ContactCounter the case watches, so one test body serves both kinds.
    int ContactCounter::*Contacts;
    bool (*HasEvent)(engine::ecs::Entity);
    size_t (*EventCount)(engine::ecs::World&);
};
void PrintTo(const DeadContactCase& c, std::ostream* out) {
    *out << c.Name;
}

class ContactsOfADeadEntity : public ContactPhysics, public ::testing::WithParamInterface<DeadContactCase> {
protected:
    // Runs frames until the ball has had `count` contacts of the case's kind; false if it never gets there.
    bool FramesUntilContacts(const ContactCounter& counter, int count) {
        // The count is a running total since the counter was added, so the second fall waits for
        // 2, not 1. Each call has its own 120 frames.
        for (int i = 0; i < 120 && counter.*GetParam().Contacts < count; ++i) {
            Frames(1);
        }
        return counter.*GetParam().Contacts >= count;
    }
};

TEST_P(ContactsOfADeadEntity, AreIgnoredAfterReachingItAlive) {
    const DeadContactCase& c = GetParam();
    engine::testing_support::LogCapture log;
    engine::ecs::Entity entity = Ball(c.Start);
    engine::SceneObject& ball = *engine.GetScene().Find("Ball");
    auto& counter = ball.AddComponent<ContactCounter>();

    // Alive: the contact reaches the entity as its event.
    ASSERT_TRUE(FramesUntilContacts(counter, 1));
    EXPECT_TRUE(c.HasEvent(entity));

    // Dead: the same fall makes the same contact, which the provider drops. The slot the entity had is taken
    // by a new one, which must not receive the dead entity's event either.
    entity.Destroy();
    engine::ecs::Entity successor = world.NewEntity();
    // Without the same slot index, the successor could not show whether a stale entity handle
    // reaches the new occupant.
    ASSERT_EQ(successor.Index, entity.Index);
    ball.GetTransform().SetPosition(c.Start);
    // Clears the speed gained in the first fall, so the second starts from rest like the first.
    ball.GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
    ASSERT_TRUE(FramesUntilContacts(counter, 2)) << "the second fall made no contact";
    EXPECT_FALSE(entity.IsAlive());
    EXPECT_FALSE(c.HasEvent(successor));
    EXPECT_EQ(c.EventCount(world), 0u);
    // Only the successor is left: the dropped contact created no entity either.
    EXPECT_EQ(world.EntityCount(), 1u);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ContactsOfADeadEntity,
    ::testing::Values(DeadContactCase{"CollisionEnter",
                                      {6, 2, 0},
                                      &ContactCounter::CollisionsEntered,
                                      [](engine::ecs::Entity e) { return e.Has<OnCollisionEnterEvent>(); },
                                      [](engine::ecs::World& w) { return w.Count<OnCollisionEnterEvent>(); }},
                      DeadContactCase{"TriggerEnter",
                                      {0, 6, 0},
                                      &ContactCounter::TriggersEntered,
                                      [](engine::ecs::Entity e) { return e.Has<OnTriggerEnterEvent>(); },
                                      [](engine::ecs::World& w) { return w.Count<OnTriggerEnterEvent>(); }}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace game
