/*
 * Follows content from a JSON template to an ECS entity and back out again: spawning copies the
 * template into the scene, the mono providers on the copy write their values as components of an
 * entity, and despawning removes entity and object. BridgeFixture runs this through PrefabFactory
 * with four small templates. Entities die at once, but objects leave the scene at FlushDestroyed,
 * so the tests flush before they look for a removed object. The contact tests bypass the factory,
 * bind a provider by hand and call its physics hooks. The last test spawns one object that carries
 * every provider from two tables and checks each row against the entity.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/ecs/Ecs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldLabel.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "game/core/FromThisLevelMarker.h"
#include "game/core/MonoEntitiesContainer.h"
#include "game/core/MonoEntity.h"
#include "game/core/MonoProviders.h"
#include "game/core/PrefabFactory.h"
#include "game/services/CleanService.h"
#include "game/services/PoolService.h"

namespace game {
namespace {

using engine::ecs::Entity;

// Remembers where its object stood each time it was enabled.
class PlacementProbe : public engine::SceneComponent {
public:
    std::vector<glm::vec3> EnabledAt;
    // Reads the world position inside the hook itself, so a spawn that enabled the copy first and
    // moved it afterwards would leave the wrong place as the last entry.
    void OnEnable() override { EnabledAt.push_back(GetTransform().Position()); }
};

// The value is of no interest; its initialiser registers the type before the tests run. The shovel
// template names "PlacementProbe" by string, so the name must be known when that template is used.
const bool kProbeRegistered = [] {
    engine::RegisterComponent<PlacementProbe>("PlacementProbe");
    return true;
}();

// An "@" path names an object below the template's root and is resolved again for each copy. Some
// entries are there to be contradicted by the tests: the GameObjectMonoProvider points at View
// although the entity must get the root, and two EntityLevelMonoProviders disagree on the level.
const char* kShovel = R"({"type": "Template", "root": {
    "name": "Shovel", "scale": 2,
    "components": [
        {"type": "MonoEntity"},
        {"type": "PlacementProbe"},
        {"type": "GameObjectMonoProvider", "Value": {"Value": "@View"}},
        {"type": "ShovelMonoProvider", "Value": {"View": "@View", "ShovelSkins": ["@View/SkinA", "@View/SkinB"],
                                                 "DustVfxPoint": "@Dust"}},
        {"type": "EntityLevelMonoProvider", "Value": {"Level": 1}},
        {"type": "EntityLevelMonoProvider", "Value": {"Level": 2}},
        {"type": "TutorialMonoProvider", "Value": {"TutorialStep": 2, "IsUiTutorial": true}}],
    "children": [{"name": "View", "children": [{"name": "SkinA"}, {"name": "SkinB"}]}, {"name": "Dust"}]}})";

// No MonoEntity, so nothing here can write components. The uneven scale shows that the copy keeps
// the template's scale on each axis.
const char* kRock = R"({"type": "Template", "root": {"name": "Rock", "scale": [1, 3, 1]}})";

// Box has no MonoEntity and stands between the crate and Coin, and Coin starts inactive. Finding
// Coin therefore takes a search that goes through plain objects and does not skip inactive ones.
const char* kCrate = R"({"type": "Template", "root": {
    "name": "Crate",
    "components": [{"type": "MonoEntity"}, {"type": "GameObjectMonoProvider"},
                   {"type": "MonoEntitiesContainer", "MonoEntities": ["@Lid", "@Box/Coin"]}],
    "children": [
        {"name": "Lid", "components": [{"type": "MonoEntity"}, {"type": "GameObjectMonoProvider"},
                                       {"type": "DecorMonoProvider"}]},
        {"name": "Box", "children": [
            {"name": "Coin", "active": false,
             "components": [{"type": "MonoEntity"}, {"type": "GameObjectMonoProvider"},
                            {"type": "ItemMonoProvider"}]}]}]}})";

// The container is authored without a list and Ground carries no MonoEntity, so this level starts
// with no entity-bearing children; tests add them after the spawn.
const char* kLevel = R"({"type": "Template", "root": {
    "name": "Level",
    "components": [{"type": "MonoEntity"}, {"type": "GameObjectMonoProvider"}, {"type": "MonoEntitiesContainer"}],
    "children": [{"name": "Ground"}]}})";

class BridgeFixture : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so entities and objects never carry over. The
    // body runs once all the members below exist.
    BridgeFixture() {
        assets.LoadDocuments(
            {{"shovel", "", kShovel}, {"rock", "", kRock}, {"crate", "", kCrate}, {"level", "", kLevel}});
    }

    const engine::Template& Prefab(const char* id) { return assets.Get<engine::Template>(id); }
    // Spawns unrotated and, unless told otherwise, as part of the level, which gives the entity a
    // FromThisLevelMarker.
    Entity Spawn(const char* id, glm::vec3 position = glm::vec3(0.0f), engine::Transform* parent = nullptr,
                 bool isFromThisLevel = true) {
        return factory.Spawn(Prefab(id), position, glm::quat(1, 0, 0, 0), parent, isFromThisLevel);
    }
    // Needs a live entity that has a GameObjectProvider whose object still exists. An entity
    // spawned from "rock" has no such component and must not be passed in.
    engine::SceneObject& ObjectOf(Entity entity) { return *entity.Get<GameObjectProvider>().Value; }

    // The order of these members matters: C++ constructs them from top to bottom and destroys them
    // in reverse. The pools take the scene, the cleaner takes the pools, and the factory takes the
    // world, pools, cleaner and scene, so each must come after what it uses.
    engine::Assets assets;
    engine::Scene scene;
    engine::ecs::World world;
    PoolService pools{scene, {}};
    CleanService cleaner{pools};
    PrefabFactory factory{world, pools, cleaner, scene};
};

using MonoEntityProvide = BridgeFixture;

// The template authors "@View", yet the component must hold the root object. The second check is
// the link the other way, from the object's MonoEntity to the entity; the rest of the tests rely
// on both links.
TEST_F(MonoEntityProvide, GameObjectProviderHoldsTheProvidersOwnObjectWhateverWasAuthored) {
    Entity entity = Spawn("shovel");
    engine::SceneObject& shovel = *scene.Find("Shovel");
    EXPECT_EQ(entity.Get<GameObjectProvider>().Value.Get(), &shovel);
    EXPECT_EQ(shovel.GetComponent<MonoEntity>()->Entity, entity);
}

TEST_F(MonoEntityProvide, ProvidersWriteTheirAuthoredValuesRemappedToTheCopy) {
    Entity entity = Spawn("shovel");
    const ShovelProvider& shovel = entity.Get<ShovelProvider>();
    // scene.Find returns objects of the spawned copy, so equality here proves that the reference
    // was moved from the template to the copy.
    EXPECT_EQ(shovel.View.Get(), scene.Find("Shovel/View"));
    ASSERT_EQ(shovel.ShovelSkins.size(), 2u);
    EXPECT_EQ(shovel.ShovelSkins[1].Get(), scene.Find("Shovel/View/SkinB"));
    EXPECT_EQ(shovel.DustVfxPoint.Get(), &scene.Find("Shovel/Dust")->GetTransform());
    // Not authored in the template, so the reference stays empty.
    EXPECT_FALSE(shovel.MovementArrow);

    // The component is a copy: later edits of the provider do not reach the entity.
    scene.Find("Shovel")->GetComponent<ShovelMonoProvider>()->Value.View.Reset();
    EXPECT_TRUE(entity.Get<ShovelProvider>().View);
}

// The providers are authored with levels 1 and 2. Both write the same component of the entity, in
// authored order, so the second value replaces the first.
TEST_F(MonoEntityProvide, TheLaterOfTwoProvidersOfOneComponentWins) {
    Entity entity = Spawn("shovel");
    EXPECT_EQ(entity.Get<EntityLevelProvider>().Level, 2);
}

TEST_F(MonoEntityProvide, TutorialRecordNamesItsProvider) {
    Entity entity = Spawn("shovel");
    const TutorialProvider& tutorial = entity.Get<TutorialProvider>();
    EXPECT_EQ(tutorial.TutorialStep, TutorialStep::DigIt);
    EXPECT_TRUE(tutorial.IsUiTutorial);
    // This reference is not in the JSON: the provider fills it with itself when it writes the
    // component.
    EXPECT_EQ(tutorial.MonoProvider.Get(), scene.Find("Shovel")->GetComponent<TutorialMonoProvider>());
}

TEST_F(MonoEntityProvide, GetFindsTheFirstProviderOfAComponentAfterProvide) {
    Spawn("shovel");
    auto& shovel = *scene.Find("Shovel");
    auto* monoEntity = shovel.GetComponent<MonoEntity>();
    // Get returns the first provider, here the one with level 1, although the entity's component
    // holds level 2 from the last one. Editing the provider found this way is not the same as
    // editing the winner.
    EXPECT_EQ(monoEntity->Get<EntityLevelProvider>(), shovel.GetComponents<EntityLevelMonoProvider>()[0]);
    EXPECT_EQ(monoEntity->Get<ShovelProvider>(), shovel.GetComponent<ShovelMonoProvider>());
    // The shovel has no ItemMonoProvider, and asking for it gives null rather than an error.
    EXPECT_EQ(monoEntity->Get<ItemProvider>(), nullptr);
}

// Instantiate copies the object with its components but must leave the binding behind. Otherwise
// two objects would claim one entity, and removing either would take the entity from the other.
TEST_F(MonoEntityProvide, CopyOfABoundObjectStartsUnbound) {
    Entity entity = Spawn("shovel");
    engine::SceneObject& copy = scene.Instantiate(ObjectOf(entity));
    auto* monoEntity = copy.GetComponent<MonoEntity>();
    EXPECT_FALSE(monoEntity->Entity.IsAlive());
    EXPECT_EQ(monoEntity->Get<ShovelProvider>(), nullptr);
}

TEST_F(MonoEntityProvide, AnimatorProviderTakesTheAuthoredAnimatorWhenEnabledWithoutValue) {
    engine::SceneObject& object = scene.CreateObject("Digger");
    // Switched off before any component is added, so the providers' enable hooks wait for
    // SetActive(true) below, when their fields are filled in.
    object.SetActive(false);
    auto& animator = object.AddComponent<engine::anim::Animator>();
    auto& empty = object.AddComponent<AnimatorMonoProvider>();
    empty.animator = &animator;
    engine::SceneObject& other = scene.CreateObject("Other");
    auto& otherAnimator = other.AddComponent<engine::anim::Animator>();
    auto& preset = object.AddComponent<AnimatorMonoProvider>();
    preset.animator = &animator;
    preset.Value.Value = &otherAnimator;

    object.SetActive(true);
    // The fallback applies only to an empty Value: the first provider takes its authored animator,
    // while the second keeps the animator of the other object.
    EXPECT_EQ(empty.Value.Value.Get(), &animator);
    EXPECT_EQ(preset.Value.Value.Get(), &otherAnimator);
}

using PrefabFactorySpawn = BridgeFixture;

TEST_F(PrefabFactorySpawn, PlacesTheCopyBeforeItsEnableHooksRunAtTheFinalPlace) {
    engine::SceneObject& parent = scene.CreateObject("Parent");
    // The parent's scale and offset make local and world values differ. World {1, 2, 3} under this
    // parent is local {-3, 0.667, 1}, so a factory that wrote the position as a local one would
    // fail the check below.
    parent.GetTransform().SetLocalScale(glm::vec3(3.0f));
    parent.GetTransform().SetPosition({10, 0, 0});
    glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    Entity entity = factory.Spawn(Prefab("shovel"), {1, 2, 3}, turn, &parent.GetTransform(), true);

    engine::Transform& transform = ObjectOf(entity).GetTransform();
    EXPECT_EQ(transform.Parent(), &parent.GetTransform());
    EXPECT_TRUE(glm::all(glm::epsilonEqual(transform.Position(), glm::vec3(1, 2, 3), 1e-5f)));
    // A quaternion and its negation describe the same rotation, so the dot product may be 1 or -1;
    // the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(transform.Rotation(), turn)), 1.0f, 1e-5f);
    // The template's world scale becomes the local scale, whatever the parent's scale.
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2.0f));
    // The last entry counts: whatever enables came before, the final one must have seen the object
    // at its final place.
    const auto& enabledAt = ObjectOf(entity).GetComponent<PlacementProbe>()->EnabledAt;
    ASSERT_FALSE(enabledAt.empty());
    EXPECT_TRUE(glm::all(glm::epsilonEqual(enabledAt.back(), glm::vec3(1, 2, 3), 1e-5f)));
}

// One row per value of the mark. The two fields are opposites: an entity with the mark goes at the
// level's end, one without it stays.
struct LevelMarkCase {
    bool IsFromThisLevel;
    bool SurvivesLevelEnd;
};

class PrefabFactoryLevelMark : public BridgeFixture, public ::testing::WithParamInterface<LevelMarkCase> {};

TEST_P(PrefabFactoryLevelMark, OnlyMarkedEntitiesGoWithTheLevel) {
    Entity entity = Spawn("shovel", glm::vec3(0.0f), nullptr, GetParam().IsFromThisLevel);
    EXPECT_EQ(entity.Has<FromThisLevelMarker>(), GetParam().IsFromThisLevel);

    // What the level teardown does: despawn every entity that carries the mark.
    for (Entity marked : world.GetFilter<engine::ecs::Inc<FromThisLevelMarker>>()) {
        factory.Despawn(marked);
    }
    // Despawn leaves the object in the scene until this flush; without it the Find below would
    // still see the shovel.
    scene.FlushDestroyed();
    EXPECT_EQ(entity.IsAlive(), GetParam().SurvivesLevelEnd);
    EXPECT_EQ(scene.Find("Shovel") != nullptr, GetParam().SurvivesLevelEnd);
}

INSTANTIATE_TEST_SUITE_P(Table, PrefabFactoryLevelMark,
                         ::testing::Values(LevelMarkCase{true, false}, LevelMarkCase{false, true}));

// With no MonoEntity there is no provider to run, so the entity is alive but empty. It has no
// GameObjectProvider either, which means nothing leads from the entity to the object;
// EntityWithoutObjectGoes shows what follows from that.
TEST_F(PrefabFactorySpawn, TemplateWithoutMonoEntityYieldsAnEntityWithoutComponents) {
    Entity entity = Spawn("rock", {0, 0, 0}, nullptr, false);
    EXPECT_TRUE(entity.IsAlive());
    EXPECT_TRUE(world.ComponentNames(entity).empty());
    engine::SceneObject* rock = scene.Find("Rock");
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->GetTransform().LocalScale(), glm::vec3(1, 3, 1));
}

// Spawning the crate also binds the MonoEntities its container lists, each to a new entity,
// including the nested and inactive Coin.
TEST_F(PrefabFactorySpawn, ContainerChildrenGetEntitiesOfTheirOwn) {
    Entity crate = Spawn("crate");
    Entity lid = scene.Find("Crate/Lid")->GetComponent<MonoEntity>()->Entity;
    Entity coin = scene.Find("Crate/Box/Coin")->GetComponent<MonoEntity>()->Entity;
    ASSERT_TRUE(lid.IsAlive());
    ASSERT_TRUE(coin.IsAlive());
    EXPECT_NE(lid, crate);
    EXPECT_NE(coin, lid);
    EXPECT_EQ(lid.Get<GameObjectProvider>().Value.Get(), scene.Find("Crate/Lid"));
    EXPECT_TRUE(lid.Has<DecorProvider>());
    EXPECT_TRUE(coin.Has<ItemProvider>());
    // The crate was spawned with the level mark but the lid does not inherit it. Children leave
    // through their container when the crate is despawned, not through the mark.
    EXPECT_FALSE(lid.Has<FromThisLevelMarker>());
}

// SpawnGo only makes the object: its MonoEntity stays unbound and the world stays empty. A null
// parent means the default parent here.
TEST_F(PrefabFactorySpawn, SpawnGoFallsBackToTheDefaultParentAndBindsNoEntity) {
    engine::SceneObject& root = scene.CreateObject("LevelRoot");
    factory.SetDefaultParent(&root.GetTransform());
    engine::SceneObject& shovel =
        factory.SpawnGo(Prefab("shovel"), {4, 0, 0}, glm::quat(1, 0, 0, 0), nullptr);
    EXPECT_EQ(shovel.GetTransform().Parent(), &root.GetTransform());
    EXPECT_FALSE(shovel.GetComponent<MonoEntity>()->Entity.IsAlive());
    EXPECT_EQ(world.EntityCount(), 0u);
    // SetDefaultParent on the factory must reach the cleaner as well, so that both work with the
    // same root.
    EXPECT_EQ(cleaner.DefaultParent(), &root.GetTransform());
}

// The caller makes the entity first and the factory fills it in. There is no flag for the level
// mark in this call; the entity always gets it.
TEST_F(PrefabFactorySpawn, SpawnWithEntityBindsTheGivenEntityAsPartOfTheLevel) {
    Entity entity = world.NewEntity();
    factory.SpawnWithEntity(entity, Prefab("shovel"), {0, 5, 0}, glm::quat(1, 0, 0, 0), nullptr);
    EXPECT_TRUE(entity.Has<FromThisLevelMarker>());
    EXPECT_EQ(entity.Get<GameObjectProvider>().Value.Get(), scene.Find("Shovel"));
}

using MonoEntitiesContainerChildren = BridgeFixture;

TEST_F(MonoEntitiesContainerChildren, GetAllChildrenWithoutEntityBearingChildrenLeavesAnEmptyList) {
    Spawn("level");
    auto* container = scene.Find("Level")->GetComponent<MonoEntitiesContainer>();
    // Seeds the list with the level's own MonoEntity. An empty result then shows two things:
    // GetAllChildren drops the old contents, and it does not count the container's own object
    // among the children.
    container->MonoEntities.emplace_back(scene.Find("Level")->GetComponent<MonoEntity>());
    container->GetAllChildren();
    EXPECT_TRUE(container->MonoEntities.empty());
}

TEST_F(MonoEntitiesContainerChildren, GetAllChildrenListsDescendantsInHierarchyOrderInactiveIncluded) {
    Spawn("crate");
    auto* container = scene.Find("Crate")->GetComponent<MonoEntitiesContainer>();
    // Drops the authored list so that the two entries checked below can only come from the search.
    container->MonoEntities.clear();
    container->GetAllChildren();
    ASSERT_EQ(container->MonoEntities.size(), 2u);
    // Lid comes before Coin because the search follows the order of the hierarchy, and Box is
    // absent because it has no MonoEntity.
    EXPECT_EQ(&container->MonoEntities[0]->GetObject(), scene.Find("Crate/Lid"));
    EXPECT_EQ(&container->MonoEntities[1]->GetObject(), scene.Find("Crate/Box/Coin"));
}

TEST_F(MonoEntitiesContainerChildren, DisposeRemovesLiveChildrenAndSkipsDeadOnes) {
    Spawn("crate");
    Entity lid = scene.Find("Crate/Lid")->GetComponent<MonoEntity>()->Entity;
    Entity coin = scene.Find("Crate/Box/Coin")->GetComponent<MonoEntity>()->Entity;
    // Destroys the entity alone and leaves the Lid object in the scene. DisposeMonoEntityChildren
    // then skips this dead child, which is why Crate/Lid is still found at the end while Coin
    // loses both entity and object.
    lid.Destroy();

    scene.Find("Crate")->GetComponent<MonoEntitiesContainer>()->DisposeMonoEntityChildren();
    scene.FlushDestroyed();
    EXPECT_FALSE(coin.IsAlive());
    EXPECT_EQ(scene.Find("Crate/Box/Coin"), nullptr);
    EXPECT_NE(scene.Find("Crate/Lid"), nullptr);
}

using PrefabFactoryDespawn = BridgeFixture;

// Covers a handle whose entity has died and a default handle that never had one. The shovel is the
// bystander: neither call may touch it.
TEST_F(PrefabFactoryDespawn, DeadHandleDoesNothing) {
    Entity entity = Spawn("shovel");
    Entity dead = world.NewEntity();
    dead.Destroy();
    factory.Despawn(dead);
    factory.Despawn(Entity{});
    scene.FlushDestroyed();
    EXPECT_TRUE(entity.IsAlive());
    EXPECT_NE(scene.Find("Shovel"), nullptr);
}

TEST_F(PrefabFactoryDespawn, RemovesEntityObjectAndContainerChildren) {
    Entity crate = Spawn("crate");
    Entity lid = scene.Find("Crate/Lid")->GetComponent<MonoEntity>()->Entity;
    factory.Despawn(crate);
    // Checked before the flush on purpose: the entities of the crate and its lid must be dead as
    // soon as Despawn returns, while the objects are looked up only after it.
    EXPECT_FALSE(crate.IsAlive());
    EXPECT_FALSE(lid.IsAlive());
    scene.FlushDestroyed();
    EXPECT_EQ(scene.Find("Crate"), nullptr);
}

// After the flush the entity's GameObjectProvider no longer refers to a live object. Despawn must
// cope with that empty reference and still destroy the entity.
TEST_F(PrefabFactoryDespawn, EntityWhoseObjectIsAlreadyGoneStillGoes) {
    Entity entity = Spawn("shovel");
    scene.Destroy(ObjectOf(entity));
    scene.FlushDestroyed();
    factory.Despawn(entity);
    EXPECT_FALSE(entity.IsAlive());
}

// The entity has no GameObjectProvider, so Despawn cannot reach the object: the entity goes and
// Rock stays in the scene. Whoever spawns such a template has to remove its object in some other
// way.
TEST_F(PrefabFactoryDespawn, EntityWithoutObjectGoes) {
    Entity entity = Spawn("rock");
    factory.Despawn(entity);
    scene.FlushDestroyed();
    EXPECT_FALSE(entity.IsAlive());
    EXPECT_NE(scene.Find("Rock"), nullptr);
}

// The level's container is empty when it is spawned and the shovel is parented to the root later,
// so Despawn has to collect the children again before it disposes of them. Relying on the list
// from spawn time would leave the shovel's entity alive.
TEST_F(PrefabFactoryDespawn, LevelRootCollectsItsChildrenAnewAndTakesThemAlong) {
    Entity level = Spawn("level");
    engine::Transform& root = ObjectOf(level).GetTransform();
    factory.SetDefaultParent(&root);
    Entity item = Spawn("shovel", {0, 0, 0}, &root);
    // Passes a null parent while a default parent is set. The crate must outlive the level, so
    // Spawn may not fall back to the default parent here as SpawnGo does.
    Entity outside = Spawn("crate");

    factory.Despawn(level);
    scene.FlushDestroyed();
    EXPECT_FALSE(level.IsAlive());
    EXPECT_FALSE(item.IsAlive());
    EXPECT_TRUE(outside.IsAlive());
    EXPECT_EQ(scene.Find("Level"), nullptr);
    EXPECT_NE(scene.Find("Crate"), nullptr);
}

// The caller has only the object; the factory must find the entity bound to it and remove both.
TEST_F(PrefabFactoryDespawn, SceneObjectOverloadRemovesTheBoundEntity) {
    Entity entity = Spawn("shovel");
    factory.Despawn(ObjectOf(entity));
    scene.FlushDestroyed();
    EXPECT_FALSE(entity.IsAlive());
    EXPECT_EQ(scene.Find("Shovel"), nullptr);
}

// Contact providers: the hooks are called directly, as the physics world does between steps.
class ContactProviders : public ::testing::Test {
protected:
    // Stands in for a spawn: adds the provider to the Shovel object and binds it to the given
    // entity directly, with no MonoEntity involved.
    template <class Provider>
    Provider& Bind(Entity entity) {
        auto& provider = object.AddComponent<Provider>();
        provider.Provide(entity);
        return provider;
    }

    // The scene comes first because the references below are made from it. Both colliders sit on
    // the same Rock object, so only a comparison of colliders, not of objects, can tell the first
    // contact from the second.
    engine::Scene scene;
    engine::ecs::World world;
    engine::SceneObject& object = scene.CreateObject("Shovel");
    engine::SceneObject& otherObject = scene.CreateObject("Rock");
    engine::Collider& first = otherObject.AddComponent<engine::BoxCollider>();
    engine::Collider& second = otherObject.AddComponent<engine::BoxCollider>();
};

// Ties a provider to the event it writes and the hook that physics calls. The hook is a template
// argument, so one typed test body can drive enter, exit and stay although their methods have
// different names.
template <class Provider, class Event, void (Provider::*Hook)(engine::Collider&)>
struct TriggerKind {
    using ProviderType = Provider;
    using EventType = Event;
    static void Call(Provider& provider, engine::Collider& other) { (provider.*Hook)(other); }
};

template <class Kind>
class TriggerProviders : public ContactProviders {};

using TriggerKinds = ::testing::Types<
    TriggerKind<OnTriggerEnterMonoProvider, OnTriggerEnterEvent, &OnTriggerEnterMonoProvider::OnTriggerEnter>,
    TriggerKind<OnTriggerExitMonoProvider, OnTriggerExitEvent, &OnTriggerExitMonoProvider::OnTriggerExit>,
    TriggerKind<OnTriggerStayMonoProvider, OnTriggerStayEvent, &OnTriggerStayMonoProvider::OnTriggerStay>>;
TYPED_TEST_SUITE(TriggerProviders, TriggerKinds);

// An entity holds one component of a type, so the second contact overwrites the first: one event
// remains and it names the second collider. Systems reading these events see only the last contact
// of a step.
TYPED_TEST(TriggerProviders, TwoContactsInOneStepLeaveOneEventWithTheSecondCollider) {
    Entity entity = this->world.NewEntity();
    // The fixture's base depends on the type parameter, so members need this-> and the member
    // template needs the word template to parse.
    auto& provider = this->template Bind<typename TypeParam::ProviderType>(entity);
    TypeParam::Call(provider, this->first);
    TypeParam::Call(provider, this->second);
    using Event = typename TypeParam::EventType;
    EXPECT_EQ(this->world.template Count<Event>(), 1u);
    const Event& event = entity.Get<Event>();
    EXPECT_EQ(event.Collider.Get(), &this->second);
    EXPECT_EQ(event.Sender.Get(), &this->object);
}

// The provider outlives its entity here. The hook must check the handle before writing, and it
// must not create a new entity for the event.
TYPED_TEST(TriggerProviders, ContactOnADeadEntityIsIgnored) {
    Entity entity = this->world.NewEntity();
    auto& provider = this->template Bind<typename TypeParam::ProviderType>(entity);
    entity.Destroy();
    TypeParam::Call(provider, this->first);
    EXPECT_EQ(this->world.EntityCount(), 0u);
}

TEST_F(ContactProviders, CollisionEnterWritesOntoTheBoundEntityWhileItLives) {
    Entity entity = world.NewEntity();
    auto& provider = Bind<OnCollisionEnterMonoProvider>(entity);
    engine::Collision collision;
    collision.Collider = &first;
    provider.OnCollisionEnter(collision);
    const auto& event = entity.Get<OnCollisionEnterEvent>();
    // Sender is the bound entity, whereas in the trigger events it is the provider's own object.
    EXPECT_EQ(event.Sender, entity);
    EXPECT_EQ(event.Collision.Collider.Get(), &first);
    // The name of the object that carries the provider, not of the Rock it hit.
    EXPECT_EQ(event.CollisionName, "Shovel");

    entity.Destroy();
    provider.OnCollisionEnter(collision);
    EXPECT_EQ(world.EntityCount(), 0u);
}

// Stay differs from enter: each call makes a separate entity for its event, so two calls leave two
// events and nothing is overwritten. It also does not ask whether the bound entity lives.
TEST_F(ContactProviders, CollisionStayMakesAnEventEntityPerCallEvenWhenTheBoundEntityIsDead) {
    Entity entity = world.NewEntity();
    auto& provider = Bind<OnCollisionStayMonoProvider>(entity);
    entity.Destroy();
    engine::Collision collision;
    collision.Collider = &second;
    provider.OnCollisionStay(collision);
    provider.OnCollisionStay(collision);
    EXPECT_EQ(world.Count<OnCollisionStayEvent>(), 2u);
    for (Entity event : world.GetFilter<engine::ecs::Inc<OnCollisionStayEvent>>()) {
        // The bound entity is dead by now, but its handle is still stored and compares equal. A
        // reader of this event has to check that Sender is alive before using it.
        EXPECT_EQ(event.Get<OnCollisionStayEvent>().Sender, entity);
        EXPECT_EQ(event.Get<OnCollisionStayEvent>().Collision.Collider.Get(), &second);
        EXPECT_EQ(event.Get<OnCollisionStayEvent>().CollisionName, "Shovel");
    }
}

// Every provider as content authors it: a template whose object carries each mono provider with a value of
// its own, spawned like any other. Each row authors one provider and says what its entity must then hold.
struct AuthoredProvider {
    // The component's type name as a template writes it.
    const char* Type;
    const char* Value;  // the authored "Value" (JSON), or null for none
    // Receives the spawned entity and the child object "Part", which the "@Part" references of the
    // rows point at.
    std::function<void(Entity, engine::SceneObject& part)> Check;
};

// Gives the object behind a reference, whether the reference holds an object or a component on
// one. An empty reference gives null, so a comparison with it fails cleanly instead of
// dereferencing nothing. The branch is chosen at compile time because a component reaches its
// object through GetObject.
template <class T>
engine::SceneObject* ObjectOf(const engine::Ref<T>& ref) {
    if (!ref) {
        return nullptr;
    }
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
        return ref.Get();
    } else {
        return &ref->GetObject();
    }
}

// One table serves two readers: EveryProviderTemplate writes its rows into the template and the
// test runs their checks, so a new provider needs only a new row. "@Part" resolves to what the
// field holds, be it the object, its transform or one of its components. Rows with a null value
// check just that the component exists, apart from the first, which checks the object.
const std::vector<AuthoredProvider>& AuthoredProviders() {
    using P = engine::SceneObject&;
    static const std::vector<AuthoredProvider> kRows = {
        {"GameObjectMonoProvider", nullptr,
         [](Entity e, P part) {
             // Part is a direct child of the object with the providers, so its parent is the
             // object the component must hold.
             EXPECT_EQ(e.Get<GameObjectProvider>().Value.Get(), &part.GetTransform().Parent()->GetObject());
         }},
        {"AnimatorMonoProvider", R"({"Value": "@Part"})",
         [](Entity e, P part) {
             EXPECT_EQ(e.Get<AnimatorProvider>().Value.Get(), part.GetComponent<engine::anim::Animator>());
         }},
        {"RigidbodyMonoProvider", R"({"Value": "@Part"})",
         [](Entity e, P part) {
             EXPECT_EQ(e.Get<RigidbodyProvider>().Value.Get(), part.GetComponent<engine::Rigidbody>());
         }},
        {"SpawnPointMonoProvider", R"({"Value": "@Part"})",
         [](Entity e, P part) { EXPECT_EQ(e.Get<SpawnPointProvider>().Value.Get(), &part.GetTransform()); }},
        {"SpawnPointDataMonoProvider", R"({"Id": 7})",
         [](Entity e, P) { EXPECT_EQ(e.Get<SpawnPointDataProvider>().Id, 7); }},
        {"LevelMonoProvider", R"({"GridPoints": ["@Part", "@"]})",
         [](Entity e, P part) {
             const auto& points = e.Get<LevelProvider>().GridPoints;
             // The ASSERT leaves this row's lambda before the indexing below if the list is short;
             // the rows after it still run.
             ASSERT_EQ(points.size(), 2u);
             EXPECT_EQ(points[0].Get(), &part.GetTransform());
         }},
        {"ShovelMonoProvider", R"({"View": "@Part"})",
         [](Entity e, P part) { EXPECT_EQ(e.Get<ShovelProvider>().View.Get(), &part); }},
        {"PlayerTagMonoProvider", R"({"ArenaMoveTarget": "@Part"})",
         [](Entity e, P part) {
             EXPECT_EQ(e.Get<PlayerTagProvider>().ArenaMoveTarget.Get(), &part.GetTransform());
         }},
        {"ItemMonoProvider", R"({"CornerPoints": ["@Part"]})",
         [](Entity e, P) { EXPECT_EQ(e.Get<ItemProvider>().CornerPoints.size(), 1u); }},
        {"DecorMonoProvider", nullptr, [](Entity e, P) { EXPECT_TRUE(e.Has<DecorProvider>()); }},
        {"ExplosionSourceMonoProvider", nullptr,
         [](Entity e, P) { EXPECT_TRUE(e.Has<ExplosionSourceProvider>()); }},
        {"DropItemUiMonoProvider", R"({"Image": "@Part"})",
         [](Entity e, P part) {
             EXPECT_EQ(e.Get<DropItemUiProvider>().Image.Get(), part.GetComponent<engine::ui::Image>());
         }},
        {"CharacterMonoProvider", R"({"HitPoint": "@Part"})",
         [](Entity e, P part) {
             EXPECT_EQ(e.Get<CharacterProvider>().HitPoint.Get(), &part.GetTransform());
         }},
        {"StateCanvasMonoProvider", R"({"Canvas": "@Part"})",
         [](Entity e, P part) { EXPECT_EQ(e.Get<StateCanvasProvider>().Canvas.Get(), &part); }},
        {"WorldUiTextMonoProvider", R"({"Text": "@Part", "MainPanel": "@Part"})",
         [](Entity e, P part) {
             EXPECT_EQ(e.Get<WorldUiTextProvider>().Text.Get(), part.GetComponent<engine::WorldLabel>());
             EXPECT_EQ(e.Get<WorldUiTextProvider>().MainPanel.Get(), &part);
         }},
        {"TutorialMonoProvider", R"({"TutorialStep": 2})",
         [](Entity e, P) { EXPECT_EQ(e.Get<TutorialProvider>().TutorialStep, TutorialStep::DigIt); }},
        {"EarnInfoTagMonoProvider", nullptr, [](Entity e, P) { EXPECT_TRUE(e.Has<EarnInfoTagProvider>()); }},
        {"NavMeshAgentMonoProvider", R"({"Value": "@Part"})",
         [](Entity e, P part) { EXPECT_EQ(ObjectOf(e.Get<NavMeshAgentProvider>().Value), &part); }},
        {"PathMonoProvider", R"({"Id": 3, "IsLoop": true})",
         [](Entity e, P) {
             EXPECT_EQ(e.Get<PathProvider>().Id, 3);
             EXPECT_TRUE(e.Get<PathProvider>().IsLoop);
         }},
        {"PathMovementMonoProvider", R"({"IsIdleAtPathEnd": true})",
         [](Entity e, P) { EXPECT_TRUE(e.Get<PathMovementProvider>().IsIdleAtPathEnd); }},
        {"RaycastMonoProvider", R"({"RaycastLength": 2.5})",
         [](Entity e, P) { EXPECT_FLOAT_EQ(e.Get<RaycastProvider>().RaycastLength, 2.5f); }},
        {"WorldTextMonoProvider", R"({"Value": "@Part"})",
         [](Entity e, P part) {
             EXPECT_EQ(e.Get<WorldTextProvider>().Value.Get(), part.GetComponent<engine::WorldLabel>());
         }},
        {"TMonoProvider", R"({"BodyParts": ["@Part"]})",
         [](Entity e, P part) {
             ASSERT_EQ(e.Get<TProvider>().BodyParts.size(), 1u);
             EXPECT_EQ(e.Get<TProvider>().BodyParts[0].Get(), part.GetComponent<engine::Rigidbody>());
         }},
        {"BuildingMonoProvider", R"({"Type": 4})",
         [](Entity e, P) { EXPECT_EQ(e.Get<BuildingProvider>().Type, BuildingType{4}); }},
        {"CartoonSpringMonoProvider", R"({"ScaleUp": [1, 2, 3]})",
         [](Entity e, P) { EXPECT_EQ(e.Get<CartoonSpringProvider>().ScaleUp, glm::vec3(1, 2, 3)); }},
        {"DropItemMonoProvider", R"({"VFX": "@Part"})",
         [](Entity e, P part) { EXPECT_EQ(e.Get<DropItemProvider>().VFX.Get(), &part); }},
        {"EntityLevelMonoProvider", R"({"Level": 5})",
         [](Entity e, P) { EXPECT_EQ(e.Get<EntityLevelProvider>().Level, 5); }},
        {"EntityLevelViewMonoProvider", R"({"LockImage": "@Part"})",
         [](Entity e, P part) { EXPECT_EQ(e.Get<EntityLevelViewProvider>().LockImage.Get(), &part); }},
        {"FieldOfViewMonoProvider", R"({"ViewAngle": 45})",
         [](Entity e, P) { EXPECT_FLOAT_EQ(e.Get<FieldOfViewProvider>().ViewAngle, 45.0f); }},
        {"InteractionMonoProvider", R"({"InteractionTime": 1.5, "Level": 2})",
         [](Entity e, P) {
             EXPECT_FLOAT_EQ(e.Get<InteractionProvider>().InteractionTime, 1.5f);
             EXPECT_EQ(e.Get<InteractionProvider>().Level, 2);
         }},
        {"InteractionViewMonoProvider", R"({"InteractionViewGameObject": "@Part"})",
         [](Entity e, P part) {
             EXPECT_EQ(e.Get<InteractionViewProvider>().InteractionViewGameObject.Get(), &part);
         }},
        {"CarTargetTagMonoProvider", nullptr,
         [](Entity e, P) { EXPECT_TRUE(e.Has<CarTargetTagProvider>()); }},
        {"NavigationArrowMonoProvider", R"({"ToPoint": "@Part"})",
         [](Entity e, P part) {
             EXPECT_EQ(e.Get<NavigationArrowProvider>().ToPoint.Get(), &part.GetTransform());
         }},
        {"RagdollMonoProvider", R"({"MainRigidbody": "@Part"})",
         [](Entity e, P part) {
             EXPECT_EQ(e.Get<RagdollProvider>().MainRigidbody.Get(), part.GetComponent<engine::Rigidbody>());
         }},
        {"SkinViewMonoProvider", R"({"SkinViewNum": 1, "SkinViews": ["@Part"]})",
         [](Entity e, P part) {
             EXPECT_EQ(e.Get<SkinViewProvider>().SkinViewNum, 1);
             ASSERT_EQ(e.Get<SkinViewProvider>().SkinViews.size(), 1u);
             EXPECT_EQ(e.Get<SkinViewProvider>().SkinViews[0].Get(), &part);
         }},
        {"ObjectStackMonoProvider", R"({"Rows": 2, "Columns": 3})",
         [](Entity e, P) {
             EXPECT_EQ(e.Get<ObjectStackProvider>().Rows, 2);
             EXPECT_EQ(e.Get<ObjectStackProvider>().Columns, 3);
         }},
        {"ParticleSystemsMonoProvider",
         R"({"ParticleSystems": [{"Name": "dust", "ParticleSystem": "@Part"}]})",
         [](Entity e, P part) {
             const auto& systems = e.Get<ParticleSystemProvider>().ParticleSystems;
             ASSERT_EQ(systems.size(), 1u);
             EXPECT_EQ(systems[0].Name, "dust");
             EXPECT_EQ(systems[0].ParticleSystem.Get(), part.GetComponent<engine::ParticleSystem>());
         }},
        {"RotateObjectMonoProvider", nullptr,
         [](Entity e, P) { EXPECT_TRUE(e.Has<RotateObjectProvider>()); }},
        {"HealthViewMonoProvider", R"({"HealthViewPanel": "@Part"})",
         [](Entity e, P part) { EXPECT_EQ(e.Get<HealthViewProvider>().HealthViewPanel.Get(), &part); }},
    };
    return kRows;
}

// The contact providers, authored without a value: what the physics reports to the object reaches its entity.
struct AuthoredContactProvider {
    const char* Type;
    // Reports one contact to the provider on the spawned object and returns whether the resulting
    // event can be traced to the entity and, for all but the stay collision, to the collider. The
    // world is passed for events that live on entities of their own.
    std::function<bool(engine::SceneObject& thing, engine::Collider& other, engine::ecs::World&, Entity)>
        ReachesTheEntity;
};

// Serves the three trigger events, which hold their collider directly. Has comes first so that a
// missing event gives false and Get is not asked for it.
template <class Event>
bool Carries(Entity e, engine::Collider& other) {
    return e.Has<Event>() && e.Get<Event>().Collider.Get() == &other;
}

// Each row fetches its provider from the spawned object, so it proves that the template created
// the component and that the spawn bound it, with no call to Provide in the test.
const AuthoredContactProvider kContactProviders[] = {
    {"OnCollisionEnterMonoProvider",
     [](engine::SceneObject& thing, engine::Collider& other, engine::ecs::World&, Entity e) {
         engine::Collision collision;
         collision.Collider = &other;
         thing.GetComponent<OnCollisionEnterMonoProvider>()->OnCollisionEnter(collision);
         return e.Has<OnCollisionEnterEvent>() &&
                e.Get<OnCollisionEnterEvent>().Collision.Collider.Get() == &other;
     }},
    {"OnCollisionStayMonoProvider",
     [](engine::SceneObject& thing, engine::Collider& other, engine::ecs::World& world, Entity e) {
         engine::Collision collision;
         collision.Collider = &other;
         thing.GetComponent<OnCollisionStayMonoProvider>()->OnCollisionStay(collision);
         // The stay event is not on the bound entity but on one made for the call, so the row
         // searches all such events for one whose Sender is the entity.
         for (Entity event : world.GetFilter<engine::ecs::Inc<OnCollisionStayEvent>>()) {
             if (event.Get<OnCollisionStayEvent>().Sender == e) {
                 return true;
             }
         }
         return false;
     }},
    {"OnTriggerEnterMonoProvider",
     [](engine::SceneObject& thing, engine::Collider& other, engine::ecs::World&, Entity e) {
         thing.GetComponent<OnTriggerEnterMonoProvider>()->OnTriggerEnter(other);
         return Carries<OnTriggerEnterEvent>(e, other);
     }},
    {"OnTriggerExitMonoProvider",
     [](engine::SceneObject& thing, engine::Collider& other, engine::ecs::World&, Entity e) {
         thing.GetComponent<OnTriggerExitMonoProvider>()->OnTriggerExit(other);
         return Carries<OnTriggerExitEvent>(e, other);
     }},
    {"OnTriggerStayMonoProvider",
     [](engine::SceneObject& thing, engine::Collider& other, engine::ecs::World&, Entity e) {
         thing.GetComponent<OnTriggerStayMonoProvider>()->OnTriggerStay(other);
         return Carries<OnTriggerStayEvent>(e, other);
     }},
};

// The template of one object carrying every provider above, with a part to point at.
std::string EveryProviderTemplate() {
    // MonoEntity is what the spawn binds to the entity; without it none of the providers added
    // below would write anything.
    engine::Json components = engine::Json::array({engine::Json{{"type", "MonoEntity"}}});
    for (const AuthoredProvider& row : AuthoredProviders()) {
        engine::Json component{{"type", row.Type}};
        // A row without a value leaves the key out altogether, so the provider is authored with
        // its type alone.
        if (row.Value) {
            component["Value"] = engine::Json::parse(row.Value);
        }
        components.push_back(component);
    }
    for (const AuthoredContactProvider& row : kContactProviders) {
        components.push_back(engine::Json{{"type", row.Type}});
    }
    // Holds the components that the "@Part" references look up. A new row that refers to another
    // type of component needs that component added here, or its reference has nothing to resolve
    // to.
    engine::Json part{
        {"name", "Part"},
        {"components",
         engine::Json::array({engine::Json{{"type", "Rigidbody"}}, engine::Json{{"type", "Animator"}},
                              engine::Json{{"type", "BoxCollider"}}, engine::Json{{"type", "Image"}},
                              engine::Json{{"type", "WorldLabel"}},
                              engine::Json{{"type", "ParticleSystem"}}})}};
    // The names matter: the rows refer to "@Part" relative to this root, and the test finds the
    // objects as "Thing" and "Thing/Part".
    engine::Json root{
        {"name", "Thing"}, {"components", components}, {"children", engine::Json::array({part})}};
    return engine::Json{{"type", "Template"}, {"root", root}}.dump();
}

TEST(AuthoredProviders, EveryProviderInATemplateBecomesAComponentOfTheSpawnedEntity) {
    engine::Assets assets;
    engine::Scene scene;
    engine::ecs::World world;
    PoolService pools{scene, {}};
    CleanService cleaner{pools};
    PrefabFactory factory{world, pools, cleaner, scene};
    const std::string document = EveryProviderTemplate();
    assets.LoadDocuments({{"everything", "", document}});

    // The last argument leaves out the level mark. The mark is a component too and would upset the
    // count of components below.
    Entity entity = factory.Spawn(assets.Get<engine::Template>("everything"), glm::vec3(0.0f),
                                  glm::quat(1, 0, 0, 0), nullptr, false);
    engine::SceneObject& thing = *scene.Find("Thing");
    engine::SceneObject& part = *scene.Find("Thing/Part");
    EXPECT_EQ(thing.GetComponent<MonoEntity>()->Entity, entity);
    for (const AuthoredProvider& row : AuthoredProviders()) {
        // Adds the provider's type to the failure messages from the row's check, which would
        // otherwise not say which row was running.
        SCOPED_TRACE(row.Type);
        row.Check(entity, part);
    }
    // One component per value provider, and nothing else.
    EXPECT_EQ(world.ComponentNames(entity).size(), AuthoredProviders().size());

    // The contacts come after the count because their events are written onto the same entity and
    // would raise it. Part's box collider plays the other side of each contact.
    engine::Collider& other = *part.GetComponent<engine::BoxCollider>();
    for (const AuthoredContactProvider& row : kContactProviders) {
        EXPECT_TRUE(row.ReachesTheEntity(thing, other, world, entity)) << row.Type;
    }
}

}  // namespace
}  // namespace game
