#pragma once
// Fails the level when its time ran out: the failure screen over the game screen, the state GameOver at once,
// the failed count in the save, the jingle, the clock stopped and the analytics event; a level fails once. A
// failure waits while the level has just been completed; a request while no level exists is dropped.

#include "engine/ecs/Ecs.h"
#include "game/core/Providers.h"
#include "game/data/SharedData.h"
#include "game/flow/LevelComponents.h"
#include "game/services/AudioService.h"
#include "game/ui/framework/GameUI.h"

namespace game {

class GameOverSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<GameUI> _gameUI;
    engine::ecs::Inject<AudioService> _audioService;
    engine::ecs::Filter<engine::ecs::Inc<GameOverRequest>> _requests;
    engine::ecs::Filter<engine::ecs::Inc<LevelProvider>> _levels;
};

}  // namespace game
