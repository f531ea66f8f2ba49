/*
 * Turns a game-over request into the failed state of the level, with its screens, save data, sound
 * and analytics. FailedState on the level is the guard that keeps these effects from happening
 * twice.
 */
#include "game/flow/GameOverSystem.h"

#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/Sounds.h"
#include "game/flow/LevelRequests.h"
#include "game/services/analytics/AM_Analytics.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/results/LevelFailedScreen.h"

namespace game {

void GameOverSystem::Run() {
    RuntimeData& runtime = *_data->RuntimeData;
    // Returning before the loop leaves the requests in place for a later run.
    if (runtime.CurrentGameStateType == GameStateType::LevelComplete) {
        return;
    }
    for (engine::ecs::Entity request : _requests) {
        for (engine::ecs::Entity level : _levels) {
            if (level.Has<FailedState>()) {
                continue;
            }
            // Set before the effects; a second request in the same run finds it, so LoosesAmount
            // rises by 1, not 2.
            level.Get<FailedState>();
            _gameUI->GameScreen->SetShowState(false);
            _gameUI->LevelFailedScreen->SetShowState(true);
            runtime.CurrentGameStateType = GameStateType::GameOver;
            PlayerData& player = *_data->PlayerData;
            player.LoosesAmount += 1;
            player.IsLastlevelWasFailed = true;
            _audioService->Play(Sounds::LevelFailedSound);
            _world->NewEntity().Get<StopLevelTimerRequest>();
            AM_Analytics::OnLevelFailed(player.EventLevelIdx);
        }
        request.Del<GameOverRequest>();
    }
}

}  // namespace game
