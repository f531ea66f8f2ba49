#pragma once
// Closes the preparation of a freshly spawned level, in the frame it is spawned: the state is Level at once,
// the level asks to be started and is marked as prepared, so the preparation systems take it only once.

#include "engine/ecs/Ecs.h"
#include "game/core/Providers.h"
#include "game/data/SharedData.h"
#include "game/flow/LevelComponents.h"

namespace game {

class CompleteInitLevelSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Filter<engine::ecs::Inc<LevelProvider, CurrentLevelTag>, engine::ecs::Exc<InitedMarker>>
        _levels;
};

}  // namespace game
