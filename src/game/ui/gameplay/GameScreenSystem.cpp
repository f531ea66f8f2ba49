/*
 * Turns the game screen's events into game actions. Init subscribes to the screen, so the screen
 * reference must be set before it runs. Pausing freezes the clock and requests the pause state;
 * using a booster spends it and creates a request entity for its type. After a use or a reload,
 * the booster buttons are refreshed.
 */
#include "game/ui/gameplay/GameScreenSystem.h"

#include "game/data/PlayerData.h"
#include "game/data/Sounds.h"
#include "game/digging/BoosterRequests.h"
#include "game/flow/GameStateComponents.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/settings/PauseScreen.h"
#include "game/ui/settings/SettingScreen.h"

namespace game {

void GameScreenSystem::Init() {
    GameScreen& screen = *_gameUI->GameScreen;
    _subscriptions.push_back(screen.PauseButtonClick.Subscribe([this] { OnPauseButtonClick(); }));
    _subscriptions.push_back(screen.UseBooster.Subscribe([this](BoosterData& data) { OnUseBooster(data); }));
    _subscriptions.push_back(screen.Reloaded.Subscribe([this](BoosterData& data) { OnReloaded(data); }));
}

void GameScreenSystem::OnPauseButtonClick() {
    _clock->SetTimeScale(0.0f);
    _world->NewEntity().Get<SetGameStateRequest>().NewGameStateType = GameStateType::Pause;
    _gameUI->PauseScreen->SetShowState(true);
    // This settings view belongs to the pause view, so it is refreshed whenever the pause view
    // opens.
    _gameUI->SecondSettingScreen->UpdateView();
    _audioService->Play(Sounds::UiClickSound);
}

void GameScreenSystem::OnUseBooster(BoosterData& data) {
    // The cover keeps taps away once the stock is empty; one that still gets through is ignored.
    if (data.GetAmount() <= 0) {
        return;
    }
    // The stock goes down before UpdateBoosters, so the refresh comes after the change.
    _data->PlayerData->Boosters.At(data.BoosterType) -= 1;
    _world->NewEntity().Get<UseBoosterRequest>().Type = data.BoosterType;
    _gameUI->GameScreen->UpdateBoosters();
    ReportBoosterUseToAnalytics(data.BoosterType);
    _audioService->Play(Sounds::PowerUpSound);
}

// The booster is not needed, since every button is refreshed.
void GameScreenSystem::OnReloaded(BoosterData&) {
    _gameUI->GameScreen->UpdateBoosters();
}

void GameScreenSystem::ReportBoosterUseToAnalytics(BoosterType type) {
    if (_analytics) {
        _analytics->ReportBoosterUsed(type);
    }
}

}  // namespace game
