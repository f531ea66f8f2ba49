/*
 * Registers the mission chain's types with the reflection registry, working from the inside out:
 * first the two enums, then the task and reward records that use them, then the mission asset that
 * holds both records.
 */
#include "game/data/MissionData.h"

namespace game {

/// Registers the authored types of this file with the reflection registry.
void RegisterMissionDataTypes() {
    // The numeric values double as keys of PlayerData::Tasks, which holds keys 0 .. 99 only. A new
    // counter therefore needs a value below PlayerData::kTaskCounterCount, or a fresh save has no
    // entry for it and loading drops its key; the highest value so far is 64. It also needs a line
    // here to be known by name.
    engine::RegisterEnum<game::TaskType>(
        "TaskType", {{"CompleteLevel", TaskType::CompleteLevel},
                     {"KillZombies", TaskType::KillZombies},
                     {"GetMoneyFromIdle", TaskType::GetMoneyFromIdle},
                     {"KillWeakZombies", TaskType::KillWeakZombies},
                     {"KillMediumZombies", TaskType::KillMediumZombies},
                     {"KillStrongZombies", TaskType::KillStrongZombies},
                     {"KillBosses", TaskType::KillBosses},
                     {"UpgradeCarEnergy", TaskType::UpgradeCarEnergy},
                     {"UpgradeCarHealth", TaskType::UpgradeCarHealth},
                     {"UpgradeCarArmor", TaskType::UpgradeCarArmor},
                     {"UpgradeCarAttack", TaskType::UpgradeCarAttack},
                     {"UpgradeCarAttackSpeed", TaskType::UpgradeCarAttackSpeed},
                     {"UpgradeCarAttackRange", TaskType::UpgradeCarAttackRange},
                     {"UpgradeCarCritChance", TaskType::UpgradeCarCritChance},
                     {"UpgradeCarCritDamageMultiplier", TaskType::UpgradeCarCritDamageMultiplier},
                     {"UpgradeSkillMachineGun", TaskType::UpgradeSkillMachineGun},
                     {"UpgradeSkillNitro", TaskType::UpgradeSkillNitro},
                     {"UpgradeSkillFlamethrower", TaskType::UpgradeSkillFlamethrower},
                     {"UpgradeSkillAdaptiveArmor", TaskType::UpgradeSkillAdaptiveArmor},
                     {"UpgradeSkillRocketLauncher", TaskType::UpgradeSkillRocketLauncher}});
    engine::RegisterEnum<game::MissionRewardType>("MissionRewardType", {{"Money", MissionRewardType::Money}});
    engine::RegisterRecord<TaskData>("TaskData")
        .Field("TaskType", &TaskData::TaskType)
        .Field("GoalValue", &TaskData::GoalValue)
        .Field("TaskDescriptionText", &TaskData::TaskDescriptionText)
        .Field("IsCarUpgrade", &TaskData::IsCarUpgrade);
    // The field names repeat those of MissionData, but they belong to the nested record; changing
    // the reward here does not change what a claim pays.
    engine::RegisterRecord<game::RewardData>("RewardData")
        .Field("MissionRewardType", &RewardData::MissionRewardType)
        .Field("RewardValue", &RewardData::RewardValue);
    // RewardCarUpgrade is an UpgradeType, which is declared in UpgradeData.h and not registered
    // here.
    engine::RegisterAsset<MissionData>("MissionData")
        .Field("Id", &MissionData::Id)
        .Field("Tasks", &MissionData::Tasks)
        .Field("MissionRewardType", &MissionData::MissionRewardType)
        .Field("RewardValue", &MissionData::RewardValue)
        .Field("RewardData", &MissionData::RewardData)
        .Field("IsCarUpgradeReward", &MissionData::IsCarUpgradeReward)
        .Field("RewardCarUpgrade", &MissionData::RewardCarUpgrade);
}

}  // namespace game
