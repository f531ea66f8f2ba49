/*
 * Strips an object of its entity before the object goes to the pool or is destroyed. Both exits
 * run Prepare first, which resets physics and animation through the entity's providers, disposes
 * of child entities and destroys the entity itself.
 */
#include "game/services/CleanService.h"

#include "engine/scene/Scene.h"
#include "game/core/AnimationTools.h"
#include "game/core/MonoEntitiesContainer.h"
#include "game/core/MonoEntity.h"
#include "game/core/Providers.h"
#include "game/core/Utility.h"
#include "game/services/PoolService.h"

namespace game {

CleanService::CleanService(PoolService& poolService) : _poolService(&poolService) {}

void CleanService::SetDefaultParent(engine::Transform* defaultParent) {
    _defaultParent = defaultParent;
}

void CleanService::Prepare(engine::SceneObject& object) {
    auto* monoEntity = object.GetComponent<MonoEntity>();
    // Without a live entity the whole preparation is skipped, child entities included; the caller
    // still pools or destroys the object.
    if (!monoEntity || !monoEntity->Entity.IsAlive()) {
        return;
    }
    engine::ecs::Entity entity = monoEntity->Entity;
    if (auto* body = entity.TryGet<RigidbodyProvider>(); body && body->Value) {
        Utility::ResetRigibodyVelocity(*body->Value);
    }
    if (auto* animator = entity.TryGet<AnimatorProvider>(); animator && animator->Value) {
        AnimationTools::ResetAnimator(*animator->Value);
    }
    if (auto* container = object.GetComponent<MonoEntitiesContainer>()) {
        // Other containers dispose of just the children they already list.
        if (&object.GetTransform() == _defaultParent.Get()) {
            container->GetAllChildren();
        }
        container->DisposeMonoEntityChildren();
    }
    // Must come last, because the body and animator above are reached through this entity.
    entity.Destroy();
}

void CleanService::DespawnGameObject(engine::SceneObject* object) {
    if (!object) {
        return;
    }
    Prepare(*object);
    if (_poolService->IsGameObjectHavePool(object)) {
        _poolService->PutGameObjectToPool(*object);
        object->SetActive(false);
    }
}

void CleanService::DestroyGameObject(engine::SceneObject* object) {
    if (!object) {
        return;
    }
    Prepare(*object);
    object->GetScene()->Destroy(*object);
}

}  // namespace game
