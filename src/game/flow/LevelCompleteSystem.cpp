/*
 * Carries out a completion request: it asks for the new state, fills the completion screen before
 * showing it, and starts the sound and analytics. Requests that still carry a delay timer are
 * outside the filter, so a completion can be postponed by giving it one.
 */
#include "game/flow/LevelCompleteSystem.h"

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "game/data/BalanceData.h"
#include "game/data/LevelData.h"
#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/Sounds.h"
#include "game/data/StaticData.h"
#include "game/flow/GameStateComponents.h"
#include "game/flow/LevelRequests.h"
#include "game/services/analytics/AM_Analytics.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/results/LevelCompleteScreen.h"

namespace game {

namespace {
// The music fades to muffled over the completion screen.
constexpr float kMusicFadeSeconds = 5.0f;
}  // namespace

// With steps of 0.3 and 0.6, a share of 0.3 gives 1 star, 0.6 gives 2 and 0.61 gives 3.
int LevelCompleteSystem::StarsFor(float shareLeft, float firstStep, float secondStep) {
    return 1 + (shareLeft > firstStep ? 1 : 0) + (shareLeft > secondStep ? 1 : 0);
}

void LevelCompleteSystem::Run() {
    RuntimeData& runtime = *_data->RuntimeData;
    // The requests are kept, not dropped, while the state is GameOver.
    if (runtime.CurrentGameStateType == GameStateType::GameOver) {
        return;
    }
    for (engine::ecs::Entity request : _requests) {
        // The state is asked for, not written, so CurrentGameStateType still holds the old value
        // for the rest of this run.
        _world->NewEntity().Get<SetGameStateRequest>().NewGameStateType = GameStateType::LevelComplete;
        const float share = runtime.GetLevelProgress();
        engine::Log::Info(fmt::format("LevelTime {}", share));
        const BalanceData& balance = *_data->BalanceData;
        LevelCompleteScreen& screen = *_gameUI->LevelCompleteScreen;
        screen.UpdateStars(StarsFor(share, balance.StarFirstStep, balance.StarSecondStep));
        // The rewards go by LevelIdx, while the analytics event below reports EventLevelIdx.
        screen.UpdateBoosters(_data->StaticData->LevelAt(_data->PlayerData->LevelIdx).RewardBoosters);
        screen.SetShowState(true);
        _gameUI->GameScreen->SetShowState(false);
        _world->NewEntity().Get<StopLevelTimerRequest>();
        _audioService->Play(Sounds::LevelCompleteSound);
        runtime.MusicLowpassTween = _audioService->FadeMusicLowpass(1.0f, 0.0f, kMusicFadeSeconds);
        AM_Analytics::OnLevelComplete(_data->PlayerData->EventLevelIdx);
        request.Del<LevelCompleteRequest>();
    }
}

}  // namespace game
