#pragma once
// Starts a prepared level: the menu backdrop goes, the world sounds are asked for and the game screen shows.
// The request waits while no prepared level exists.

#include "engine/ecs/Ecs.h"
#include "game/core/Providers.h"
#include "game/core/Timer.h"
#include "game/data/SharedData.h"
#include "game/flow/LevelComponents.h"
#include "game/ui/framework/GameUI.h"

namespace game {

class StartLevelSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<GameUI> _gameUI;
    engine::ecs::Filter<engine::ecs::Inc<StartLevelRequest>, engine::ecs::Exc<Timer<DelayTimer>>> _requests;
    engine::ecs::Filter<engine::ecs::Inc<LevelProvider, InitedMarker, CurrentLevelTag>> _levels;
};

}  // namespace game
