/*
 * Pushes the player's money to the labels of both screens, from Init and again from Run for each
 * earn or spend event. The events serve only as signals: the amount shown is read from PlayerData,
 * not from them.
 */
#include "game/progression/UserInterfaceCurrencySystem.h"

#include "game/data/PlayerData.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/menu/MainMenuScreen.h"

namespace game {

void UserInterfaceCurrencySystem::Init() {
    UpdateTexts();
}

void UserInterfaceCurrencySystem::Run() {
    for ([[maybe_unused]] engine::ecs::Entity entity : _earnEvents) {
        UpdateTexts();
    }
    for ([[maybe_unused]] engine::ecs::Entity entity : _spendEvents) {
        UpdateTexts();
    }
}

void UserInterfaceCurrencySystem::UpdateTexts() {
    const double currency = _data->PlayerData->Currency;
    _gameUI->GameScreen->UpdateMoneyText(currency);
    _gameUI->MainMenuScreen->UpdateMoneyText(currency);
}

}  // namespace game
