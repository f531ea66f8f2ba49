/*
 * Computes level and shovel figures from the shared run state and the configuration, and clears
 * the per-level part of that state. The experience curve is read from StaticData.ShovelData, while
 * the shovel size comes from CurrentShovelData.
 */
#include "game/data/RuntimeData.h"

#include <algorithm>
#include <cmath>

#include "game/data/PlayerData.h"
#include "game/data/SharedData.h"
#include "game/data/StaticData.h"

namespace game {
namespace {

const LevelData& CurrentLevel(const engine::Ref<game::SharedData>& hub) {
    return hub->StaticData->LevelAt(hub->PlayerData->LevelIdx);
}

}  // namespace

double RuntimeData::GetLevelReward() const {
    return CurrentLevel(SharedData).RewardCoins;
}

float RuntimeData::GetLevelProgress() const {
    // Both sides are cast so that the division keeps its fraction: 30 of 120 seconds give 0.25.
    return static_cast<float>(LevelTimer) / static_cast<float>(CurrentLevel(SharedData).TimeInSec);
}

int RuntimeData::ExperienceToLevel(int level) const {
    const game::ShovelData& shovel = *SharedData->StaticData->ShovelData;
    // Level 0 gives LevelBaseCoef itself, as any power of 0 is 1.
    return static_cast<int>(shovel.LevelBaseCoef *
                            std::pow(shovel.LevelMultiCoef, static_cast<float>(level)));
}

int RuntimeData::ExperienceToNextLevel() const {
    // Each threshold is truncated before the subtraction: with coefficients 10 and 1.5 at level 2
    // this is 33 - 22 = 11, from 33.75 and 22.5.
    return ExperienceToLevel(ShovelLevel + 1) - ExperienceToLevel(ShovelLevel);
}

float RuntimeData::GetShovelSize() const {
    const game::ShovelData& shovel = *CurrentShovelData;
    // The clamp keeps levels above the maximum at full size: with sizes 1 to 3 and maximum level
    // 10, level 5 gives 2 and level 15 gives 3.
    float t =
        std::clamp(static_cast<float>(ShovelLevel) / static_cast<float>(shovel.ShovelMaxLevel), 0.0f, 1.0f);
    return shovel.ShovelSize.x + (shovel.ShovelSize.y - shovel.ShovelSize.x) * t;
}

// LastLevelIdx is left alone because choosing the next random level still needs it; LevelTimer
// also keeps its value.
void RuntimeData::ResetLevelData() {
    LevelProgress = 0;
    IsDigOutActionInited = false;
    StackItemCounter = 0;
    StackItemSoundCounter = 0;
    ShovelExp = 0;
    ShovelLevel = 0;
    LevelNeededItems = {};
    IsSplatMapInited = false;
    IsReadyToDig = false;
}

}  // namespace game
