/*
 * Turns the player's stored level of an upgrade into its price, stat value, skill energy and skill
 * time by reading balance curves. InjectData has to run before the player-based getters, since
 * GetLevel, IsOpenedByMission and CanBuyIt reach PlayerData through the hub it receives. Levels
 * are looked up anew on each call, so a purchase or a cheat that changes UpgradesLevel shows in
 * the next result. The one piece of state kept here between calls is the StatModifier object that
 * GetStatModifierByLevel refills.
 */
#include "game/data/UpgradeData.h"

#include "game/data/PlayerData.h"
#include "game/data/SharedData.h"

namespace game {

void UpgradeData::InjectData(game::SharedData& hub) {
    BaseDataSO::InjectData(hub);
    // The type needs its namespace because the member of the same name hides it inside the class.
    // A fresh object also clears Order and Source, which GetStatModifierByLevel leaves untouched.
    StatModifier = game::StatModifier{};
}

// The price, the skill energy and the ForPlayer and NextLevel values all take their level from
// here, so they agree with one another as long as UpgradesLevel does not change between the calls.
int UpgradeData::GetLevel() const {
    return SharedData->PlayerData->UpgradesLevel.At(UpgradeType);
}

// The first mission that counts is OpenMissionNum itself: with 3, MissionIdx 2 gives false and 3
// or more gives true. IsOpenByMission is not consulted, so a caller has to test that flag itself
// for upgrades without a mission lock.
bool UpgradeData::IsOpenedByMission() const {
    return SharedData->PlayerData->MissionIdx >= OpenMissionNum;
}

// Money equal to the price is enough, while a level equal to MaxLevel is not: with MaxLevel 5,
// level 4 can still be bought and level 5 cannot. An upgrade left at the default MaxLevel of 0
// cannot be bought from level 0. The mission lock is not part of this answer; IsOpenedByMission
// gives it separately.
bool UpgradeData::CanBuyIt() const {
    return GetPrice() <= SharedData->PlayerData->Currency && GetLevel() < MaxLevel;
}

// Read at the current level, so the curve's entry for level 2 is the cost of going from 2 to 3.
double UpgradeData::GetPrice() const {
    return Price.GetValueByLevel(GetLevel());
}

float UpgradeData::GetSkillUseEnergy() const {
    return SkillUseEnergy.GetValueByLevel(GetLevel());
}

float UpgradeData::GetStatModifierValueByLevelForPlayer() const {
    return StatModifierValue.GetValueByLevel(GetLevel());
}

// The level is not held to MaxLevel: at level 5 of 5 the curve is asked for level 6.
float UpgradeData::GetStatModifierValueByNextLevel() const {
    return StatModifierValue.GetValueByLevel(GetLevel() + 1);
}

float UpgradeData::GetStatModifierValueByLevel(int level) const {
    return StatModifierValue.GetValueByLevel(level);
}

// Callers share the returned object, so a second call changes what the first one returned: after
// asking for level 1 and then level 2, both references read the level 2 value. Copy the result to
// keep it.
game::StatModifier& UpgradeData::GetStatModifierByLevel(int level) {
    StatModifier.Type = StatModifierType;
    StatModifier.Value = StatModifierValue.GetValueByLevel(level);
    return StatModifier;
}

float UpgradeData::GetSkillWorkTimeForPlayer() const {
    return SkillWorkTime.GetValueByLevel(GetLevel());
}

// Like the stat value for the next level, this asks the curve for one level above the current one,
// even at MaxLevel.
float UpgradeData::GetSkillWorkTimeByNextLevel() const {
    return SkillWorkTime.GetValueByLevel(GetLevel() + 1);
}

float UpgradeData::GetSkillWorkTimeByLevel(int level) const {
    return SkillWorkTime.GetValueByLevel(level);
}

/// Registers the authored types of this file with the reflection registry.
void RegisterUpgradeDataTypes() {
    engine::RegisterEnum<game::UpgradeType>("UpgradeType",
                                            {{"Health", UpgradeType::Health},
                                             {"Armor", UpgradeType::Armor},
                                             {"Attack", UpgradeType::Attack},
                                             {"AttackSpeed", UpgradeType::AttackSpeed},
                                             {"AttackRange", UpgradeType::AttackRange},
                                             {"DetectRange", UpgradeType::DetectRange},
                                             {"CritChance", UpgradeType::CritChance},
                                             {"CritDamageMultiplier", UpgradeType::CritDamageMultiplier},
                                             {"Speed", UpgradeType::Speed},
                                             {"SpeedUpMachineGun", UpgradeType::SpeedUpMachineGun},
                                             {"Nitro", UpgradeType::Nitro},
                                             {"Flamethrower", UpgradeType::Flamethrower},
                                             {"AdaptiveArmor", UpgradeType::AdaptiveArmor},
                                             {"Energy", UpgradeType::Energy},
                                             {"RocketLauncher", UpgradeType::RocketLauncher},
                                             {"Acceleration", UpgradeType::Acceleration}});
    // The numbers of StatType and UpgradeType agree only up to Speed (8). Energy is 9 here but 13
    // as an upgrade, and Acceleration is 10 against 15, so one must not be cast to the other.
    engine::RegisterEnum<game::StatType>("StatType",
                                         {{"Health", StatType::Health},
                                          {"Armor", StatType::Armor},
                                          {"Attack", StatType::Attack},
                                          {"AttackSpeed", StatType::AttackSpeed},
                                          {"AttackRange", StatType::AttackRange},
                                          {"DetectRange", StatType::DetectRange},
                                          {"CritChance", StatType::CritChance},
                                          {"CritDamageMultiplier", StatType::CritDamageMultiplier},
                                          {"Speed", StatType::Speed},
                                          {"Energy", StatType::Energy},
                                          {"Acceleration", StatType::Acceleration}});
    engine::RegisterEnum<game::StatModifierType>(
        "StatModifierType", {{"Flat", StatModifierType::Flat},
                             {"PercentMultiplication", StatModifierType::PercentMultiplication},
                             {"PercentAddition", StatModifierType::PercentAddition},
                             {"JustValues", StatModifierType::JustValues}});
    // StatModifier is left out because InjectData makes it at run time; the fields listed are the
    // authored ones.
    engine::RegisterAsset<UpgradeData>("UpgradeData")
        .Field("UpgradeType", &UpgradeData::UpgradeType)
        .Field("IsHaveStat", &UpgradeData::IsHaveStat)
        .Field("IsStatIsPercent", &UpgradeData::IsStatIsPercent)
        .Field("IsSkill", &UpgradeData::IsSkill)
        .Field("IsUpgradeSkillWorkingTime", &UpgradeData::IsUpgradeSkillWorkingTime)
        .Field("IsBaseStat", &UpgradeData::IsBaseStat)
        .Field("IsNotUpgraded", &UpgradeData::IsNotUpgraded)
        .Field("IsOpenByMission", &UpgradeData::IsOpenByMission)
        .Field("OpenMissionNum", &UpgradeData::OpenMissionNum)
        .Field("StatType", &UpgradeData::StatType)
        .Field("StatModifierType", &UpgradeData::StatModifierType)
        .Field("UpgradeName", &UpgradeData::UpgradeName)
        .Field("UpgradeDescription", &UpgradeData::UpgradeDescription)
        .Field("UpgradeSprite", &UpgradeData::UpgradeSprite)
        .Field("MaxLevel", &UpgradeData::MaxLevel)
        .Field("Price", &UpgradeData::Price)
        .Field("StatModifierValue", &UpgradeData::StatModifierValue)
        .Field("SkillUseEnergy", &UpgradeData::SkillUseEnergy)
        .Field("SkillWorkTime", &UpgradeData::SkillWorkTime);
}

}  // namespace game
