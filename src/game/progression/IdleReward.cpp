/*
 * Pure arithmetic on one table entry, with no state of its own.
 */
#include "game/progression/IdleReward.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace game {

const IdleRewardConfig& IdleRewardAt(const IdleRewardsData& data, int level) {
    // The sign is tested first, since a negative level cast to size_t would become a huge index.
    if (level < 0 || static_cast<size_t>(level) >= data.Rewards.size()) {
        throw std::out_of_range(
            fmt::format("idle level {} is outside IdleRewardsData.Rewards ({} entries) of '{}'", level,
                        data.Rewards.size(), data.Id()));
    }
    return data.Rewards[static_cast<size_t>(level)];
}

int IdleRewardCap(const IdleRewardConfig& config) {
    return static_cast<int>(config.MaxMinutes * 60.0f);
}

float IdleRewardExact(int seconds, const IdleRewardConfig& config) {
    return static_cast<float>(seconds) / 60.0f * config.MoneyPerMinute;
}

// 90 seconds at 2.5 a minute are worth 3.75 and pay 3.
float IdleRewardPayout(int seconds, const IdleRewardConfig& config) {
    return std::floor(IdleRewardExact(seconds, config));
}

}  // namespace game
