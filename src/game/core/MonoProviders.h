#pragma once
// Every mono provider of the game: the scene components that bring the provider components of
// game/core/Providers.h onto an entity, and the physics contact providers that turn contact callbacks into
// events on it. Each is registered for content under its own name with the authored field "Value".

#include "game/core/ContactEvents.h"
#include "game/core/MonoProvider.h"
#include "game/core/Providers.h"

namespace game {

/// Brings the entity its own scene object, whatever was authored as `Value`.
class GameObjectMonoProvider final : public MonoProvider<GameObjectProvider> {
public:
    void Provide(engine::ecs::Entity entity) override;
};

/// Brings the animation controller; an empty `Value` takes the authored `animator` whenever the object is
/// enabled.
class AnimatorMonoProvider final : public MonoProvider<AnimatorProvider> {
public:
    AnimatorRef animator;

    void OnEnable() override;
};

/// Brings a tutorial element; the entity's record names this provider as its `MonoProvider`.
/// `IsSortingOverrided` says the element's canvas is currently lifted above the interface; a button element
/// puts its canvas back in that state whenever its object is enabled, so a lifted canvas stays lifted when
/// its object is switched off and on.
class TutorialMonoProvider final : public MonoProvider<TutorialProvider> {
public:
    /// The sorting order of a lifted canvas: above every screen of the interface.
    static constexpr int kLiftedSortingOrder = 10;

    bool IsSortingOverrided = false;

    void Provide(engine::ecs::Entity entity) override;
    /// Lifted: the canvas sorts on its own at kLiftedSortingOrder. Otherwise it goes back to the order saved
    /// in this provider's own record and sorts inside its parent again.
    void UpdateSortingOverride();

    void OnEnable() override;
};

// Providers that write their authored component unchanged.
class RigidbodyMonoProvider final : public MonoProvider<RigidbodyProvider> {};
class SpawnPointMonoProvider final : public MonoProvider<SpawnPointProvider> {};
class SpawnPointDataMonoProvider final : public MonoProvider<SpawnPointDataProvider> {};
class LevelMonoProvider final : public MonoProvider<LevelProvider> {};
class ShovelMonoProvider final : public MonoProvider<ShovelProvider> {};
class PlayerTagMonoProvider final : public MonoProvider<PlayerTagProvider> {};
class ItemMonoProvider final : public MonoProvider<ItemProvider> {};
class DecorMonoProvider final : public MonoProvider<DecorProvider> {};
class ExplosionSourceMonoProvider final : public MonoProvider<ExplosionSourceProvider> {};
class DropItemUiMonoProvider final : public MonoProvider<DropItemUiProvider> {};
class CharacterMonoProvider final : public MonoProvider<CharacterProvider> {};
class StateCanvasMonoProvider final : public MonoProvider<StateCanvasProvider> {};
class WorldUiTextMonoProvider final : public MonoProvider<WorldUiTextProvider> {};
class EarnInfoTagMonoProvider final : public MonoProvider<EarnInfoTagProvider> {};
class NavMeshAgentMonoProvider final : public MonoProvider<NavMeshAgentProvider> {};
class PathMonoProvider final : public MonoProvider<PathProvider> {};
class PathMovementMonoProvider final : public MonoProvider<PathMovementProvider> {};
class RaycastMonoProvider final : public MonoProvider<RaycastProvider> {};
class WorldTextMonoProvider final : public MonoProvider<WorldTextProvider> {};
class TMonoProvider final : public MonoProvider<TProvider> {};
class BuildingMonoProvider final : public MonoProvider<BuildingProvider> {};
class CartoonSpringMonoProvider final : public MonoProvider<CartoonSpringProvider> {};
class DropItemMonoProvider final : public MonoProvider<DropItemProvider> {};
class EntityLevelMonoProvider final : public MonoProvider<EntityLevelProvider> {};
class EntityLevelViewMonoProvider final : public MonoProvider<EntityLevelViewProvider> {};
class FieldOfViewMonoProvider final : public MonoProvider<FieldOfViewProvider> {};
class InteractionMonoProvider final : public MonoProvider<InteractionProvider> {};
class InteractionViewMonoProvider final : public MonoProvider<InteractionViewProvider> {};
class CarTargetTagMonoProvider final : public MonoProvider<CarTargetTagProvider> {};
class NavigationArrowMonoProvider final : public MonoProvider<NavigationArrowProvider> {};
class RagdollMonoProvider final : public MonoProvider<RagdollProvider> {};
class SkinViewMonoProvider final : public MonoProvider<SkinViewProvider> {};
class ObjectStackMonoProvider final : public MonoProvider<ObjectStackProvider> {};
class ParticleSystemsMonoProvider final : public MonoProvider<ParticleSystemProvider> {};
class RotateObjectMonoProvider final : public MonoProvider<RotateObjectProvider> {};
class HealthViewMonoProvider final : public MonoProvider<HealthViewProvider> {};

/// Adds `OnCollisionEnterEvent` to the bound entity, if it is alive, when a collision begins.
class OnCollisionEnterMonoProvider final : public MonoPhysicsProviderBase {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
};

/// Creates a new entity with an `OnCollisionStayEvent` on every step a collision goes on, bound or not.
class OnCollisionStayMonoProvider final : public MonoPhysicsProviderBase {
public:
    void OnCollisionStay(const engine::Collision& collision) override;
};

/// Adds `OnTriggerEnterEvent` to the bound entity, if it is alive, when another collider enters the trigger.
class OnTriggerEnterMonoProvider final : public MonoPhysicsProviderBase {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

/// Adds `OnTriggerExitEvent` to the bound entity, if it is alive, when another collider leaves the trigger.
class OnTriggerExitMonoProvider final : public MonoPhysicsProviderBase {
public:
    void OnTriggerExit(engine::Collider& other) override;
};

/// Adds `OnTriggerStayEvent` to the bound entity, if it is alive, on every step another collider stays
/// inside the trigger. Nothing deletes this event on its own.
class OnTriggerStayMonoProvider final : public MonoPhysicsProviderBase {
public:
    void OnTriggerStay(engine::Collider& other) override;
};

}  // namespace game
