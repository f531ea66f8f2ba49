#pragma once
// The game screen's system: the pause button pauses the game and opens the pause view, a booster tap takes
// one booster from the stock and asks for it, and a booster that has run out refreshes the buttons.

#include <vector>

#include "engine/core/Event.h"
#include "engine/ecs/Ecs.h"
#include "engine/time/Clock.h"
#include "game/data/BoosterData.h"
#include "game/data/SharedData.h"
#include "game/services/AudioService.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/gameplay/BoosterAnalytics.h"

namespace game {

class GameScreenSystem : public engine::ecs::IInitSystem {
public:
    void Init() override;

private:
    void OnPauseButtonClick();
    void OnUseBooster(BoosterData& data);
    void OnReloaded(BoosterData& data);
    /// Tells the analytics, when there are any, which booster was fired.
    void ReportBoosterUseToAnalytics(BoosterType type);

    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<GameUI> _gameUI;
    engine::ecs::Inject<AudioService> _audioService;
    engine::ecs::Inject<engine::Clock> _clock;
    engine::ecs::Inject<IBoosterAnalytics> _analytics;
    // Its screen's events; they end when the system goes.
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
