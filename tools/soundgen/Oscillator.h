#pragma once

#include <array>
#include <cmath>
#include <numbers>

namespace soundgen {

/// sin(2 pi x) from a table with linear interpolation: far cheaper than std::sin and clean to about -130 dB.
inline float Sin01(double phase) {
    static constexpr int kSize = 4096;
    static const std::array<float, kSize + 1> table = [] {
        std::array<float, kSize + 1> t{};
        for (int i = 0; i <= kSize; ++i) {
            t[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSize));
        }
        return t;
    }();
    double x = (phase - std::floor(phase)) * kSize;
    int i = static_cast<int>(x);
    float f = static_cast<float>(x - i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

/// Equal-tempered frequency of a MIDI note (69 = A4 = 440 Hz), with an optional offset in semitones.
inline double NoteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

/// A phase accumulator with band-limited (PolyBLEP) saw and pulse shapes, so bright waves stay free of the
/// aliasing whistles naive ones make at game sample rates.
class Oscillator {
public:
    explicit Oscillator(double rate, double phase = 0) : _rate(rate), _phase(phase) {}

    float Sine(double hz) { return Sin01(Advance(hz)); }
    float Triangle(double hz) {
        double p = Advance(hz);
        return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    }
    float Saw(double hz) {
        double dt = hz / _rate;
        double p = Advance(hz);
        return static_cast<float>(2 * p - 1 - Blep(p, dt));
    }
    /// A pulse of the given duty cycle (0.5 is a square).
    float Pulse(double hz, double width) {
        double dt = hz / _rate;
        double p = Advance(hz);
        double q = p + (1 - width);
        q -= std::floor(q);
        return static_cast<float>((p < width ? 1.0 : -1.0) + Blep(p, dt) - Blep(q, dt));
    }
    double Phase() const { return _phase; }

private:
    // Returns the phase for this sample, then moves on.
    double Advance(double hz) {
        double p = _phase;
        _phase += hz / _rate;
        _phase -= std::floor(_phase);
        return p;
    }
    static double Blep(double t, double dt) {
        if (dt <= 0) {
            return 0;
        }
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1;
        }
        if (t > 1 - dt) {
            t = (t - 1) / dt;
            return t * t + t + t + 1;
        }
        return 0;
    }

    double _rate;
    double _phase;
};

/// Soft saturation: unity gain for small signals, rounding off towards +-1.
inline float Saturate(float x, float drive = 1.0f) {
    return std::tanh(x * drive) / std::tanh(drive);
}

/// Frequency ratio of a small pitch offset in semitones (vibrato, scoops); exact enough within +-2.
inline double SemitoneRatio(double semitones) {
    double x = semitones * (std::numbers::ln2 / 12.0);
    return 1 + x * (1 + x * (0.5 + x * (1.0 / 6 + x * (1.0 / 24))));
}

}  // namespace soundgen
