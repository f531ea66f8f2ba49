#pragma once
// Experience from found items: the shovel collects the points toward its next level, a floating "+N" rises
// above the find, the shovel's bar fills toward the threshold and its label punches; enough experience raises
// the shovel level by one (at most one per find, the surplus waits for the next; none past the last level).
// A find while no shovel exists waits.

#include "engine/ecs/Ecs.h"
#include "game/core/Providers.h"
#include "game/data/SharedData.h"
#include "game/digging/DiggingComponents.h"
#include "game/services/WorldTextService.h"
#include "game/ui/framework/GameUI.h"

namespace game {

class GetExperienceSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<GameUI> _gameUI;
    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<WorldTextService> _worldTextService;
    engine::ecs::Filter<engine::ecs::Inc<GetExperienceRequest>> _requests;
    engine::ecs::Filter<engine::ecs::Inc<ShovelProvider>> _shovels;
};

}  // namespace game
