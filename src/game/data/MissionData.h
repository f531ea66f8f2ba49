#pragma once
// The mission chain: each mission is a list of tasks on progress counters, and a reward claimed when all
// of them are done.

#include <string>
#include <vector>

#include "game/data/BaseDataSO.h"
#include "game/data/UpgradeData.h"

namespace game {

/// The progress counter a task watches (numbered with gaps; the save keeps counters 0 .. 99).
enum class TaskType : int {
    CompleteLevel = 0,
    KillZombies = 1,
    GetMoneyFromIdle = 3,
    KillWeakZombies = 20,
    KillMediumZombies = 21,
    KillStrongZombies = 22,
    KillBosses = 23,
    UpgradeCarEnergy = 39,
    UpgradeCarHealth = 40,
    UpgradeCarArmor = 41,
    UpgradeCarAttack = 42,
    UpgradeCarAttackSpeed = 43,
    UpgradeCarAttackRange = 44,
    UpgradeCarCritChance = 45,
    UpgradeCarCritDamageMultiplier = 46,
    UpgradeSkillMachineGun = 60,
    UpgradeSkillNitro = 61,
    UpgradeSkillFlamethrower = 62,
    UpgradeSkillAdaptiveArmor = 63,
    UpgradeSkillRocketLauncher = 64,
};

/// What a mission pays.
enum class MissionRewardType : int { Money = 0 };

/// One task of a mission: reach GoalValue on the counter of TaskType.
struct TaskData {
    game::TaskType TaskType = game::TaskType::CompleteLevel;
    int GoalValue = 0;
    std::string TaskDescriptionText;
    /// The task panel shows both numbers one higher.
    bool IsCarUpgrade = false;
};

/// A reward description (kept with the mission; the claim reads the mission's own fields).
struct RewardData {
    game::MissionRewardType MissionRewardType = game::MissionRewardType::Money;
    double RewardValue = 0;
};

/// One mission of the chain.
class MissionData : public BaseDataSO {
public:
    int Id = 0;
    std::vector<TaskData> Tasks;
    game::MissionRewardType MissionRewardType = game::MissionRewardType::Money;
    /// Currency paid for the mission.
    double RewardValue = 0;
    game::RewardData RewardData;
    /// The mission panel names the reward upgrade instead of the amount.
    bool IsCarUpgradeReward = false;
    /// The upgrade raised by one level when the mission is claimed.
    UpgradeType RewardCarUpgrade = UpgradeType::Health;
};

}  // namespace game
