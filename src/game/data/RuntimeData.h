#pragma once
// State that several systems share during one run and that is never saved: the game state, the level timer,
// the shovel's level and experience in the current level, the items still to find.

#include <string>

#include "engine/scene/Assets.h"
#include "engine/tween/Tween.h"
#include "game/core/SerializableDictionary.h"
#include "game/data/BaseData.h"
#include "game/data/GameStateType.h"
#include "game/data/ItemData.h"
#include "game/data/MissionData.h"
#include "game/data/ShovelData.h"

namespace game {

/// Per-run state, created new at every start.
class RuntimeData : public BaseData {
public:
    GameStateType CurrentGameStateType = GameStateType::None;
    GameStateType PreviousGameStateType = GameStateType::None;
    int CurrentTaskId = -1;
    float LevelProgress = 0;
    /// The level index at the last level spawn; a random next level never repeats it.
    int LastLevelIdx = -1;
    float Energy = 0;
    /// Seconds left on the level timer.
    int LevelTimer = 0;
    bool IsGotLevelUp = false;
    bool IsDigOutActionInited = false;
    /// Shovel speed factor; 1 from game start.
    float SpeedUpShovelMultiplier = 0;
    /// Shovel experience toward the next shovel level, in this level.
    float ShovelExp = 0;
    /// Shovel level in this level.
    int ShovelLevel = 0;
    /// Pick-up streak counters.
    int StackItemCounter = 0;
    int StackItemSoundCounter = 0;
    /// The terrain is ready for digging.
    bool IsReadyToDig = false;
    /// Items still to find in this level.
    SerializableDictionary<engine::AssetRef<ItemData>, int> LevelNeededItems;
    bool IsPlayerMovementControlled = false;
    /// The low-pass fades in progress (kept by the audio service).
    engine::tween::Tween MusicLowpassTween;
    engine::tween::Tween EffectsLowpassTween;
    bool IsSplatMapInited = false;
    // Not used; ids of the splat textures.
    std::string SplatTexture;
    std::string SplatMap;
    std::string ReadTex;
    /// The shovel tuning of this run.
    engine::AssetRef<game::ShovelData> CurrentShovelData;
    /// The mission on screen.
    engine::AssetRef<MissionData> CurrentMissionData;
    bool IsCurrentMissionCompleted = false;

    /// RewardCoins of the level at PlayerData.LevelIdx.
    double GetLevelReward() const;
    /// The share of the level's time still left: LevelTimer / TimeInSec of the level at PlayerData.LevelIdx.
    float GetLevelProgress() const;
    /// Experience needed to leave a shovel level: LevelBaseCoef * LevelMultiCoef^level in single precision,
    /// truncated (StaticData.ShovelData).
    int ExperienceToLevel(int level) const;
    /// ExperienceToLevel(ShovelLevel + 1) - ExperienceToLevel(ShovelLevel).
    int ExperienceToNextLevel() const;
    /// The size of the current shovel at its level, from ShovelSize.x at level 0 to ShovelSize.y at
    /// ShovelMaxLevel and above (CurrentShovelData).
    float GetShovelSize() const;
    /// Clears the per-level state; called when a level is torn down and when a new one starts.
    void ResetLevelData();
};

}  // namespace game
