/*
 * Checks a pool of prefab copies against a real scene, first on its own and then behind the
 * factory and the clean service. The fixture loads three templates; the tests give pools to dust
 * and crate but not to rock, which stands for everything outside the pool table. In the later
 * tests a spawn takes a waiting copy out of its holder and binds it to an entity, and a despawn
 * ends the entity and sends the copy back. All services work on one shared scene, and the tests
 * flush its destroyed objects before looking at what is left.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <vector>

#include "engine/ecs/Ecs.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scene.h"
#include "game/core/MonoEntity.h"
#include "game/core/PrefabFactory.h"
#include "game/core/Providers.h"
#include "game/services/CleanService.h"
#include "game/services/PoolObject.h"
#include "game/services/PoolService.h"

namespace game {
namespace {

using engine::ecs::Entity;

// The two components let a spawned copy be followed from both sides: MonoEntity names its entity,
// and the entity's GameObjectProvider names the copy.
const char* kDust = R"({"type": "Template", "root": {
    "name": "Dust", "components": [{"type": "MonoEntity"}, {"type": "GameObjectMonoProvider"}]}})";
// Gravity is off, so the velocities set by a test are the only motion the body has to lose.
const char* kCrate = R"({"type": "Template", "root": {
    "name": "Crate", "components": [
        {"type": "MonoEntity"}, {"type": "GameObjectMonoProvider"},
        {"type": "Rigidbody", "UseGravity": false}, {"type": "BoxCollider"},
        {"type": "RigidbodyMonoProvider", "Value": {"Value": "@"}}]}})";
// Without components, a spawned rock has nothing that ties it to its entity.
const char* kRock = R"({"type": "Template", "root": {"name": "Rock"}})";

// Members are destroyed in reverse order: world and scene go before physics, and assets go last
// because the tests' references point at templates stored there.
class PoolFixture : public ::testing::Test {
protected:
    PoolFixture() {
        assets.LoadDocuments({{"fx/dust", "", kDust}, {"crate", "", kCrate}, {"rock", "", kRock}});
        physics.Attach(scene);
    }
    // Tests compare the address of the returned template, so repeated calls with one id have to
    // yield the same object.
    const engine::Template& Prefab(const char* id) { return assets.Get<engine::Template>(id); }
    engine::AssetRef<engine::Template> Ref(const char* id) { return {id, &assets.Get<engine::Template>(id)}; }

    engine::Assets assets;
    engine::PhysicsWorld physics;  // outlives the scene, whose bodies leave it on teardown
    engine::Scene scene;
    engine::ecs::World world;
};

TEST_F(PoolFixture, FillsEachPoolWithInactiveCopiesUnderItsHolder) {
    // Each table entry pairs a template with the number of copies made up front: three of dust,
    // one of crate.
    PoolService pools(scene, {{Ref("fx/dust"), 3}, {Ref("crate"), 1}});
    // The holder is named after the template's root object, "Dust", and not after its asset id
    // "fx/dust".
    engine::SceneObject* holder = scene.Find("Pool - [Dust]");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(pools.PoolParent(Prefab("fx/dust")), &holder->GetTransform());
    ASSERT_EQ(holder->GetTransform().ChildCount(), 3u);
    for (engine::Transform* child : holder->GetTransform().Children()) {
        engine::SceneObject& copy = child->GetObject();
        EXPECT_FALSE(copy.ActiveSelf());
        // This mark ties a copy to the template whose pool it belongs to.
        EXPECT_EQ(copy.GetComponent<PoolObject>()->PrefabRef.Get(), &Prefab("fx/dust"));
        // Waiting copies are parked at (100, 100, 100).
        EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(100.0f));
    }
    EXPECT_NE(scene.Find("Pool - [Crate]"), nullptr);
    EXPECT_EQ(pools.ReadyCount(Prefab("crate")), 1u);
}

TEST_F(PoolFixture, HandsOutTheOldestCopiesFirstThenGrows) {
    PoolService pools(scene, {{Ref("fx/dust"), 3}});
    // The order is recorded before anything is taken, because a copy leaves its holder when it is
    // handed out.
    std::vector<engine::SceneObject*> filled;
    for (engine::Transform* child : pools.PoolParent(Prefab("fx/dust"))->Children()) {
        filled.push_back(&child->GetObject());
    }
    std::vector<engine::SceneObject*> handedOut;
    // Four requests meet a pool of three: the first three empty it and the fourth has to be met
    // with a new copy.
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject* copy = pools.GetGameObjectFromPool(Prefab("fx/dust"));
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->ActiveSelf());
        EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
        handedOut.push_back(copy);
    }
    EXPECT_EQ(std::vector(handedOut.begin(), handedOut.begin() + 3), filled);
    // A pool that cycled would give the first copy out again here while it is still in use.
    EXPECT_NE(handedOut[3], filled[0]);
    // The copy made on demand is marked like the others, so it can be returned later.
    EXPECT_TRUE(pools.IsGameObjectHavePool(handedOut[3]));
    EXPECT_EQ(pools.ReadyCount(Prefab("fx/dust")), 0u);
}

TEST_F(PoolFixture, ReturningACopyTwiceLeavesOneEntry) {
    PoolService pools(scene, {{Ref("fx/dust"), 1}});
    engine::SceneObject* copy = pools.GetGameObjectFromPool(Prefab("fx/dust"));
    pools.PutGameObjectToPool(*copy);
    // If the second return queued the copy again, two later callers would share one object. The
    // two requests below would both yield it.
    pools.PutGameObjectToPool(*copy);
    EXPECT_EQ(pools.ReadyCount(Prefab("fx/dust")), 1u);
    EXPECT_EQ(copy->GetTransform().Parent(), pools.PoolParent(Prefab("fx/dust")));
    EXPECT_EQ(pools.GetGameObjectFromPool(Prefab("fx/dust")), copy);
    EXPECT_NE(pools.GetGameObjectFromPool(Prefab("fx/dust")), copy);
}

TEST_F(PoolFixture, TemplatesOutsideThePoolTableHaveNoPool) {
    PoolService pools(scene, {{Ref("fx/dust"), 1}});
    // A template without a pool yields null rather than a fresh instance, so callers have to
    // handle that result.
    EXPECT_FALSE(pools.IsPrefabHavePool(Prefab("rock")));
    EXPECT_EQ(pools.GetGameObjectFromPool(Prefab("rock")), nullptr);

    engine::SceneObject& plain = Prefab("rock").Instantiate(scene);
    engine::SceneObject& marked = Prefab("rock").Instantiate(scene);
    marked.AddComponent<PoolObject>().PrefabRef = Ref("rock");
    // Three ways to have no pool: no object, an object without a mark, and a mark whose template
    // is missing from the table.
    EXPECT_FALSE(pools.IsGameObjectHavePool(nullptr));
    EXPECT_FALSE(pools.IsGameObjectHavePool(&plain));
    EXPECT_FALSE(pools.IsGameObjectHavePool(&marked));
    pools.PutGameObjectToPool(marked);
    EXPECT_EQ(marked.GetTransform().Parent(), nullptr);
}

TEST_F(PoolFixture, ACopyDestroyedElsewhereIsReplaced) {
    PoolService pools(scene, {{Ref("fx/dust"), 1}});
    // The pool's single entry is destroyed without the pool being told, so its next request meets
    // an entry whose object is gone. The reference must not be used after the flush.
    engine::SceneObject& lost = pools.PoolParent(Prefab("fx/dust"))->Child(0).GetObject();
    scene.Destroy(lost);
    scene.FlushDestroyed();
    engine::SceneObject* copy = pools.GetGameObjectFromPool(Prefab("fx/dust"));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveSelf());
}

// The factory and the clean service together, as the game uses them.
class PooledSpawn : public PoolFixture {
protected:
    // Declaration order matters: the cleaner takes the pools and the factory takes both. The base
    // fixture is complete by then, so the templates the table refers to are loaded.
    PoolService pools{scene, {{Ref("fx/dust"), 1}, {Ref("crate"), 1}}};
    CleanService cleaner{pools};
    PrefabFactory factory{world, pools, cleaner, scene};
};

TEST_F(PooledSpawn, SpawnTakesTheReadyCopyAndDespawnReturnsIt) {
    // The waiting copy has to be fetched before the spawn, while it is still a child of the
    // holder.
    engine::SceneObject& ready = pools.PoolParent(Prefab("fx/dust"))->Child(0).GetObject();
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
    Entity first = factory.Spawn(Prefab("fx/dust"), {1, 0, 0}, glm::quat(1, 0, 0, 0), nullptr, true);
    EXPECT_EQ(first.Get<GameObjectProvider>().Value.Get(), &ready);
    EXPECT_TRUE(ready.ActiveInHierarchy());

    factory.Despawn(first);
    scene.FlushDestroyed();
    EXPECT_FALSE(first.IsAlive());
    EXPECT_FALSE(ready.ActiveSelf());
    EXPECT_EQ(ready.GetTransform().Parent(), pools.PoolParent(Prefab("fx/dust")));

    // The copy is bound to a new entity the next time it is handed out.
    Entity second = factory.Spawn(Prefab("fx/dust"), {2, 0, 0}, glm::quat(1, 0, 0, 0), nullptr, true);
    EXPECT_NE(second, first);
    EXPECT_EQ(second.Get<GameObjectProvider>().Value.Get(), &ready);
    // The link on the reused copy must name the new entity, not the dead one from its first use.
    EXPECT_EQ(ready.GetComponent<MonoEntity>()->Entity, second);
}

TEST_F(PooledSpawn, DespawningAPooledBodyLeavesItAtRestAndItsEntityGone) {
    Entity crate = factory.Spawn(Prefab("crate"), {0, 0, 0}, glm::quat(1, 0, 0, 0), nullptr, true);
    // The reference is taken through the entity now because the entity is gone after the despawn,
    // while the body lives on with the pooled copy.
    engine::Rigidbody& body = *crate.Get<RigidbodyProvider>().Value;
    ASSERT_TRUE(body.IsSimulated());
    body.SetVelocity({3, 0, 0});
    body.SetAngularVelocity({0, 1, 0});

    factory.Despawn(crate);
    EXPECT_FALSE(crate.IsAlive());
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(body.AngularVelocity(), glm::vec3(0.0f));
    EXPECT_EQ(pools.ReadyCount(Prefab("crate")), 1u);
}

TEST_F(PooledSpawn, DespawnGameObjectLeavesAnObjectWithoutPoolInPlace) {
    Entity rock = factory.Spawn(Prefab("rock"), {0, 0, 0}, glm::quat(1, 0, 0, 0), nullptr, true);
    engine::SceneObject& object = *scene.Find("Rock");
    // The call starts from the object, not the entity. With no pool to return to, the object stays
    // active and can still be found by name.
    cleaner.DespawnGameObject(&object);
    scene.FlushDestroyed();
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_EQ(scene.Find("Rock"), &object);
    // Rock has no MonoEntity, so nothing links it to its entity.
    EXPECT_TRUE(rock.IsAlive());
}

TEST_F(PooledSpawn, ObjectsThatAreGoneOrUnboundCostNoEntity) {
    cleaner.DespawnGameObject(nullptr);
    cleaner.DestroyGameObject(nullptr);
    // Instantiated without the factory, this copy has a MonoEntity but no entity behind it;
    // destroying it must remove the object and leave the entity count at zero.
    engine::SceneObject& unbound = Prefab("fx/dust").Instantiate(scene);
    cleaner.DestroyGameObject(&unbound);
    scene.FlushDestroyed();
    EXPECT_EQ(world.EntityCount(), 0u);
    EXPECT_EQ(scene.Find("Dust"), nullptr);
}

}  // namespace
}  // namespace game
