/*
 * Passes each entity matched by the expired filter to the prefab factory.
 */
#include "game/core/DespawnAtTimerSystem.h"

namespace game {

void DespawnAtTimerSystem::Run() {
    for (engine::ecs::Entity entity : _expired) {
        _prefabFactory->Despawn(entity);
    }
}

}  // namespace game
