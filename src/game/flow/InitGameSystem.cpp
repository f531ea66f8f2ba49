#include "game/flow/InitGameSystem.h"

#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/SceneData.h"
#include "game/data/Sounds.h"
#include "game/flow/GameStateComponents.h"
#include "game/progression/ProgressionEvents.h"

namespace game {

void InitGameSystem::Init() {
    // 1. The main menu is shown once the screens exist.
    // 2. A first launch counts toward the first mission task.
    if (!_data->PlayerData->IsGameLaunchedBefore) {
        _world->NewEntity().Get<TaskEvent>().TaskType = TaskType::UpgradeSkillMachineGun;
    }
    // 3.
    _audioService->Play(Sounds::MusicMenuSound);
    _audioService->EffectSetLowpassCutoff(1.0f);
    _audioService->MusicSetLowpassCutoff(1.0f);
    // 4. The money texts come with the screens.
    // 5.
    _data->RuntimeData->SpeedUpShovelMultiplier = 1.0f;
    // 6.
    _cameraService->SetCamera(CameraType::Menu, _data->SceneData->MenuPoint, _data->SceneData->MenuPoint,
                              true);
    // 7.
    _world->NewEntity().Get<SetGameStateRequest>().NewGameStateType = GameStateType::Init;
}

}  // namespace game
