/*
 * Takes a copy from the template's pool or instantiates one, places it, then lets its mono
 * components write onto an entity. Removal asks the pool service whether the object is pooled,
 * hands it to the clean service accordingly, and ends the entity last. The factory keeps plain
 * pointers, so the world, the scene and both services must outlive it.
 */
#include "game/core/PrefabFactory.h"

#include "game/core/FromThisLevelMarker.h"
#include "game/core/MonoEntitiesContainer.h"
#include "game/core/MonoEntity.h"
#include "game/core/Providers.h"
#include "game/services/CleanService.h"
#include "game/services/PoolService.h"

namespace game {

PrefabFactory::PrefabFactory(engine::ecs::World& world, PoolService& poolService, CleanService& cleanService,
                             engine::Scene& scene)
    : _world(&world), _poolService(&poolService), _cleanService(&cleanService), _scene(&scene) {}

engine::SceneObject& PrefabFactory::TakeObject(const engine::Template& prefab) {
    if (_poolService->IsPrefabHavePool(prefab)) {
        return *_poolService->GetGameObjectFromPool(prefab);
    }
    return prefab.Instantiate(*_scene);
}

engine::ecs::Entity PrefabFactory::Spawn(const engine::Template& prefab, const glm::vec3& position,
                                         const glm::quat& rotation, engine::Transform* parent,
                                         bool isFromThisLevel) {
    engine::ecs::Entity entity = _world->NewEntity();
    if (isFromThisLevel) {
        // `Get` adds the component when it is absent; the mark's presence is all that matters, so
        // the returned reference is dropped.
        entity.Get<FromThisLevelMarker>();
    }
    engine::SceneObject& object = TakeObject(prefab);
    object.SetActive(false);
    engine::Transform& transform = object.GetTransform();
    transform.SetPositionAndRotation(position, rotation);
    transform.SetParent(parent);
    // The template root's overall scale becomes the copy's local scale, so the parent's scale
    // still multiplies it: 1.5 under a parent scaled by 2 stands at 3 in the world.
    transform.SetLocalScale(prefab.Root().GetTransform().LossyScale());
    // Activation comes before `Provide`, so work done on enabling, such as `AnimatorMonoProvider`
    // filling an empty `Value`, is finished when the components are written.
    object.SetActive(true);
    if (auto* monoEntity = object.GetComponent<MonoEntity>()) {
        monoEntity->Provide(entity);
    }
    if (auto* container = object.GetComponent<MonoEntitiesContainer>()) {
        container->ProvideMonoEntityChildren(*_world);
    }
    return entity;
}

engine::SceneObject& PrefabFactory::SpawnGo(const engine::Template& prefab, const glm::vec3& position,
                                            const glm::quat& rotation, engine::Transform* parent) {
    // If no default parent has been set either, `parent` stays null.
    if (!parent) {
        parent = _defaultParent.Get();
    }
    engine::SceneObject& object = TakeObject(prefab);
    engine::Transform& transform = object.GetTransform();
    transform.SetPositionAndRotation(position, rotation);
    transform.SetParent(parent);
    transform.SetLocalScale(prefab.Root().GetTransform().LossyScale());
    return object;
}

void PrefabFactory::SpawnWithEntity(engine::ecs::Entity entity, const engine::Template& prefab,
                                    const glm::vec3& position, const glm::quat& rotation,
                                    engine::Transform* parent) {
    entity.Get<FromThisLevelMarker>();
    if (!parent) {
        parent = _defaultParent.Get();
    }
    engine::SceneObject& object = TakeObject(prefab);
    engine::Transform& transform = object.GetTransform();
    transform.SetPositionAndRotation(position, rotation);
    transform.SetParent(parent);
    if (auto* monoEntity = object.GetComponent<MonoEntity>()) {
        monoEntity->Provide(entity);
    }
}

void PrefabFactory::DespawnObject(engine::SceneObject* object) {
    if (_poolService->IsGameObjectHavePool(object)) {
        _cleanService->DespawnGameObject(object);
    } else {
        _cleanService->DestroyGameObject(object);
    }
}

void PrefabFactory::Despawn(engine::ecs::Entity entity) {
    if (!entity.IsAlive()) {
        return;
    }
    // The object is reached through a component of the entity, so it has to be read before the
    // entity is destroyed.
    if (auto* provider = entity.TryGet<GameObjectProvider>()) {
        DespawnObject(provider->Value.Get());
    }
    // Cleaning ends the entity bound to the object; one whose object is already gone, or bound to another
    // entity, must still go.
    entity.Destroy();
}

void PrefabFactory::Despawn(engine::SceneObject& object) {
    DespawnObject(&object);
}

void PrefabFactory::SetDefaultParent(engine::Transform* defaultParent) {
    _defaultParent = defaultParent;
    // The clean service holds its own setting, so the level root should be changed through this
    // method to keep the two in step.
    _cleanService->SetDefaultParent(defaultParent);
}

}  // namespace game
