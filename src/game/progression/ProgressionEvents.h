#pragma once
// One-frame events of the update group about money, upgrades and mission tasks.

#include "game/data/MissionData.h"
#include "game/data/UpgradeData.h"

namespace game {

/// Money was added; made by CalculateCurrencySystem on a new entity.
struct EarnCurrencyEvent {
    double Value = 0;
};

/// Money was asked to be spent; made by CalculateCurrencySystem on a new entity.
struct SpendCurrncyEvent {
    double Value = 0;
};

/// An upgrade changed. Nothing in the game raises it; UpgradeImpactSystem walks it.
struct UpgradeEvent {
    game::UpgradeType UpgradeType{};
    int UpgradePart = 0;
};

/// Progress on a mission task.
struct TaskEvent {
    game::TaskType TaskType{};
    int Value = 0;
};

}  // namespace game
