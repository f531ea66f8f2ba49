/*
 * Carries out the two choices of the failure screen. Init subscribes to its events and keeps the
 * subscriptions for the life of the system; the handlers then switch screens and add request
 * entities to the world for the level and the game state. Neither handler writes PlayerData, so
 * LevelIdx still points where it did when the level failed.
 */
#include "game/ui/results/LevelFailedScreenSystem.h"

#include "game/data/SceneData.h"
#include "game/data/Sounds.h"
#include "game/flow/GameStateComponents.h"
#include "game/flow/LevelRequests.h"
#include "game/ui/framework/LoadingScreen.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/gameplay/OneStickControlScreen.h"
#include "game/ui/menu/MainMenuScreen.h"
#include "game/ui/results/LevelFailedScreen.h"

namespace game {

void LevelFailedScreenSystem::Init() {
    LevelFailedScreen& screen = *_gameUI->LevelFailedScreen;
    _subscriptions.push_back(screen.GetRewardAndGoToNextLevelButtonTap.Subscribe([this] { OnTryAgain(); }));
    _subscriptions.push_back(
        screen.HideScreenAndGoToMainMenu.Subscribe([this] { OnHideScreenAndGoToMainMenu(); }));
}

void LevelFailedScreenSystem::OnTryAgain() {
    // The loading cover goes up before the failure screen is hidden, so the old level is not left
    // uncovered between the two calls.
    _gameUI->LoadingScreen->GetObject().SetActive(true);
    _gameUI->LevelFailedScreen->SetShowState(false);
    // The level set-up builds the level spawned last again; the state stays GameOver until it asks for
    // Level.
    _world->NewEntity().Add<DespawnLevelRequest>();
    _world->NewEntity().Add<RestartLevelRequest>();
    _audioService->Play(Sounds::UiClickSound);
}

void LevelFailedScreenSystem::OnHideScreenAndGoToMainMenu() {
    SceneData& scene = *_data->SceneData;
    _cameraService->SetCamera(CameraType::Menu, scene.MenuPoint, scene.MenuPoint, true);
    _gameUI->GameScreen->SetShowState(false);
    _gameUI->LevelFailedScreen->SetShowState(false);
    _gameUI->OneStickControlScreen->SetShowState(false);
    _gameUI->MainMenuScreen->SetShowState(true);
    _world->NewEntity().Add<DespawnLevelRequest>();
    _world->NewEntity().Add<SetGameStateRequest>().NewGameStateType = GameStateType::MainMenu;
    scene.LevelPoint->GetObject().SetActive(true);
    _audioService->Play(Sounds::UiClickSound);
    _audioService->Play(Sounds::MusicMenuSound);
    _audioService->Stop(Sounds::MusicGameplaySound);
    // Both channels go back to a cutoff of 1.0, the value the completion and pause handlers also
    // set on the way to the menu.
    _audioService->EffectSetLowpassCutoff(1.0f);
    _audioService->MusicSetLowpassCutoff(1.0f);
}

}  // namespace game
