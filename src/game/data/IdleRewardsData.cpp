/*
 * Describes the idle reward table to reflection: the entry record with its three numbers, and the
 * asset holding the list.
 */
#include "game/data/IdleRewardsData.h"

namespace game {
namespace {

const bool kRegistered = [] {
    engine::RegisterRecord<IdleRewardConfig>("IdleRewardConfig")
        .Field("MoneyPerMinute", &IdleRewardConfig::MoneyPerMinute)
        .Field("MaxMinutes", &IdleRewardConfig::MaxMinutes)
        .Field("PriceInGas", &IdleRewardConfig::PriceInGas);
    engine::RegisterAsset<IdleRewardsData>("IdleRewardsData").Field("Rewards", &IdleRewardsData::Rewards);
    return true;
}();

}  // namespace
}  // namespace game
