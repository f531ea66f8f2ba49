/*
 * Serves integer and float draws from one function-local engine, built from the steady clock on
 * first use, so InitState restarts the sequence for them all.
 */
#include "game/core/Random.h"

#include <chrono>

namespace game {

std::mt19937& Random::Generator() {
    static std::mt19937 generator(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return generator;
}

void Random::InitState(uint32_t seed) {
    Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The distribution includes both ends, hence the minus one: Range(0, 3) yields 0, 1 or 2. The
    // guard above keeps its bounds ordered.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) {
        return minInclusive;
    }
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    // Both ends included.
    return static_cast<float>(Generator()() / static_cast<double>(std::mt19937::max()));
}

}  // namespace game
