/*
 * Binds a scene object to an entity, then has the object's other providers write their parts onto
 * it.
 */
#include "game/core/MonoEntity.h"

#include "engine/scene/Reflection.h"
#include "engine/scene/SceneObject.h"

namespace game {

void MonoEntity::Provide(engine::ecs::Entity entity) {
    Entity = entity;
    _monoProviders.clear();
    for (MonoProviderBase* provider : GetObject().GetComponents<MonoProviderBase>()) {
        _monoProviders.emplace_back(provider);
    }
    for (const auto& ref : _monoProviders) {
        MonoProviderBase* provider = ref.Get();
        // The collected list includes this MonoEntity itself; without the cast test Provide would
        // call itself without end.
        if (provider && !dynamic_cast<MonoEntity*>(provider)) {
            provider->Provide(entity);
        }
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterMonoEntityTypes() {
    engine::RegisterComponent<MonoEntity>("MonoEntity");
}

}  // namespace game
