#pragma once

#include <cstdint>

namespace soundgen {

/// A small deterministic generator (PCG32), so every run writes the same sounds.
class Random {
public:
    explicit Random(uint64_t seed) : _state(seed * 6364136223846793005ULL + 1442695040888963407ULL) {
        Next();
    }

    uint32_t Next() {
        uint64_t old = _state;
        _state = old * 6364136223846793005ULL + 1442695040888963407ULL;
        auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
    }
    /// Uniform in [0, 1).
    float Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    /// Uniform in [-1, 1).
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
    float Range(float low, float high) { return low + (high - low) * Uniform(); }
    bool Chance(float p) { return Uniform() < p; }

private:
    uint64_t _state;
};

}  // namespace soundgen
