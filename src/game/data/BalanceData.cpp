/*
 * Registers BalanceData as an asset, so that its tuning numbers, switches and cutoff curve can be
 * reached by name through the reflection registry. There is no logic here: the defaults live in
 * the class.
 */
#include "game/data/BalanceData.h"

namespace game {

/// Registers the authored types of this file with the reflection registry.
void RegisterBalanceDataTypes() {
    // Each quoted name is separate from the member it stands beside. Renaming a member in the
    // class therefore leaves the registered name as it was, and changing the quoted text changes
    // the name that content has to use. A member added to the class needs its own Field entry to
    // be known to the registry.
    engine::RegisterAsset<BalanceData>("BalanceData")
        .Field("TimeToResetDailyyTasks", &BalanceData::TimeToResetDailyyTasks)
        .Field("DespawnVfxTime", &BalanceData::DespawnVfxTime)
        .Field("HideWorldUiTime", &BalanceData::HideWorldUiTime)
        .Field("ScanTime", &BalanceData::ScanTime)
        .Field("CheckItemsDigOutInterval", &BalanceData::CheckItemsDigOutInterval)
        .Field("ResetStackTime", &BalanceData::ResetStackTime)
        .Field("FlyItemToUiTimeCoef", &BalanceData::FlyItemToUiTimeCoef)
        .Field("CutOffCurve", &BalanceData::CutOffCurve)
        .Field("OfflineTimeHourCap", &BalanceData::OfflineTimeHourCap)
        .Field("StartMoney", &BalanceData::StartMoney)
        .Field("DigCheckDistance", &BalanceData::DigCheckDistance)
        .Field("DigItDistance", &BalanceData::DigItDistance)
        .Field("SizeShovelDigCoef", &BalanceData::SizeShovelDigCoef)
        .Field("ScannerSpeed", &BalanceData::ScannerSpeed)
        .Field("StarFirstStep", &BalanceData::StarFirstStep)
        .Field("StarSecondStep", &BalanceData::StarSecondStep)
        .Field("LaunchDropItemForce", &BalanceData::LaunchDropItemForce)
        .Field("ExplosionRadius", &BalanceData::ExplosionRadius)
        .Field("ExplosionForce", &BalanceData::ExplosionForce)
        .Field("DropItemSpeed", &BalanceData::DropItemSpeed)
        .Field("PushForceCoef", &BalanceData::PushForceCoef)
        .Field("IsTestUpgrades", &BalanceData::IsTestUpgrades)
        .Field("IsShowUpgradesButton", &BalanceData::IsShowUpgradesButton)
        .Field("IsDig", &BalanceData::IsDig);
}

}  // namespace game
