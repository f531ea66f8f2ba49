#pragma once
// The big shovel: on its request the buff sound plays, the brush (and the shovel model) grow by the booster's
// factor, the upgrade effect bursts at the shovel, the shovel's scale punches and the booster's countdown
// starts; when a countdown runs out the brush goes back to its size, with the power-down sound and a punch
// inwards. Two uses overlap: the first countdown to end restores the size.

#include "engine/ecs/Ecs.h"
#include "game/core/Providers.h"
#include "game/core/Timer.h"
#include "game/data/SharedData.h"
#include "game/digging/BoosterRequests.h"
#include "game/services/AudioService.h"
#include "game/services/VfxService.h"

namespace game {

class BigShovelBoosterSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<AudioService> _audioService;
    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<VfxService> _vfxService;
    engine::ecs::Filter<engine::ecs::Inc<UseBoosterRequest>> _requests;
    engine::ecs::Filter<engine::ecs::Inc<ShovelProvider, GameObjectProvider>> _shovels;
    engine::ecs::Filter<engine::ecs::Inc<TimerDoneEvent<EndBigShovelBoosterTimer>>> _ended;
};

}  // namespace game
