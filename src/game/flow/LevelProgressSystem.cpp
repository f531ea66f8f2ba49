/*
 * Checks the count of items still missing for each request and, when none is above zero, tags the
 * level entity and posts one completion request.
 */
#include "game/flow/LevelProgressSystem.h"

#include "game/data/RuntimeData.h"

namespace game {

void LevelProgressSystem::Run() {
    for (engine::ecs::Entity request : _requests) {
        engine::ecs::Entity level;
        for (engine::ecs::Entity first : _levels) {
            level = first;
            break;
        }
        if (!level.IsAlive() || level.Has<CompletedState>()) {
            continue;
        }
        bool reached = true;
        for (const auto& [item, missing] : _data->RuntimeData->LevelNeededItems) {
            if (missing > 0) {
                reached = false;
                break;
            }
        }
        if (reached) {
            // Tagged at once, so a second check in the same run stops at the test above and cannot
            // complete the level twice.
            level.Get<CompletedState>();
            _world->NewEntity().Get<LevelCompleteRequest>();
        }
        request.Del<CheckLevelProgressRequest>();
    }
}

}  // namespace game
