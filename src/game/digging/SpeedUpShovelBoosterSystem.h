#pragma once
// The speed-up: on its request the shovel's dig animation runs faster by the booster's factor (and with it
// the scrapes and carves; the shovel drives no faster), its wind lines stream, the speed-up effect bursts at
// the shovel and the booster's countdown starts; when a countdown runs out the dig animation is back at its
// pace, the wind lines stop and the power-down sound plays.

#include "engine/ecs/Ecs.h"
#include "game/core/Providers.h"
#include "game/core/Timer.h"
#include "game/data/SharedData.h"
#include "game/digging/BoosterRequests.h"
#include "game/services/AudioService.h"
#include "game/services/VfxService.h"

namespace game {

class SpeedUpShovelBoosterSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<AudioService> _audioService;
    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<VfxService> _vfxService;
    engine::ecs::Filter<engine::ecs::Inc<UseBoosterRequest>> _requests;
    engine::ecs::Filter<engine::ecs::Inc<ShovelProvider, GameObjectProvider, AnimatorProvider>> _shovels;
    engine::ecs::Filter<engine::ecs::Inc<TimerDoneEvent<EndSpeedUpShovelBoosterTimer>>> _ended;
};

}  // namespace game
