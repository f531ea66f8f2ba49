/*
 * Pairs each of the shovel's tuning members with the name it is registered under; the names are
 * string literals, so renaming a member in the class does not change the name the registry knows.
 */
#include "game/data/ShovelData.h"

namespace game {

/// Registers the authored types of this file with the reflection registry.
void RegisterShovelDataTypes() {
    engine::RegisterAsset<ShovelData>("ShovelData")
        .Field("Id", &ShovelData::Id)
        .Field("Prefab", &ShovelData::Prefab)
        .Field("LevelBaseCoef", &ShovelData::LevelBaseCoef)
        .Field("LevelMultiCoef", &ShovelData::LevelMultiCoef)
        .Field("ShovelSize", &ShovelData::ShovelSize)
        .Field("ShovelSpeed", &ShovelData::ShovelSpeed)
        .Field("ShovelAccelerationCoef", &ShovelData::ShovelAccelerationCoef)
        .Field("ShovelMaxLevel", &ShovelData::ShovelMaxLevel)
        .Field("DigInterval", &ShovelData::DigInterval);
}

}  // namespace game
