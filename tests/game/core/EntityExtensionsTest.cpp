/*
 * Checks the entity helpers that create an entity together with a component and that read a
 * component without adding it. Req hands back a reference or throws, while TryGet copies into an
 * output argument and reports success.
 */
#include <gtest/gtest.h>

#include "game/core/EntityExtensions.h"

namespace game {
namespace {

struct Health {
    int Value = 10;
};
struct Shield {
    int Value = 0;
};

TEST(EntityExtensions, NewEntityWithAddsTheComponent) {
    engine::ecs::World world;
    engine::ecs::Entity plain = EntityExtensions::NewEntityWith<Health>(world);
    EXPECT_EQ(plain.Get<Health>().Value, 10);
    engine::ecs::Entity set = EntityExtensions::NewEntityWith(world, Health{3});
    EXPECT_EQ(set.Get<Health>().Value, 3);
    EXPECT_NE(plain, set);
    EXPECT_EQ(world.EntityCount(), 2u);
}

TEST(EntityExtensions, ReqAndTryGet) {
    engine::ecs::World world;
    engine::ecs::Entity entity = EntityExtensions::NewEntityWith(world, Health{4});

    // Writing through the result changes the stored component, so Req must return a reference and
    // not a copy.
    EntityExtensions::Req<Health>(entity).Value = 5;
    EXPECT_EQ(entity.Get<Health>().Value, 5);
    try {
        EntityExtensions::Req<Shield>(entity);
        FAIL();
    } catch (const MissingComponentError& e) {
        EXPECT_STREQ(e.what(), "Entity has no Shield component.");
    }
    // The failed Req must not have attached a Shield as a side effect.
    EXPECT_FALSE(entity.Has<Shield>());

    Health health;
    EXPECT_TRUE(EntityExtensions::TryGet(entity, health));
    EXPECT_EQ(health.Value, 5);
    Shield shield{7};
    EXPECT_FALSE(EntityExtensions::TryGet(entity, shield));
    // A miss overwrites the output with a default value: the 7 becomes 0.
    EXPECT_EQ(shield.Value, 0);
}

}  // namespace
}  // namespace game
