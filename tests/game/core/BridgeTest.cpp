/*
 * Tests the bridge between scene objects and ECS entities. A template is spawned by PrefabFactory,
 * its MonoEntity is bound to an entity, and each provider on the object writes its component
 * there; despawning takes both sides away again. Entities die at once, but scene objects go only
 * at FlushDestroyed, so tests flush before they look for a removed object. The contact tests leave
 * the factory out, bind a provider by hand and call its physics hooks directly. The last test
 * checks that the providers can be created by name, as the templates here require.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <string>
#include <vector>

#include "engine/ecs/Ecs.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scene.h"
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
    // Records the world position at the moment of enabling, which shows whether the object had
    // been placed before its hooks ran.
    void OnEnable() override { EnabledAt.push_back(GetTransform().Position()); }
};

// Runs during static initialisation, so the type name is known before a fixture loads the shovel
// template that uses it.
const bool kProbeRegistered = [] {
    engine::RegisterComponent<PlacementProbe>("PlacementProbe");
    return true;
}();

// Carries several deliberate traps: the GameObject provider is authored to point at the child
// View, EntityLevel appears twice with different levels, and the root scale is 2. References
// starting with "@" are paths below the root.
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

// Has no MonoEntity, so nothing on it can write to an entity. The uneven scale shows whether each
// axis is kept.
const char* kRock = R"({"type": "Template", "root": {"name": "Rock", "scale": [1, 3, 1]}})";

// The container lists two children at different depths. Box between them has no MonoEntity, and
// Coin starts inactive, so both the search and the binding have to cope with that.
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

// The container's list is left empty and Ground bears no entity, so any children must be collected
// at run time.
const char* kLevel = R"({"type": "Template", "root": {
    "name": "Level",
    "components": [{"type": "MonoEntity"}, {"type": "GameObjectMonoProvider"}, {"type": "MonoEntitiesContainer"}],
    "children": [{"name": "Ground"}]}})";

class BridgeFixture : public ::testing::Test {
protected:
    BridgeFixture() {
        assets.LoadDocuments(
            {{"shovel", "", kShovel}, {"rock", "", kRock}, {"crate", "", kCrate}, {"level", "", kLevel}});
    }

    const engine::Template& Prefab(const char* id) { return assets.Get<engine::Template>(id); }
    // By default the spawn has no rotation, no parent and the level mark. Tests about the mark or
    // about empty entities pass the last argument themselves.
    Entity Spawn(const char* id, glm::vec3 position = glm::vec3(0.0f), engine::Transform* parent = nullptr,
                 bool isFromThisLevel = true) {
        return factory.Spawn(Prefab(id), position, glm::quat(1, 0, 0, 0), parent, isFromThisLevel);
    }
    // Only for entities that have a GameObjectProvider whose object still exists. The entity of a
    // rock has none.
    engine::SceneObject& ObjectOf(Entity entity) { return *entity.Get<GameObjectProvider>().Value; }

    engine::Assets assets;
    // The order of these members matters: each service takes references to ones declared above it,
    // and destruction runs the other way round, so the factory goes first.
    engine::Scene scene;
    engine::ecs::World world;
    PoolService pools{scene, {}};
    CleanService cleaner{pools};
    PrefabFactory factory{world, pools, cleaner, scene};
};

using MonoEntityProvide = BridgeFixture;

// The template asks for View, yet the component must hold the root. The link is checked from both
// sides, entity to object and object to entity.
TEST_F(MonoEntityProvide, GameObjectProviderHoldsTheProvidersOwnObjectWhateverWasAuthored) {
    Entity entity = Spawn("shovel");
    engine::SceneObject& shovel = *scene.Find("Shovel");
    EXPECT_EQ(entity.Get<GameObjectProvider>().Value.Get(), &shovel);
    EXPECT_EQ(shovel.GetComponent<MonoEntity>()->Entity, entity);
}

TEST_F(MonoEntityProvide, ProvidersWriteTheirAuthoredValuesRemappedToTheCopy) {
    Entity entity = Spawn("shovel");
    const ShovelProvider& shovel = entity.Get<ShovelProvider>();
    // The authored paths must lead to objects of the spawned copy, whether the field holds an
    // object, a list or a transform.
    EXPECT_EQ(shovel.View.Get(), scene.Find("Shovel/View"));
    ASSERT_EQ(shovel.ShovelSkins.size(), 2u);
    EXPECT_EQ(shovel.ShovelSkins[1].Get(), scene.Find("Shovel/View/SkinB"));
    EXPECT_EQ(shovel.DustVfxPoint.Get(), &scene.Find("Shovel/Dust")->GetTransform());
    // The template doesn't mention this field, so it stays empty.
    EXPECT_FALSE(shovel.MovementArrow);

    // The component is a copy: later edits of the provider do not reach the entity.
    scene.Find("Shovel")->GetComponent<ShovelMonoProvider>()->Value.View.Reset();
    EXPECT_TRUE(entity.Get<ShovelProvider>().View);
}

// Both providers write the same component type on one entity, so level 2 replaces level 1.
TEST_F(MonoEntityProvide, TheLaterOfTwoProvidersOfOneComponentWins) {
    Entity entity = Spawn("shovel");
    EXPECT_EQ(entity.Get<EntityLevelProvider>().Level, 2);
}

TEST_F(MonoEntityProvide, TutorialRecordNamesItsProvider) {
    Entity entity = Spawn("shovel");
    const TutorialProvider& tutorial = entity.Get<TutorialProvider>();
    // The authored number 2 is read as the enum value DigIt.
    EXPECT_EQ(tutorial.TutorialStep, TutorialStep::DigIt);
    EXPECT_TRUE(tutorial.IsUiTutorial);
    EXPECT_EQ(tutorial.MonoProvider.Get(), scene.Find("Shovel")->GetComponent<TutorialMonoProvider>());
}

TEST_F(MonoEntityProvide, GetFindsTheFirstProviderOfAComponentAfterProvide) {
    Spawn("shovel");
    auto& shovel = *scene.Find("Shovel");
    auto* monoEntity = shovel.GetComponent<MonoEntity>();
    // The lookup returns the first provider, the one authored with level 1, although the entity's
    // component holds the 2 written by the later one.
    EXPECT_EQ(monoEntity->Get<EntityLevelProvider>(), shovel.GetComponents<EntityLevelMonoProvider>()[0]);
    EXPECT_EQ(monoEntity->Get<ShovelProvider>(), shovel.GetComponent<ShovelMonoProvider>());
    EXPECT_EQ(monoEntity->Get<ItemProvider>(), nullptr);
}

// Copying must not carry the binding over, or two objects would claim one entity. The copy also
// finds no providers, since Provide has not run on it.
TEST_F(MonoEntityProvide, CopyOfABoundObjectStartsUnbound) {
    Entity entity = Spawn("shovel");
    engine::SceneObject& copy = scene.Instantiate(ObjectOf(entity));
    auto* monoEntity = copy.GetComponent<MonoEntity>();
    EXPECT_FALSE(monoEntity->Entity.IsAlive());
    EXPECT_EQ(monoEntity->Get<ShovelProvider>(), nullptr);
}

TEST_F(MonoEntityProvide, AnimatorProviderTakesTheAuthoredAnimatorWhenEnabledWithoutValue) {
    engine::SceneObject& object = scene.CreateObject("Digger");
    // Switched off first, so that the fields below can be filled in before the enable hook runs.
    // SetActive(true) then triggers it for both providers.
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
    EXPECT_EQ(empty.Value.Value.Get(), &animator);
    // A value that is already set wins over the authored animator, which only fills an empty one.
    EXPECT_EQ(preset.Value.Value.Get(), &otherAnimator);
}

using PrefabFactorySpawn = BridgeFixture;

// The given position is in world space. Under a parent at x 10 with scale 3, the world point (1,
// 2, 3) needs the local position (-3, 2/3, 1), so a spawn that treated it as local would end up
// elsewhere.
TEST_F(PrefabFactorySpawn, PlacesTheCopyBeforeItsEnableHooksRunAtTheFinalPlace) {
    engine::SceneObject& parent = scene.CreateObject("Parent");
    parent.GetTransform().SetLocalScale(glm::vec3(3.0f));
    parent.GetTransform().SetPosition({10, 0, 0});
    glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    Entity entity = factory.Spawn(Prefab("shovel"), {1, 2, 3}, turn, &parent.GetTransform(), true);

    engine::Transform& transform = ObjectOf(entity).GetTransform();
    EXPECT_EQ(transform.Parent(), &parent.GetTransform());
    EXPECT_TRUE(glm::all(glm::epsilonEqual(transform.Position(), glm::vec3(1, 2, 3), 1e-5f)));
    // A quaternion and its negative describe the same turn, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(transform.Rotation(), turn)), 1.0f, 1e-5f);
    // The template's world scale becomes the local scale, whatever the parent's scale.
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2.0f));
    const auto& enabledAt = ObjectOf(entity).GetComponent<PlacementProbe>()->EnabledAt;
    // Makes sure the hook ran at all before back() is called on the list.
    ASSERT_FALSE(enabledAt.empty());
    EXPECT_TRUE(glm::all(glm::epsilonEqual(enabledAt.back(), glm::vec3(1, 2, 3), 1e-5f)));
}

// One row: whether the entity is spawned with the level mark, and whether it should still exist
// after the teardown.
struct LevelMarkCase {
    bool IsFromThisLevel;
    bool SurvivesLevelEnd;
};

class PrefabFactoryLevelMark : public BridgeFixture, public ::testing::WithParamInterface<LevelMarkCase> {};

// Checks the mark itself first, then its effect on both the entity and its object.
TEST_P(PrefabFactoryLevelMark, OnlyMarkedEntitiesGoWithTheLevel) {
    Entity entity = Spawn("shovel", glm::vec3(0.0f), nullptr, GetParam().IsFromThisLevel);
    EXPECT_EQ(entity.Has<FromThisLevelMarker>(), GetParam().IsFromThisLevel);

    // What the level teardown does: despawn every entity that carries the mark.
    for (Entity marked : world.GetFilter<engine::ecs::Inc<FromThisLevelMarker>>()) {
        factory.Despawn(marked);
    }
    scene.FlushDestroyed();
    EXPECT_EQ(entity.IsAlive(), GetParam().SurvivesLevelEnd);
    EXPECT_EQ(scene.Find("Shovel") != nullptr, GetParam().SurvivesLevelEnd);
}

INSTANTIATE_TEST_SUITE_P(Table, PrefabFactoryLevelMark,
                         ::testing::Values(LevelMarkCase{true, false}, LevelMarkCase{false, true}));

// The level mark is itself a component, so it is turned off here to let the entity be truly empty.
TEST_F(PrefabFactorySpawn, TemplateWithoutMonoEntityYieldsAnEntityWithoutComponents) {
    Entity entity = Spawn("rock", {0, 0, 0}, nullptr, false);
    EXPECT_TRUE(entity.IsAlive());
    EXPECT_TRUE(world.ComponentNames(entity).empty());
    engine::SceneObject* rock = scene.Find("Rock");
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->GetTransform().LocalScale(), glm::vec3(1, 3, 1));
}

// Each listed child gets its own live entity, Coin included although it is inactive.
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
    // The mark goes on the spawned root only. The children are removed through their container
    // instead.
    EXPECT_FALSE(lid.Has<FromThisLevelMarker>());
}

// A null parent means the default one here. The object keeps its MonoEntity but no entity is
// created for it, so the world stays empty.
TEST_F(PrefabFactorySpawn, SpawnGoFallsBackToTheDefaultParentAndBindsNoEntity) {
    engine::SceneObject& root = scene.CreateObject("LevelRoot");
    factory.SetDefaultParent(&root.GetTransform());
    engine::SceneObject& shovel =
        factory.SpawnGo(Prefab("shovel"), {4, 0, 0}, glm::quat(1, 0, 0, 0), nullptr);
    EXPECT_EQ(shovel.GetTransform().Parent(), &root.GetTransform());
    EXPECT_FALSE(shovel.GetComponent<MonoEntity>()->Entity.IsAlive());
    EXPECT_EQ(world.EntityCount(), 0u);
    // Setting the default parent on the factory passes it on to the cleaner.
    EXPECT_EQ(cleaner.DefaultParent(), &root.GetTransform());
}

// The caller supplies the entity and has no flag to pass: the level mark is added regardless.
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
    // Puts the container's own MonoEntity into the list. The collection must throw old entries
    // away and must not count the root as its own child.
    container->MonoEntities.emplace_back(scene.Find("Level")->GetComponent<MonoEntity>());
    container->GetAllChildren();
    EXPECT_TRUE(container->MonoEntities.empty());
}

TEST_F(MonoEntitiesContainerChildren, GetAllChildrenListsDescendantsInHierarchyOrderInactiveIncluded) {
    Spawn("crate");
    auto* container = scene.Find("Crate")->GetComponent<MonoEntitiesContainer>();
    // Emptied first, so the two entries found below can't be the ones authored in the template.
    container->MonoEntities.clear();
    container->GetAllChildren();
    ASSERT_EQ(container->MonoEntities.size(), 2u);
    EXPECT_EQ(&container->MonoEntities[0]->GetObject(), scene.Find("Crate/Lid"));
    EXPECT_EQ(&container->MonoEntities[1]->GetObject(), scene.Find("Crate/Box/Coin"));
}

TEST_F(MonoEntitiesContainerChildren, DisposeRemovesLiveChildrenAndSkipsDeadOnes) {
    Spawn("crate");
    Entity lid = scene.Find("Crate/Lid")->GetComponent<MonoEntity>()->Entity;
    Entity coin = scene.Find("Crate/Box/Coin")->GetComponent<MonoEntity>()->Entity;
    // Destroys only Lid's entity and leaves its scene object alone. The disposal then skips this
    // dead child, which is why Crate/Lid is still found at the end while Coin is gone.
    lid.Destroy();

    scene.Find("Crate")->GetComponent<MonoEntitiesContainer>()->DisposeMonoEntityChildren();
    scene.FlushDestroyed();
    EXPECT_FALSE(coin.IsAlive());
    EXPECT_EQ(scene.Find("Crate/Box/Coin"), nullptr);
    EXPECT_NE(scene.Find("Crate/Lid"), nullptr);
}

using PrefabFactoryDespawn = BridgeFixture;

// Tries two kinds of dead handle, one whose entity was destroyed and one that never had an entity.
// Neither may harm the live shovel.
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
    // Checked before the flush: the entities of the crate and its children are dead as soon as
    // Despawn returns, while the objects wait for FlushDestroyed.
    EXPECT_FALSE(crate.IsAlive());
    EXPECT_FALSE(lid.IsAlive());
    scene.FlushDestroyed();
    EXPECT_EQ(scene.Find("Crate"), nullptr);
}

TEST_F(PrefabFactoryDespawn, EntityWhoseObjectIsAlreadyGoneStillGoes) {
    Entity entity = Spawn("shovel");
    // Removes the object behind the factory's back, which leaves the entity's reference pointing
    // at nothing. Despawn still has to finish with the entity.
    scene.Destroy(ObjectOf(entity));
    scene.FlushDestroyed();
    factory.Despawn(entity);
    EXPECT_FALSE(entity.IsAlive());
}

// This entity has no GameObjectProvider, so Despawn can't reach the rock's object and it stays in
// the scene.
TEST_F(PrefabFactoryDespawn, EntityWithoutObjectGoes) {
    Entity entity = Spawn("rock");
    factory.Despawn(entity);
    scene.FlushDestroyed();
    EXPECT_FALSE(entity.IsAlive());
    EXPECT_NE(scene.Find("Rock"), nullptr);
}

TEST_F(PrefabFactoryDespawn, LevelRootCollectsItsChildrenAnewAndTakesThemAlong) {
    Entity level = Spawn("level");
    engine::Transform& root = ObjectOf(level).GetTransform();
    factory.SetDefaultParent(&root);
    // Spawned under the level root after the level's container was bound, so it dies with the
    // level only if Despawn collects the children again.
    Entity item = Spawn("shovel", {0, 0, 0}, &root);
    // Spawned without a parent, it stays outside the root even though a default parent is set,
    // unlike with SpawnGo. Its level mark alone doesn't make it go when the root is despawned.
    Entity outside = Spawn("crate");

    factory.Despawn(level);
    scene.FlushDestroyed();
    EXPECT_FALSE(level.IsAlive());
    EXPECT_FALSE(item.IsAlive());
    EXPECT_TRUE(outside.IsAlive());
    EXPECT_EQ(scene.Find("Level"), nullptr);
    EXPECT_NE(scene.Find("Crate"), nullptr);
}

// Starts from the object instead of the entity and must find the entity through the binding,
// removing both.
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
    // Adds the provider and binds it straight to the entity, with no template or MonoEntity
    // involved. Returning the provider lets the test call its hooks.
    template <class Provider>
    Provider& Bind(Entity entity) {
        auto& provider = object.AddComponent<Provider>();
        provider.Provide(entity);
        return provider;
    }

    // Declared before the objects, which are created from it as the fixture is built; the
    // colliders in turn need otherObject.
    engine::Scene scene;
    engine::ecs::World world;
    engine::SceneObject& object = scene.CreateObject("Shovel");
    engine::SceneObject& otherObject = scene.CreateObject("Rock");
    // Both colliders sit on one object, so a test can tell which contact an event recorded only by
    // comparing the collider itself.
    engine::Collider& first = otherObject.AddComponent<engine::BoxCollider>();
    engine::Collider& second = otherObject.AddComponent<engine::BoxCollider>();
};

// Ties a provider to its event and to the member function that handles the contact. The enter,
// exit and stay hooks have different names, so passing the hook as a template argument lets one
// test body serve all three.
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

// The second contact overwrites the first instead of adding another event, so anything reading
// events after the step sees only the latest collider.
TYPED_TEST(TriggerProviders, TwoContactsInOneStepLeaveOneEventWithTheSecondCollider) {
    Entity entity = this->world.NewEntity();
    // The fixture is a dependent base class here, so its members need this->, and the call needs
    // the template keyword to be parsed as one.
    auto& provider = this->template Bind<typename TypeParam::ProviderType>(entity);
    TypeParam::Call(provider, this->first);
    TypeParam::Call(provider, this->second);
    using Event = typename TypeParam::EventType;
    EXPECT_EQ(this->world.template Count<Event>(), 1u);
    const Event& event = entity.Get<Event>();
    EXPECT_EQ(event.Collider.Get(), &this->second);
    // The sender is the object that carries the provider, not the one it touched.
    EXPECT_EQ(event.Sender.Get(), &this->object);
}

TYPED_TEST(TriggerProviders, ContactOnADeadEntityIsIgnored) {
    Entity entity = this->world.NewEntity();
    auto& provider = this->template Bind<typename TypeParam::ProviderType>(entity);
    entity.Destroy();
    TypeParam::Call(provider, this->first);
    // Zero entities shows that the contact neither revived the dead entity nor created a new one
    // for its event.
    EXPECT_EQ(this->world.EntityCount(), 0u);
}

// The event goes onto the bound entity itself, so a contact after that entity's death has nowhere
// to go and is dropped.
TEST_F(ContactProviders, CollisionEnterWritesOntoTheBoundEntityWhileItLives) {
    Entity entity = world.NewEntity();
    auto& provider = Bind<OnCollisionEnterMonoProvider>(entity);
    engine::Collision collision;
    collision.Collider = &first;
    provider.OnCollisionEnter(collision);
    const auto& event = entity.Get<OnCollisionEnterEvent>();
    EXPECT_EQ(event.Sender, entity);
    EXPECT_EQ(event.Collision.Collider.Get(), &first);
    // The name is that of the provider's own object. The collider that was hit belongs to "Rock".
    EXPECT_EQ(event.CollisionName, "Shovel");

    entity.Destroy();
    provider.OnCollisionEnter(collision);
    EXPECT_EQ(world.EntityCount(), 0u);
}

// Stay events differ from enter events: each call creates a separate entity to carry the event, so
// two calls give two events, and the death of the bound entity doesn't stop them.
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
        // The sender is stored as a handle and still equals the old one, although that entity is
        // dead. Code reading the event has to check that it is alive.
        EXPECT_EQ(event.Get<OnCollisionStayEvent>().Sender, entity);
        EXPECT_EQ(event.Get<OnCollisionStayEvent>().Collision.Collider.Get(), &second);
        EXPECT_EQ(event.Get<OnCollisionStayEvent>().CollisionName, "Shovel");
    }
}

// Content authors every provider by its name, so each must be a registered, creatable component.
TEST(ProviderRegistration, EveryProviderIsAnAuthorableComponent) {
    // Names must match the registered ones exactly, since templates refer to components by this
    // text. A provider that is missing from this list isn't covered by the test.
    const char* names[] = {"MonoEntity",
                           "GameObjectMonoProvider",
                           "AnimatorMonoProvider",
                           "RigidbodyMonoProvider",
                           "SpawnPointMonoProvider",
                           "SpawnPointDataMonoProvider",
                           "LevelMonoProvider",
                           "ShovelMonoProvider",
                           "PlayerTagMonoProvider",
                           "ItemMonoProvider",
                           "DecorMonoProvider",
                           "ExplosionSourceMonoProvider",
                           "DropItemUiMonoProvider",
                           "CharacterMonoProvider",
                           "StateCanvasMonoProvider",
                           "WorldUiTextMonoProvider",
                           "TutorialMonoProvider",
                           "EarnInfoTagMonoProvider",
                           "NavMeshAgentMonoProvider",
                           "PathMonoProvider",
                           "PathMovementMonoProvider",
                           "RaycastMonoProvider",
                           "WorldTextMonoProvider",
                           "TMonoProvider",
                           "BuildingMonoProvider",
                           "CartoonSpringMonoProvider",
                           "DropItemMonoProvider",
                           "EntityLevelMonoProvider",
                           "EntityLevelViewMonoProvider",
                           "FieldOfViewMonoProvider",
                           "InteractionMonoProvider",
                           "InteractionViewMonoProvider",
                           "CarTargetTagMonoProvider",
                           "NavigationArrowMonoProvider",
                           "RagdollMonoProvider",
                           "SkinViewMonoProvider",
                           "ObjectStackMonoProvider",
                           "ParticleSystemsMonoProvider",
                           "RotateObjectMonoProvider",
                           "HealthViewMonoProvider",
                           "OnCollisionEnterMonoProvider",
                           "OnCollisionStayMonoProvider",
                           "OnTriggerEnterMonoProvider",
                           "OnTriggerExitMonoProvider",
                           "OnTriggerStayMonoProvider"};
    for (const char* name : names) {
        const engine::TypeInfo* info = engine::TypeRegistry::Instance().FindByName(name);
        // Stops at the first unknown name, because info is dereferenced right after. The name is
        // printed to show which one it was.
        ASSERT_NE(info, nullptr) << name;
        EXPECT_TRUE(info->IsComponent && info->CreateComponent) << name;
        // Creates a real instance and checks its base class, which rules out a name registered to
        // some other kind of component. The temporary lives until the end of the statement, long
        // enough for the cast.
        EXPECT_NE(dynamic_cast<MonoProviderBase*>(info->CreateComponent().get()), nullptr) << name;
    }
}

}  // namespace
}  // namespace game
