#pragma once
// Permanent upgrades: which ones exist, the stat each one changes, and per level its price and value, read
// from balance curves. The player's level of each upgrade lives in PlayerData.UpgradesLevel.

#include <string>

#include "game/data/BalanceCurve.h"
#include "game/data/BaseDataSO.h"
#include "game/data/ContentRefs.h"

namespace game {

/// Which upgrade; the key of PlayerData.UpgradesLevel.
enum class UpgradeType : int {
    Health = 0,
    Armor = 1,
    Attack = 2,
    AttackSpeed = 3,
    AttackRange = 4,
    DetectRange = 5,
    CritChance = 6,
    CritDamageMultiplier = 7,
    Speed = 8,
    SpeedUpMachineGun = 9,
    Nitro = 10,
    Flamethrower = 11,
    AdaptiveArmor = 12,
    Energy = 13,
    RocketLauncher = 14,
    Acceleration = 15,
};

/// The stat an upgrade changes.
enum class StatType : int {
    Health = 0,
    Armor = 1,
    Attack = 2,
    AttackSpeed = 3,
    AttackRange = 4,
    DetectRange = 5,
    CritChance = 6,
    CritDamageMultiplier = 7,
    Speed = 8,
    Energy = 9,
    Acceleration = 10,
};

/// How a stat value is applied.
enum class StatModifierType : int {
    Flat = 0,
    PercentMultiplication = 1,
    PercentAddition = 2,
    JustValues = 3
};

/// One change to a stat; upgrades fill in only Type and Value.
struct StatModifier {
    float Value = 0;
    StatModifierType Type = StatModifierType::Flat;
    int Order = 0;
    /// The object that applies the change.
    const void* Source = nullptr;
};

/// One upgrade's authored description and its per-level values for the player.
class UpgradeData : public BaseDataSO {
public:
    game::UpgradeType UpgradeType = game::UpgradeType::Health;
    bool IsHaveStat = false;
    bool IsStatIsPercent = false;
    bool IsSkill = false;
    bool IsUpgradeSkillWorkingTime = false;
    bool IsBaseStat = false;
    bool IsNotUpgraded = false;
    bool IsOpenByMission = false;
    /// The mission (0-based) that unlocks the upgrade when IsOpenByMission.
    int OpenMissionNum = 0;
    game::StatType StatType = game::StatType::Health;
    game::StatModifierType StatModifierType = game::StatModifierType::Flat;
    /// Made at start; GetStatModifierByLevel refills and returns this one object.
    game::StatModifier StatModifier;
    std::string UpgradeName;
    std::string UpgradeDescription;
    SpriteRef UpgradeSprite;
    int MaxLevel = 0;
    BalanceCurve Price;
    BalanceCurve StatModifierValue;
    BalanceCurve SkillUseEnergy;
    BalanceCurve SkillWorkTime;

    /// Keeps the hub and makes a fresh StatModifier.
    void InjectData(game::SharedData& hub) override;

    /// The player's level of this upgrade.
    int GetLevel() const;
    /// Whether the mission chain has reached OpenMissionNum.
    bool IsOpenedByMission() const;
    /// Affordable and below MaxLevel.
    bool CanBuyIt() const;
    double GetPrice() const;
    float GetSkillUseEnergy() const;
    float GetStatModifierValueByLevelForPlayer() const;
    float GetStatModifierValueByNextLevel() const;
    float GetStatModifierValueByLevel(int level) const;
    /// The upgrade's own StatModifier, set to StatModifierType and the value at `level`.
    game::StatModifier& GetStatModifierByLevel(int level);
    float GetSkillWorkTimeForPlayer() const;
    float GetSkillWorkTimeByNextLevel() const;
    float GetSkillWorkTimeByLevel(int level) const;
};

}  // namespace game
