/*
 * Queues a StartLevelRequest for each level without an InitedMarker, then adds the marker, which
 * takes the level out of the filter.
 */
#include "game/flow/CompleteInitLevelSystem.h"

#include "game/data/RuntimeData.h"

namespace game {

void CompleteInitLevelSystem::Run() {
    for (engine::ecs::Entity entity : _levels) {
        _data->RuntimeData->CurrentGameStateType = GameStateType::Level;
        _world->NewEntity().Get<StartLevelRequest>();
        entity.Get<InitedMarker>();
    }
}

}  // namespace game
