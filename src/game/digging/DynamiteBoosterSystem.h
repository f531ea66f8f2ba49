#pragma once
// Dynamite: on its request the blast effect bursts at the shovel, the diggable carves one crater of the
// booster's size there, the blast sounds, the camera shakes and an `ExplosionRequest` tells the rest of this
// frame's systems that a blast happened (the digging clears it). Two in one frame make two craters. What the
// crater uncovers is found by the digging's regular uncovering test.

#include "engine/ecs/Ecs.h"
#include "game/core/Providers.h"
#include "game/data/SharedData.h"
#include "game/digging/BoosterRequests.h"
#include "game/services/AudioService.h"
#include "game/services/CameraService.h"
#include "game/services/VfxService.h"

namespace game {

class DynamiteBoosterSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<AudioService> _audioService;
    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<VfxService> _vfxService;
    engine::ecs::Inject<CameraService> _cameraService;
    engine::ecs::Filter<engine::ecs::Inc<UseBoosterRequest>> _requests;
    engine::ecs::Filter<engine::ecs::Inc<ShovelProvider, GameObjectProvider>> _shovels;
};

}  // namespace game
