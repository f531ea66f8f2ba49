/*
 * Deletes each world-sound request once no delay timer holds it.
 */
#include "game/flow/StartLevelSoundSystem.h"

namespace game {

void StartLevelSoundSystem::Run() {
    for (engine::ecs::Entity request : _requests) {
        request.Del<StartWorldSoundRequest>();
    }
}

}  // namespace game
