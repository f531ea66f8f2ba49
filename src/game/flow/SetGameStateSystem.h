#pragma once
// Applies every state request of the frame in order, keeping the state before it as the previous one, and
// announces each change with a GameStateChangedEvent. Several requests in one frame: the last one wins.

#include "engine/ecs/Ecs.h"
#include "game/data/SharedData.h"
#include "game/flow/GameStateComponents.h"

namespace game {

class SetGameStateSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Filter<engine::ecs::Inc<SetGameStateRequest>> _requests;
};

}  // namespace game
