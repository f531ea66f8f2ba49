#pragma once
// The idle reward table: per idle level, the pay rate, the cap of collected idle time and the price of the
// next idle level.

#include <vector>

#include "game/data/BaseDataSO.h"

namespace game {

/// One idle level.
struct IdleRewardConfig {
    float MoneyPerMinute = 0;
    /// The most idle time (minutes) that can be collected.
    float MaxMinutes = 0;
    /// The currency needed to raise the idle level from this entry.
    float PriceInGas = 0;
};

/// The idle reward table, indexed directly by PlayerData.IdleRewardLevel (which starts at 1).
class IdleRewardsData : public BaseDataSO {
public:
    std::vector<IdleRewardConfig> Rewards;
};

}  // namespace game
