#pragma once
// The idle reward's arithmetic, shared by the counter, the screen and its system: the idle level's entry of
// the table, the cap of the counter and what the counted seconds pay.

#include "game/data/IdleRewardsData.h"

namespace game {

/// The table's entry at the idle level; a level outside the table throws, naming it and the table's size.
const IdleRewardConfig& IdleRewardAt(const IdleRewardsData& data, int level);
/// The most seconds the counter holds: MaxMinutes × 60 in float, truncated.
int IdleRewardCap(const IdleRewardConfig& config);
/// What the seconds are worth, fractions included: seconds / 60 × MoneyPerMinute in float.
float IdleRewardExact(int seconds, const IdleRewardConfig& config);
/// What the seconds pay: the exact worth rounded down.
float IdleRewardPayout(int seconds, const IdleRewardConfig& config);

}  // namespace game
