/*
 * Carries data from scene objects onto entities in two ways. When an object is bound, Provide
 * writes its component once; after that, the collision and trigger callbacks turn physics contacts
 * into event components. The callbacks depend on the entity remembered by Provide, so a contact
 * that arrives before binding leaves no event. Enter, exit and trigger-stay events go onto the
 * bound entity, while collision-stay events get entities of their own. The registration function
 * at the end makes the provider types and their authored fields known to reflection.
 */
#include "game/core/MonoProviders.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/Canvas.h"

namespace game {
namespace {

// Fits a provider whose single authored field is Value. A type with further fields is registered
// by hand, since a field left out here would be unknown to reflection.
template <class T>
void RegisterValueProvider(const char* name) {
    engine::RegisterComponent<T>(name).Field("Value", &T::Value);
}

// Shared by the three trigger callbacks. Get adds the event if it is missing and otherwise returns
// the present one, so a second trigger of the same kind overwrites Sender and Collider while the
// first event is still there. Enter, exit and stay are separate component types and can sit on one
// entity together.
template <class Event>
void WriteTriggerEvent(engine::ecs::Entity entity, engine::SceneObject& sender, engine::Collider& other) {
    if (!entity.IsAlive()) {
        return;
    }
    Event& event = entity.Get<Event>();
    event.Sender = &sender;
    event.Collider = &other;
}

}  // namespace

// Stores the object's own address and ignores the authored Value. MonoEntitiesContainer reads this
// component to find the scene object to destroy.
void GameObjectMonoProvider::Provide(engine::ecs::Entity entity) {
    entity.Get<GameObjectProvider>().Value = &GetObject();
}

void AnimatorMonoProvider::OnEnable() {
    // A reference already set in Value wins; animator is only the fallback.
    if (!Value.Value) {
        Value.Value = animator;
    }
}

void TutorialMonoProvider::Provide(engine::ecs::Entity entity) {
    TutorialProvider& provided = entity.Get<TutorialProvider>();
    provided = Value;
    // Must follow the assignment of Value, which replaces the whole component and would overwrite
    // this pointer.
    provided.MonoProvider = this;
}

void TutorialMonoProvider::UpdateSortingOverride() {
    engine::ui::Canvas* canvas = Value.UiElementCanvas.Get();
    if (!canvas) {
        return;
    }
    // The override goes on before the lifted order is set, and goes off only after the saved order
    // is back. SavedSortingOrder therefore has to hold the canvas's normal order before this runs
    // with the flag cleared.
    if (IsSortingOverrided) {
        canvas->OverrideSorting = true;
        canvas->SortingOrder = kLiftedSortingOrder;
    } else {
        canvas->SortingOrder = Value.SavedSortingOrder;
        canvas->OverrideSorting = false;
    }
}

void TutorialMonoProvider::OnEnable() {
    // Enabling brings the canvas in line with IsSortingOverrided in both directions: with the flag
    // cleared, it still writes the saved order and turns the override off.
    if (Value.IsUiTutorial) {
        UpdateSortingOverride();
    }
}

void OnCollisionEnterMonoProvider::OnCollisionEnter(const engine::Collision& collision) {
    if (!_entity.IsAlive()) {
        return;
    }
    // One event per entity: a second collision before this event is removed replaces the first
    // one's data.
    OnCollisionEnterEvent& event = _entity.Get<OnCollisionEnterEvent>();
    event.Sender = _entity;
    event.Collision = CollisionRecord::From(collision);
    event.CollisionName = GetObject().Name();
}

void OnCollisionStayMonoProvider::OnCollisionStay(const engine::Collision& collision) {
    engine::ecs::World* world = _entity.GetWorld();
    if (!world) {
        return;  // never bound, or its world is gone: there is nowhere to put the event
    }
    // Each contact gets a fresh entity, so simultaneous contacts do not overwrite each other:
    // three touching bodies reported in one step give three events with the same Sender. Whoever
    // consumes them must look for the event on its own entity and reach the object through Sender.
    OnCollisionStayEvent& event = world->Get<OnCollisionStayEvent>(world->NewEntity());
    event.Sender = _entity;
    event.Collision = CollisionRecord::From(collision);
    event.CollisionName = GetObject().Name();
}

void OnTriggerEnterMonoProvider::OnTriggerEnter(engine::Collider& other) {
    WriteTriggerEvent<OnTriggerEnterEvent>(_entity, GetObject(), other);
}

void OnTriggerExitMonoProvider::OnTriggerExit(engine::Collider& other) {
    WriteTriggerEvent<OnTriggerExitEvent>(_entity, GetObject(), other);
}

void OnTriggerStayMonoProvider::OnTriggerStay(engine::Collider& other) {
    WriteTriggerEvent<OnTriggerStayEvent>(_entity, GetObject(), other);
}

/// Registers the authored types of this file with the reflection registry.
void RegisterMonoProvidersTypes() {
    RegisterValueProvider<GameObjectMonoProvider>("GameObjectMonoProvider");
    // Registered by hand because animator is authored next to Value.
    engine::RegisterComponent<AnimatorMonoProvider>("AnimatorMonoProvider")
        .Field("Value", &AnimatorMonoProvider::Value)
        .Field("animator", &AnimatorMonoProvider::animator);
    engine::RegisterComponent<TutorialMonoProvider>("TutorialMonoProvider")
        .Field("Value", &TutorialMonoProvider::Value)
        .Field("IsSortingOverrided", &TutorialMonoProvider::IsSortingOverrided);

    RegisterValueProvider<RigidbodyMonoProvider>("RigidbodyMonoProvider");
    RegisterValueProvider<SpawnPointMonoProvider>("SpawnPointMonoProvider");
    RegisterValueProvider<SpawnPointDataMonoProvider>("SpawnPointDataMonoProvider");
    RegisterValueProvider<LevelMonoProvider>("LevelMonoProvider");
    RegisterValueProvider<ShovelMonoProvider>("ShovelMonoProvider");
    RegisterValueProvider<PlayerTagMonoProvider>("PlayerTagMonoProvider");
    RegisterValueProvider<ItemMonoProvider>("ItemMonoProvider");
    RegisterValueProvider<DecorMonoProvider>("DecorMonoProvider");
    RegisterValueProvider<ExplosionSourceMonoProvider>("ExplosionSourceMonoProvider");
    RegisterValueProvider<DropItemUiMonoProvider>("DropItemUiMonoProvider");
    RegisterValueProvider<CharacterMonoProvider>("CharacterMonoProvider");
    RegisterValueProvider<StateCanvasMonoProvider>("StateCanvasMonoProvider");
    RegisterValueProvider<WorldUiTextMonoProvider>("WorldUiTextMonoProvider");
    RegisterValueProvider<EarnInfoTagMonoProvider>("EarnInfoTagMonoProvider");
    RegisterValueProvider<NavMeshAgentMonoProvider>("NavMeshAgentMonoProvider");
    RegisterValueProvider<PathMonoProvider>("PathMonoProvider");
    RegisterValueProvider<PathMovementMonoProvider>("PathMovementMonoProvider");
    RegisterValueProvider<RaycastMonoProvider>("RaycastMonoProvider");
    RegisterValueProvider<WorldTextMonoProvider>("WorldTextMonoProvider");
    RegisterValueProvider<TMonoProvider>("TMonoProvider");
    RegisterValueProvider<BuildingMonoProvider>("BuildingMonoProvider");
    RegisterValueProvider<CartoonSpringMonoProvider>("CartoonSpringMonoProvider");
    RegisterValueProvider<DropItemMonoProvider>("DropItemMonoProvider");
    RegisterValueProvider<EntityLevelMonoProvider>("EntityLevelMonoProvider");
    RegisterValueProvider<EntityLevelViewMonoProvider>("EntityLevelViewMonoProvider");
    RegisterValueProvider<FieldOfViewMonoProvider>("FieldOfViewMonoProvider");
    RegisterValueProvider<InteractionMonoProvider>("InteractionMonoProvider");
    RegisterValueProvider<InteractionViewMonoProvider>("InteractionViewMonoProvider");
    RegisterValueProvider<CarTargetTagMonoProvider>("CarTargetTagMonoProvider");
    RegisterValueProvider<NavigationArrowMonoProvider>("NavigationArrowMonoProvider");
    RegisterValueProvider<RagdollMonoProvider>("RagdollMonoProvider");
    RegisterValueProvider<SkinViewMonoProvider>("SkinViewMonoProvider");
    RegisterValueProvider<ObjectStackMonoProvider>("ObjectStackMonoProvider");
    RegisterValueProvider<ParticleSystemsMonoProvider>("ParticleSystemsMonoProvider");
    RegisterValueProvider<RotateObjectMonoProvider>("RotateObjectMonoProvider");
    RegisterValueProvider<HealthViewMonoProvider>("HealthViewMonoProvider");

    // The contact providers register no fields: the entity they write to is set at run time by
    // Provide, not authored.
    engine::RegisterComponent<OnCollisionEnterMonoProvider>("OnCollisionEnterMonoProvider");
    engine::RegisterComponent<OnCollisionStayMonoProvider>("OnCollisionStayMonoProvider");
    engine::RegisterComponent<OnTriggerEnterMonoProvider>("OnTriggerEnterMonoProvider");
    engine::RegisterComponent<OnTriggerExitMonoProvider>("OnTriggerExitMonoProvider");
    engine::RegisterComponent<OnTriggerStayMonoProvider>("OnTriggerStayMonoProvider");
}

}  // namespace game
