#pragma once
// What a shovel level-up shows: the brush and the shovel grow to the new level's size, the bar empties and
// the label counts up, the label and the shovel punch, the power-up sound plays, the camera of the new level
// takes over and the upgrade effect bursts at the shovel. A level-up waits while no shovel exists.

#include "engine/ecs/Ecs.h"
#include "game/core/Providers.h"
#include "game/data/SharedData.h"
#include "game/digging/DiggingComponents.h"
#include "game/services/AudioService.h"
#include "game/services/CameraService.h"
#include "game/services/VfxService.h"

namespace game {

class ShovelLevelUpSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<AudioService> _audioService;
    engine::ecs::Inject<CameraService> _cameraService;
    engine::ecs::Inject<VfxService> _vfxService;
    engine::ecs::Filter<engine::ecs::Inc<LevelUpRequest>> _requests;
    engine::ecs::Filter<engine::ecs::Inc<ShovelProvider>> _shovels;
};

}  // namespace game
