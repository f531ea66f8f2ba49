#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

/// A trapezoidal state-variable filter: low, band and high outputs at once, happy with a cutoff that moves
/// every sample (filter sweeps, wah, envelopes).
class Svf {
public:
    struct Out {
        float Low;
        float Band;
        float High;
    };

    Svf(double rate, double cutoff, double q = 0.7071) : _rate(rate) { Set(cutoff, q); }

    void Set(double cutoff, double q) {
        cutoff = std::clamp(cutoff, 5.0, 0.48 * _rate);
        double g = std::tan(std::numbers::pi * cutoff / _rate);
        double k = 1.0 / std::max(q, 0.05);
        _a1 = static_cast<float>(1.0 / (1.0 + g * (g + k)));
        _a2 = static_cast<float>(g) * _a1;
        _a3 = static_cast<float>(g) * _a2;
        _k = static_cast<float>(k);
    }
    Out Process(float x) {
        float v3 = x - _ic2;
        float v1 = _a1 * _ic1 + _a2 * v3;
        float v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
        _ic1 = 2 * v1 - _ic1;
        _ic2 = 2 * v2 - _ic2;
        return {v2, v1, x - _k * v1 - v2};
    }
    float Low(float x) { return Process(x).Low; }
    float Band(float x) { return Process(x).Band; }
    float High(float x) { return Process(x).High; }

private:
    double _rate;
    float _a1 = 0, _a2 = 0, _a3 = 0, _k = 1;
    float _ic1 = 0, _ic2 = 0;
};

/// A one-pole smoother / low-pass, and its high-pass complement.
class OnePole {
public:
    OnePole(double rate, double cutoff) { Set(rate, cutoff); }
    void Set(double rate, double cutoff) {
        _a = static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / rate));
    }
    float Low(float x) { return _y += _a * (x - _y); }
    float High(float x) { return x - Low(x); }

private:
    float _a = 1;
    float _y = 0;
};

}  // namespace soundgen
