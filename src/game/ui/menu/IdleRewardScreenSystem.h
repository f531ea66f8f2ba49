#pragma once
// The idle reward screen's system. It fills the screen with the table and the idle level whenever it opens;
// collect pays the counted seconds as money (keeping the fractions of a coin for later collects) and
// reports them to the missions; upgrade raises the idle level; the two view buttons swap the screen's views.

#include <vector>

#include "engine/core/Event.h"
#include "engine/ecs/Ecs.h"
#include "game/data/SharedData.h"
#include "game/progression/TimeManagerService.h"
#include "game/services/AudioService.h"
#include "game/ui/framework/GameUI.h"

namespace game {

class IdleRewardScreenSystem : public engine::ecs::IInitSystem {
public:
    void Init() override;

    /// Fractions of a coin left over from the collects of this run.
    float NotWhole() const { return _notWhole; }

private:
    void OnShowScreen();
    void OnCollectButton();
    void OnUpgradeButton();
    void OnOpenUpgradesButton();
    void OnHideUpgradesButton();

    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<GameUI> _gameUI;
    engine::ecs::Inject<AudioService> _audioService;
    engine::ecs::Inject<TimeManagerService> _timeManagerService;
    float _notWhole = 0;
    // Its screen's events; they end when the system goes.
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
