#pragma once
// The level's goal: when a dug-out item's icon reaches its panel, the level is complete once every item it
// asks for has been found. A level completes once; a check made while no level exists, or while the level is
// already complete, waits.

#include "engine/ecs/Ecs.h"
#include "game/core/Providers.h"
#include "game/data/SharedData.h"
#include "game/flow/LevelComponents.h"

namespace game {

class LevelProgressSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Filter<engine::ecs::Inc<CheckLevelProgressRequest>> _requests;
    engine::ecs::Filter<engine::ecs::Inc<LevelProvider>> _levels;
};

}  // namespace game
