#include "game/data/IdleRewardsData.h"

namespace game {

/// Registers the authored types of this file with the reflection registry.
void RegisterIdleRewardsDataTypes() {
    engine::RegisterRecord<IdleRewardConfig>("IdleRewardConfig")
        .Field("MoneyPerMinute", &IdleRewardConfig::MoneyPerMinute)
        .Field("MaxMinutes", &IdleRewardConfig::MaxMinutes)
        .Field("PriceInGas", &IdleRewardConfig::PriceInGas);
    engine::RegisterAsset<IdleRewardsData>("IdleRewardsData").Field("Rewards", &IdleRewardsData::Rewards);
}

}  // namespace game
