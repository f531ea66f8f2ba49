/*
 * Turns the two taps on the completion screen into payment, progress and a change of screens. Both
 * handlers first take a copy of the reward, then advance the player, and after that switch the
 * screens and add request entities to the world. The order matters because the reward is looked up
 * by the same LevelIdx that advancing changes. Boosters skip the requests and go straight into
 * PlayerData, after which the game screen's boosters are refreshed.
 */
#include "game/ui/results/LevelCompleteScreenSystem.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "game/core/Random.h"
#include "game/data/LevelData.h"
#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/SceneData.h"
#include "game/data/Sounds.h"
#include "game/data/StaticData.h"
#include "game/flow/GameStateComponents.h"
#include "game/flow/LevelRequests.h"
#include "game/progression/CurrencyRequests.h"
#include "game/progression/ProgressionEvents.h"
#include "game/ui/framework/LoadingScreen.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/gameplay/OneStickControlScreen.h"
#include "game/ui/menu/MainMenuScreen.h"
#include "game/ui/results/LevelCompleteScreen.h"

namespace game {

int LevelCompleteScreenSystem::NextLevelIdx(int levelIdx, int levelCount, int lastLevelIdx) {
    const int next = levelIdx + 1;
    // With 5 levels, index 3 leads to 4; index 4 gives 5, which is past the last, and falls
    // through to the choices below.
    if (next <= levelCount - 1) {
        return next;
    }
    if (levelCount < 2) {
        return 0;
    }
    // Kept apart from the draw: level 1 would be the sole candidate, and the loop below could not
    // end if it were also lastLevelIdx.
    if (levelCount == 2) {
        return 1;
    }
    // The first level is never drawn, nor the level just played.
    int drawn = Random::Range(1, levelCount);
    // Three or more levels leave at least two candidates, so a different one can come up. With 5
    // levels and level 4 played last, a drawn 4 is rejected and 1, 2 or 3 is returned.
    while (drawn == lastLevelIdx) {
        drawn = Random::Range(1, levelCount);
    }
    return drawn;
}

void LevelCompleteScreenSystem::Init() {
    LevelCompleteScreen& screen = *_gameUI->LevelCompleteScreen;
    _subscriptions.push_back(
        screen.GetRewardAndGoToNextLevelButtonTap.Subscribe([this] { OnGetRewardAndGoToNextLevel(); }));
    _subscriptions.push_back(
        screen.HideScreenAndGoToMainMenuButtonTap.Subscribe([this] { OnHideScreenAndGoToMainMenu(); }));
}

void LevelCompleteScreenSystem::OnGetRewardAndGoToNextLevel() {
    // Must precede AdvanceToNextLevel, or the next level's reward would be paid. A bad index
    // throws here, before the player's data or the screens change.
    const Reward reward = CompletedLevelReward();
    AdvanceToNextLevel();
    _gameUI->LevelCompleteScreen->SetShowState(false);
    _gameUI->LoadingScreen->GetObject().SetActive(true);
    // The state stays LevelComplete until the new level's set-up asks for Level.
    _world->NewEntity().Add<DespawnLevelRequest>();
    _world->NewEntity().Add<SpawnLevelRequest>();
    _audioService->Play(Sounds::UiClickSound);
    _world->NewEntity().Add<AddCurrencyRequest>().Value = reward.Coins;
    _world->NewEntity().Add<TaskEvent>().TaskType = TaskType::CompleteLevel;
    CreditBoosters(reward);
    _gameUI->GameScreen->UpdateBoosters();
}

void LevelCompleteScreenSystem::OnHideScreenAndGoToMainMenu() {
    const Reward reward = CompletedLevelReward();
    AdvanceToNextLevel();
    _gameUI->LevelCompleteScreen->SetShowState(false);
    _gameUI->OneStickControlScreen->SetShowState(false);
    _gameUI->GameScreen->SetShowState(false);
    _gameUI->MainMenuScreen->SetShowState(true);
    _world->NewEntity().Add<DespawnLevelRequest>();
    _world->NewEntity().Add<AddCurrencyRequest>().Value = reward.Coins;
    _world->NewEntity().Add<TaskEvent>().TaskType = TaskType::CompleteLevel;
    _world->NewEntity().Add<SetGameStateRequest>().NewGameStateType = GameStateType::MainMenu;
    SceneData& scene = *_data->SceneData;
    scene.LevelPoint->GetObject().SetActive(true);
    _audioService->Play(Sounds::UiClickSound);
    _audioService->Play(Sounds::MusicMenuSound);
    _audioService->Stop(Sounds::MusicGameplaySound);
    // The completed level's muffled fade-out stops where it is; the menu sounds clear.
    RuntimeData& runtime = *_data->RuntimeData;
    // Stopped before the cutoffs are set to 1.0, since a tween still running could write its own
    // value over them.
    runtime.MusicLowpassTween.Kill();
    runtime.EffectsLowpassTween.Kill();
    _audioService->EffectSetLowpassCutoff(1.0f);
    _audioService->MusicSetLowpassCutoff(1.0f);
    _cameraService->SetCamera(CameraType::Menu, scene.MenuPoint, scene.MenuPoint, true);
    CreditBoosters(reward);
    _gameUI->GameScreen->UpdateBoosters();
}

LevelCompleteScreenSystem::Reward LevelCompleteScreenSystem::CompletedLevelReward() const {
    const auto& levels = _data->StaticData->Levels;
    const int levelIdx = _data->PlayerData->LevelIdx;
    // The range test comes first so that the list is not indexed out of bounds; an empty slot in
    // the list is rejected as well.
    if (levelIdx < 0 || levelIdx >= static_cast<int>(levels.size()) ||
        !levels[static_cast<size_t>(levelIdx)]) {
        throw std::out_of_range("LevelCompleteScreenSystem: PlayerData.LevelIdx " + std::to_string(levelIdx) +
                                " is not one of the " + std::to_string(levels.size()) + " levels");
    }
    const LevelData& level = *levels[static_cast<size_t>(levelIdx)];
    return {level.RewardCoins, level.RewardBoosters};
}

void LevelCompleteScreenSystem::AdvanceToNextLevel() {
    PlayerData& player = *_data->PlayerData;
    RuntimeData& runtime = *_data->RuntimeData;
    player.LevelIdx = NextLevelIdx(player.LevelIdx, static_cast<int>(_data->StaticData->Levels.size()),
                                   runtime.LastLevelIdx);
    // Stops at the largest int, because incrementing past it is undefined for a signed value.
    if (player.EventLevelIdx < std::numeric_limits<int>::max()) {
        ++player.EventLevelIdx;
    }
    runtime.IsGotLevelUp = false;
}

void LevelCompleteScreenSystem::CreditBoosters(const Reward& reward) {
    PlayerData& player = *_data->PlayerData;
    for (const auto& [type, count] : reward.Boosters) {
        // Both maps grow by the same count: a reward of 3 turns a stock of 2 into 5 and adds 3 to
        // the type's OpenBoosters value.
        player.Boosters[type] += count;
        player.OpenBoosters[type] += count;
    }
}

}  // namespace game
