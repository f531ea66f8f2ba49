#pragma once
// The scanner: on its request the shovel's sensor starts the reveal on screen, the scan sounds, and a
// `Scanner` starts sweeping from where the shovel stands (the scan itself runs in ScanSystem).

#include "engine/ecs/Ecs.h"
#include "game/core/Providers.h"
#include "game/data/SharedData.h"
#include "game/digging/BoosterRequests.h"
#include "game/services/AudioService.h"

namespace game {

class ScannerBoosterSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<AudioService> _audioService;
    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Filter<engine::ecs::Inc<UseBoosterRequest>> _requests;
    engine::ecs::Filter<engine::ecs::Inc<ShovelProvider, GameObjectProvider>> _shovels;
};

}  // namespace game
