/*
 * Handles leaving and continuing from the pause view, and maps Escape to the pause button. Init
 * subscribes to the view's events, while Run checks the key on each call. Both handlers set the
 * time scale to 1 and request a new game state: the main menu when leaving, the previous state
 * held in RuntimeData when continuing.
 */
#include "game/ui/settings/PauseScreenSystem.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "game/data/RuntimeData.h"
#include "game/data/SceneData.h"
#include "game/data/Sounds.h"
#include "game/flow/GameStateComponents.h"
#include "game/flow/LevelRequests.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/gameplay/OneStickControlScreen.h"
#include "game/ui/menu/MainMenuScreen.h"
#include "game/ui/settings/PauseScreen.h"

namespace game {

void PauseScreenSystem::Init() {
    PauseScreen& screen = *_gameUI->PauseScreen;
    _subscriptions.push_back(screen.LeaveLevelButtonTap.Subscribe([this] { OnLeaveLevel(); }));
    _subscriptions.push_back(screen.ContinueGameButtonTap.Subscribe([this] { OnContinueGame(); }));
}

void PauseScreenSystem::Run() {
    if (!_input || !_input->GetKeyDown(engine::Key::Escape)) {
        return;
    }
    GameScreen* gameScreen = _gameUI->GameScreen.Get();
    PauseScreen* pauseScreen = _gameUI->PauseScreen.Get();
    // Needs the game screen shown and the pause view hidden, so Escape does not act on an open
    // pause view. The click is simulated so that the key takes the same path as a tap on the
    // button.
    if (gameScreen && gameScreen->ScreenIsShow() && pauseScreen && !pauseScreen->ScreenIsShow() &&
        gameScreen->pauseButton) {
        gameScreen->pauseButton->SimulateClick();
    }
}

void PauseScreenSystem::OnLeaveLevel() {
    // Without this the menu would keep whatever time scale the pause left behind.
    _clock->SetTimeScale(1.0f);
    _world->NewEntity().Get<DespawnLevelRequest>();
    _world->NewEntity().Get<StopLevelTimerRequest>();
    _gameUI->PauseScreen->SetShowState(false);
    _gameUI->GameScreen->SetShowState(false);
    _gameUI->OneStickControlScreen->SetShowState(false);
    _gameUI->MainMenuScreen->SetShowState(true);
    _world->NewEntity().Get<SetGameStateRequest>().NewGameStateType = GameStateType::MainMenu;
    _cameraService->SetCamera(CameraType::Menu, _data->SceneData->MenuPoint, _data->SceneData->MenuPoint,
                              true);
    _audioService->Play(Sounds::UiClickSound);
    _audioService->Play(Sounds::MusicMenuSound);
    _audioService->Stop(Sounds::MusicGameplaySound);
    _audioService->EffectSetLowpassCutoff(1.0f);
    _audioService->MusicSetLowpassCutoff(1.0f);
}

void PauseScreenSystem::OnContinueGame() {
    _clock->SetTimeScale(1.0f);
    // PreviousGameStateType must still hold the state from before the pause when this runs, as it
    // decides where the game resumes.
    _world->NewEntity().Get<SetGameStateRequest>().NewGameStateType =
        _data->RuntimeData->PreviousGameStateType;
    _audioService->Play(Sounds::UiClickSound);
}

}  // namespace game
