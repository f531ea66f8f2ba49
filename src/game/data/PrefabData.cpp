/*
 * Registers the table of effect and world text templates with the reflection registry, so that its
 * fields can be reached by name.
 */
#include "game/data/PrefabData.h"

namespace game {

/// Registers the authored types of this file with the reflection registry.
void RegisterPrefabDataTypes() {
    // Registered as a record and not as an asset, since PrefabData is a plain struct without the
    // BaseDataSO base. PoolPrefabData differs from the other fields: it maps each template to a
    // number of copies.
    engine::RegisterRecord<PrefabData>("PrefabData")
        .Field("EmptyPrefab", &PrefabData::EmptyPrefab)
        .Field("InitTerrainPrefab", &PrefabData::InitTerrainPrefab)
        .Field("DropMoneyPrefab", &PrefabData::DropMoneyPrefab)
        .Field("UpgradeVfxPrefab", &PrefabData::UpgradeVfxPrefab)
        .Field("SpeedUpUpgradeVfxPrefab", &PrefabData::SpeedUpUpgradeVfxPrefab)
        .Field("BloodVfxPrefab", &PrefabData::BloodVfxPrefab)
        .Field("MetalHitVfxPrefab", &PrefabData::MetalHitVfxPrefab)
        .Field("ExplosionVfxPrefab", &PrefabData::ExplosionVfxPrefab)
        .Field("DustVfxPrefab", &PrefabData::DustVfxPrefab)
        .Field("DropItemUiPrefab", &PrefabData::DropItemUiPrefab)
        .Field("DamageWorldUiPrefab", &PrefabData::DamageWorldUiPrefab)
        .Field("WorldUiPrefab", &PrefabData::WorldUiPrefab)
        .Field("PoolPrefabData", &PrefabData::PoolPrefabData);
}

}  // namespace game
