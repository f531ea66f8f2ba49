/*
 * Binds each listed MonoEntity child of a spawned object to a new entity, and on removal destroys
 * those entities together with the scene objects they point to.
 */
#include "game/core/MonoEntitiesContainer.h"

#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "game/core/Providers.h"

namespace game {

void MonoEntitiesContainer::ProvideMonoEntityChildren(engine::ecs::World& world) {
    for (const auto& child : MonoEntities) {
        // A reference that no longer resolves is skipped before NewEntity runs, so no empty entity
        // is left in the world.
        if (MonoEntity* monoEntity = child.Get()) {
            monoEntity->Provide(world.NewEntity());
        }
    }
}

void MonoEntitiesContainer::GetAllChildren() {
    MonoEntities.clear();
    for (MonoEntity* monoEntity : GetObject().GetComponentsInChildren<MonoEntity>(true)) {
        MonoEntities.emplace_back(monoEntity);
    }
    // The search starts on the object itself, so its own MonoEntity comes first.
    if (!MonoEntities.empty() && &MonoEntities.front()->GetObject() == &GetObject()) {
        MonoEntities.erase(MonoEntities.begin());
    }
}

void MonoEntitiesContainer::DisposeMonoEntityChildren() {
    for (const auto& child : MonoEntities) {
        MonoEntity* monoEntity = child.Get();
        if (!monoEntity || !monoEntity->Entity.IsAlive()) {
            continue;
        }
        // The handle is copied out because destroying the scene object can take monoEntity with
        // it, and the entity still has to be destroyed afterwards.
        engine::ecs::Entity entity = monoEntity->Entity;
        // TryGet adds nothing: a child without a GameObjectProvider loses its entity only.
        if (auto* provider = entity.TryGet<GameObjectProvider>()) {
            if (engine::SceneObject* object = provider->Value.Get()) {
                object->GetScene()->Destroy(*object);
            }
        }
        entity.Destroy();
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterMonoEntitiesContainerTypes() {
    engine::RegisterComponent<MonoEntitiesContainer>("MonoEntitiesContainer")
        .Field("MonoEntities", &MonoEntitiesContainer::MonoEntities);
}

}  // namespace game
