#pragma once
// Spawn points of a level: each spawns its object once, at the point, under the point's own object and as
// part of the level, as soon as its object is active; an inactive point is tried again every frame.

#include "engine/ecs/Ecs.h"
#include "game/core/PrefabFactory.h"
#include "game/core/Providers.h"
#include "game/flow/LevelComponents.h"

namespace game {

class SpawnPointSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<PrefabFactory> _prefabFactory;
    engine::ecs::Filter<engine::ecs::Inc<SpawnPointProvider, SpawnPointDataProvider>,
                        engine::ecs::Exc<WorkedOutMarker>>
        _points;
};

}  // namespace game
