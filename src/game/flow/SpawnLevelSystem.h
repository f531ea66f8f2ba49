#pragma once
// Builds the level: on a SpawnLevelRequest the level of PlayerData.LevelIdx, on a RestartLevelRequest the
// level that was spawned last. The level's template is spawned at the origin as part of the level, its entity
// becomes the current level and its object the default parent of what the level spawns. Requests that wait
// behind a teardown (a Timer<DelayTimer>) are left for later.

#include "engine/ecs/Ecs.h"
#include "game/core/PrefabFactory.h"
#include "game/core/Timer.h"
#include "game/data/SharedData.h"
#include "game/debug/DebugService.h"
#include "game/flow/LevelRequests.h"

namespace game {

class SpawnLevelSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    void BuildLevel();

    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<PrefabFactory> _prefabFactory;
    engine::ecs::Inject<DebugService> _debugService;
    engine::ecs::Filter<engine::ecs::Inc<SpawnLevelRequest>, engine::ecs::Exc<Timer<DelayTimer>>> _spawns;
    engine::ecs::Filter<engine::ecs::Inc<RestartLevelRequest>, engine::ecs::Exc<Timer<DelayTimer>>> _restarts;
};

}  // namespace game
