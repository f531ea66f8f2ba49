#pragma once
// Envelopes: how a sound's level (or any parameter) moves over time, in seconds.

#include <cmath>

namespace soundgen {

/// An exponential decay computed by one multiply per sample (no exp() in the inner loops).
class Decay {
public:
    Decay(double rate, double tau) : _k(static_cast<float>(std::exp(-1.0 / (tau * rate)))) {}
    float Next() {
        float v = _v;
        _v *= _k;
        return v;
    }

private:
    float _v = 1;
    float _k;
};

/// Envelope pieces, all in seconds.
inline float ExpDecay(double t, double tau) {
    return t < 0 ? 0.0f : static_cast<float>(std::exp(-t / tau));
}
/// Linear attack, then exponential decay.
inline float AttackDecay(double t, double attack, double tau) {
    if (t < 0) {
        return 0;
    }
    if (t < attack) {
        return static_cast<float>(t / attack);
    }
    return ExpDecay(t - attack, tau);
}
/// 0 to 1 over `length` seconds along an S-curve (no corners at either end, so no clicks).
inline float SmoothStep(double t, double length) {
    if (t <= 0) {
        return 0;
    }
    if (t >= length) {
        return 1;
    }
    auto x = static_cast<float>(t / length);
    return x * x * (3 - 2 * x);
}

}  // namespace soundgen
