/*
 * Registers the tuning fields of ShovelData under the names by which authored data refers to them.
 */
#include "game/data/ShovelData.h"

namespace game {
namespace {

// Initialising this constant runs the lambda during static initialisation, so no other code has to
// call the registration.
const bool kRegistered = [] {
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
    return true;
}();

}  // namespace
}  // namespace game
