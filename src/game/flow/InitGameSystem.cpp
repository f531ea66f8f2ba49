/*
 * Puts the game into its opening state: menu shown, music playing, money labels filled and camera
 * at the menu point. The services, screens and data are used without null checks, so all must be
 * ready before Init runs. The state change is only requested, on a new entity, and takes effect
 * when that request is handled.
 */
#include "game/flow/InitGameSystem.h"

#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/SceneData.h"
#include "game/data/Sounds.h"
#include "game/flow/GameStateComponents.h"
#include "game/progression/ProgressionEvents.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/menu/MainMenuScreen.h"

namespace game {

void InitGameSystem::Init() {
    // 1.
    _gameUI->MainMenuScreen->SetShowState(true);
    // 2. A first launch counts toward the first mission task.
    if (!_data->PlayerData->IsGameLaunchedBefore) {
        // The launch flag is only read here, not set.
        _world->NewEntity().Get<TaskEvent>().TaskType = TaskType::UpgradeSkillMachineGun;
    }
    // 3.
    _audioService->Play(Sounds::MusicMenuSound);
    _audioService->EffectSetLowpassCutoff(1.0f);
    _audioService->MusicSetLowpassCutoff(1.0f);
    // 4.
    _gameUI->GameScreen->UpdateMoneyText(_data->PlayerData->Currency);
    _gameUI->MainMenuScreen->UpdateMoneyText(_data->PlayerData->Currency);
    // 5.
    _data->RuntimeData->SpeedUpShovelMultiplier = 1.0f;
    // 6.
    _cameraService->SetCamera(CameraType::Menu, _data->SceneData->MenuPoint, _data->SceneData->MenuPoint,
                              true);
    // 7.
    _world->NewEntity().Get<SetGameStateRequest>().NewGameStateType = GameStateType::Init;
}

}  // namespace game
