#pragma once
// The mission screen's system: hands the screen the chain, the upgrade table and the current mission, and
// turns the claim into the mission's rewards and the move to the next mission.

#include <vector>

#include "engine/core/Event.h"
#include "engine/ecs/Ecs.h"
#include "game/data/MissionData.h"
#include "game/data/SharedData.h"
#include "game/services/AudioService.h"
#include "game/ui/framework/GameUI.h"

namespace game {

class MissionScreenSystem : public engine::ecs::IInitSystem {
public:
    void Init() override;

    /// The TaskType a claim reports for a reward upgrade, if that upgrade has one.
    static const TaskType* TaskOfRewardUpgrade(UpgradeType upgrade);

private:
    /// Pays the current mission (money through an AddCurrencyRequest, a level of its reward upgrade, the
    /// upgrade's TaskEvent), marks it taken and makes the next mission current; the last one stays current.
    void OnGetRewardButtonClick();
    /// The current mission (the one at MissionIdx, kept in range) into the run state and the screen, when
    /// the screen does not hold it yet.
    void HandCurrentMission();

    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<GameUI> _gameUI;
    engine::ecs::Inject<AudioService> _audioService;
    // Its screen's events; they end when the system goes.
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
