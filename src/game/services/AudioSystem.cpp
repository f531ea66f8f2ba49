/*
 * Carries the saved slider volumes from PlayerData to the mixer groups through a request that is
 * used up once.
 */
#include "game/services/AudioSystem.h"

#include "game/core/Timer.h"
#include "game/data/PlayerData.h"

namespace game {

void AudioSystem::Init() {
    engine::ecs::Entity entity = _world->NewEntity();
    entity.Get<Timer<DelayTimer>>().Value = 0.5f;
    entity.Get<InitVolumeRequest>();
}

void AudioSystem::Run() {
    for (engine::ecs::Entity entity : _requests) {
        // With the request gone, later runs leave alone any volume changed since.
        entity.Del<InitVolumeRequest>();
        _audioService->ChangeMusicVolume(_data->PlayerData->MusicVolume);
        _audioService->ChangeEffectsVolume(_data->PlayerData->EffectsVolume);
    }
}

}  // namespace game
