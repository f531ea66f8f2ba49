/*
 * Registers the table of effect and world text templates with reflection, together with the pool
 * table that maps a template to a number of copies.
 */
#include "game/data/PrefabData.h"

namespace game {
namespace {

const bool kRegistered = [] {
    // PrefabData is a plain struct, so it is registered as a record and not as an asset like the
    // classes derived from BaseDataSO.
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
    return true;
}();

}  // namespace
}  // namespace game
