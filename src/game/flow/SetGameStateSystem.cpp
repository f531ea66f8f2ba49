/*
 * Moves queued state requests into the shared RuntimeData: with A current and requests B then C,
 * the frame ends at C with B as previous.
 */
#include "game/flow/SetGameStateSystem.h"

#include "game/data/RuntimeData.h"

namespace game {

void SetGameStateSystem::Run() {
    RuntimeData& runtime = *_data->RuntimeData;
    for (engine::ecs::Entity entity : _requests) {
        runtime.PreviousGameStateType = runtime.CurrentGameStateType;
        runtime.CurrentGameStateType = entity.Get<SetGameStateRequest>().NewGameStateType;
        _world->NewEntity().Get<GameStateChangedEvent>();
        entity.Del<SetGameStateRequest>();
    }
}

}  // namespace game
