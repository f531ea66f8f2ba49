#pragma once
// The one place the player's money changes: every AddCurrencyRequest of the frame is added, then every
// SubtractCurrencyRequest taken (never below 0), each change announced by a one-frame event that the money
// labels follow. Runs near the end of the update group, so requests made earlier in the frame are applied
// in the same frame.

#include "engine/ecs/Ecs.h"
#include "game/data/SharedData.h"
#include "game/progression/CurrencyRequests.h"

namespace game {

class CalculateCurrencySystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Filter<engine::ecs::Inc<AddCurrencyRequest>> _addRequests;
    engine::ecs::Filter<engine::ecs::Inc<SubtractCurrencyRequest>> _subtractRequests;
};

}  // namespace game
