#pragma once
// Removal of timed objects.

#include "engine/ecs/Ecs.h"
#include "game/core/PrefabFactory.h"
#include "game/core/Timer.h"

namespace game {

/// Despawns every entity whose despawn countdown has just run out and that asked for it with
/// `DespawnAtTimerRequest`: its scene object goes back to its pool or is destroyed, and the entity goes.
/// Runs right after the timer group, in the frame the countdown runs out.
class DespawnAtTimerSystem final : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Filter<engine::ecs::Inc<DespawnAtTimerRequest, TimerDoneEvent<DespawnTimer>>> _expired;
    engine::ecs::Inject<PrefabFactory> _prefabFactory;
};

}  // namespace game
