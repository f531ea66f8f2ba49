#pragma once
// The automation queries "get clock" (the network clock) and "get idle" (the idle reward).

#include "engine/scene/Reflection.h"

namespace engine {
class ModuleHost;
class Scene;
}  // namespace engine

namespace game {

/// The time address, the fetch's state (pending, got, error), the network time, the ticks so far, the
/// saved time key, the last error and whether the device has a network.
engine::Json DescribeClock(engine::Scene& scene);
/// The idle level, the counted seconds, the cap, the payout, the carry of coin fractions and the screen's
/// collect and upgrade buttons.
engine::Json DescribeIdleReward(engine::Scene& scene);

/// Registers "get clock" and "get idle" on the engine's automation.
void RegisterIdleRewardQueries(engine::ModuleHost& engine);

}  // namespace game
