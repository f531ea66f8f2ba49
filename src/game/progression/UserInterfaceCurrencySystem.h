#pragma once
// Keeps the money labels of the game screen and the main menu on the player's money: written once at start,
// then refreshed once for every money event of the frame. Runs after CalculateCurrencySystem, the last
// system of the update group, so a change shows in the frame it is applied.

#include "engine/ecs/Ecs.h"
#include "game/data/SharedData.h"
#include "game/progression/ProgressionEvents.h"
#include "game/ui/framework/GameUI.h"

namespace game {

class UserInterfaceCurrencySystem : public engine::ecs::IInitSystem, public engine::ecs::IRunSystem {
public:
    void Init() override;
    void Run() override;

private:
    void UpdateTexts();

    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<GameUI> _gameUI;
    engine::ecs::Filter<engine::ecs::Inc<EarnCurrencyEvent>> _earnEvents;
    engine::ecs::Filter<engine::ecs::Inc<SpendCurrncyEvent>> _spendEvents;
};

}  // namespace game
