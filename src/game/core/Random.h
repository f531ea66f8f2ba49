#pragma once
// The game's one random generator for rule code (random levels, item draws, shuffles, random sound picks).
// One generator for the whole run, seeded from the clock unless the run is given a seed (`--seed N`), so one
// seed repeats a run; tests seed it to get repeatable draws.

#include <cstdint>
#include <random>

namespace game {

/// Random numbers for game rules. Main thread only.
class Random {
public:
    /// Re-seeds the shared generator.
    static void InitState(uint32_t seed);
    /// A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A number in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// A number in [0, 1].
    static float Value();
    /// The shared generator itself, for standard distributions.
    static std::mt19937& Generator();
};

}  // namespace game
