#pragma once
// The game's balance numbers: effect lifetimes, dig distances, scanner speed, star thresholds, start money.

#include <glm/vec2.hpp>

#include "game/core/AnimationCurve.h"
#include "game/data/BaseDataSO.h"

namespace game {

/// Balance numbers (times in seconds, distances in world units).
class BalanceData : public BaseDataSO {
public:
    float TimeToResetDailyyTasks = 0;
    /// Seconds after which an effect is removed.
    float DespawnVfxTime = 0;
    /// Lifetime of a floating world text.
    float HideWorldUiTime = 0;
    /// Seconds an item stays outlined after the scan last touched it.
    float ScanTime = 0;
    /// Interval of the dug-out test.
    float CheckItemsDigOutInterval = 0;
    /// Time after which the pick-up streak counters reset.
    float ResetStackTime = 0;
    /// Duration factor of an item icon flying to its counter.
    float FlyItemToUiTimeCoef = 0;
    /// Low-pass cutoff shape over the fade amount 0..1.
    AnimationCurve CutOffCurve = AnimationCurve::Linear(0, 0, 1, 1);
    glm::vec2 OfflineTimeHourCap{0};
    /// Currency of a new player.
    double StartMoney = 0;
    /// Items and decor farther than this from the shovel are not tested at all.
    float DigCheckDistance = 0;
    /// Distance at which an item counts as touched by the shovel.
    float DigItDistance = 0;
    /// Factor from shovel size to brush size.
    float SizeShovelDigCoef = 0;
    /// Scan radius growth per second.
    float ScannerSpeed = 0;
    /// Star thresholds on the share of level time left.
    float StarFirstStep = 0;
    float StarSecondStep = 0;
    glm::vec2 LaunchDropItemForce{0};
    float ExplosionRadius = 0;
    float ExplosionForce = 0;
    float DropItemSpeed = 0;
    float PushForceCoef = 0;
    bool IsTestUpgrades = false;
    bool IsShowUpgradesButton = false;
    bool IsDig = false;
};

}  // namespace game
