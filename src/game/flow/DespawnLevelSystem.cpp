/*
 * Tears a level down in a fixed order: waiting restarts and spawns are delayed, the entities
 * despawned, the level data reset, and the request removed last.
 */
#include "game/flow/DespawnLevelSystem.h"

#include "engine/log/Log.h"
#include "game/core/Timer.h"
#include "game/data/RuntimeData.h"

namespace game {

namespace {
// How long a spawn or restart waits after a teardown in the same frame.
constexpr float kSpawnDelay = 0.05f;
}  // namespace

void DespawnLevelSystem::Run() {
    for (engine::ecs::Entity request : _requests) {
        engine::Log::Info("DespawnCurrentWorld");
        for (engine::ecs::Entity restart : _restarts) {
            // Get adds the timer or returns the present one, so a delay already running is set
            // back to 0.05 s.
            restart.Get<Timer<DelayTimer>>().Value = kSpawnDelay;
        }
        for (engine::ecs::Entity spawn : _spawns) {
            spawn.Get<Timer<DelayTimer>>().Value = kSpawnDelay;
        }
        for (engine::ecs::Entity level : _levels) {
            _prefabFactory->Despawn(level);
        }
        for (engine::ecs::Entity spawned : _spawned) {
            _prefabFactory->Despawn(spawned);
        }
        _data->RuntimeData->ResetLevelData();
        request.Del<DespawnLevelRequest>();
    }
}

}  // namespace game
