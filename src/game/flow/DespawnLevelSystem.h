#pragma once
// Leaving a level: on a DespawnLevelRequest the current level and everything spawned as part of it go, a
// spawn or restart made together with the teardown waits 0.05 s (so the new level is built at least a frame
// later), and the per-level state is cleared. What systems made directly (requests, events, booster
// countdowns, the joystick entity) is not part of the level and stays.

#include "engine/ecs/Ecs.h"
#include "game/core/FromThisLevelMarker.h"
#include "game/core/PrefabFactory.h"
#include "game/core/Providers.h"
#include "game/data/SharedData.h"
#include "game/flow/LevelComponents.h"
#include "game/flow/LevelRequests.h"

namespace game {

class DespawnLevelSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<PrefabFactory> _prefabFactory;
    engine::ecs::Filter<engine::ecs::Inc<DespawnLevelRequest>> _requests;
    engine::ecs::Filter<engine::ecs::Inc<LevelProvider, CurrentLevelTag>> _levels;
    engine::ecs::Filter<engine::ecs::Inc<FromThisLevelMarker>> _spawned;
    engine::ecs::Filter<engine::ecs::Inc<RestartLevelRequest>> _restarts;
    engine::ecs::Filter<engine::ecs::Inc<SpawnLevelRequest>> _spawns;
};

}  // namespace game
