#pragma once
// The idle counter: it counts on the network clock's tick, not on frames. The first tick after the
// network time is in adds the time the game was away (from the saved key to the network time, in whole
// seconds); every later tick adds one second. The counter never passes the cap of the idle level, and the
// idle reward screen follows it while open. Before the network time is known nothing is counted.

#include "engine/core/Event.h"
#include "engine/ecs/Ecs.h"
#include "game/data/SharedData.h"
#include "game/progression/IdleRewardComponents.h"
#include "game/progression/TimeManagerService.h"
#include "game/ui/framework/GameUI.h"

namespace game {

class IdleRewardSystem : public engine::ecs::IInitSystem {
public:
    void Init() override;

private:
    void OnSecondUpdate();
    void ApplyCap();

    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<GameUI> _gameUI;
    engine::ecs::Inject<TimeManagerService> _timeManagerService;
    engine::ecs::Filter<engine::ecs::Inc<GetOfflineBonusRewardRequest>> _offlineBonusRequests;
    // Whether this run's time away has been added.
    bool _isNetTimeGot = false;
    engine::Subscription _secondUpdate;
};

}  // namespace game
