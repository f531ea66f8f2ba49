#pragma once
// Fills a freshly spawned level, in the frame it is spawned: the buried items of every spawn group at its
// points, each knowing what it is, then the player's shovel at the origin with the first shovel camera on it.

#include "engine/ecs/Ecs.h"
#include "game/core/PrefabFactory.h"
#include "game/core/Providers.h"
#include "game/data/SharedData.h"
#include "game/flow/LevelComponents.h"
#include "game/services/CameraService.h"

namespace game {

class SpawnEntitiesAtInitLevelSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Inject<PrefabFactory> _prefabFactory;
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<CameraService> _cameraService;
    engine::ecs::Filter<engine::ecs::Inc<LevelProvider, CurrentLevelTag>, engine::ecs::Exc<InitedMarker>>
        _levels;
};

}  // namespace game
