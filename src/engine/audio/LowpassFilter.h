#pragma once

#include <cmath>
#include <numbers>

namespace engine {

/// A two-pole (12 dB per octave) low-pass built on a trapezoidal state-variable core, which stays stable and
/// click-free while its cutoff moves. One set of coefficients drives two channel states.
class LowpassFilter {
public:
    /// Sets the cutoff in Hz (clamped below Nyquist) and the resonance (0.7071 is maximally flat).
    void SetCutoff(float hz, float sampleRate, float q = 0.70710678f) {
        float limit = 0.49f * sampleRate;
        hz = hz < 1.0f ? 1.0f : (hz > limit ? limit : hz);
        float g = std::tan(std::numbers::pi_v<float> * hz / sampleRate);
        float k = 1.0f / q;
        _a1 = 1.0f / (1.0f + g * (g + k));
        _a2 = g * _a1;
        _a3 = g * _a2;
    }

    /// Filters one sample of channel 0 or 1.
    float Process(int channel, float x) {
        State& s = _state[channel];
        float v3 = x - s.Ic2;
        float v1 = _a1 * s.Ic1 + _a2 * v3;
        float v2 = s.Ic2 + _a2 * s.Ic1 + _a3 * v3;
        s.Ic1 = 2.0f * v1 - s.Ic1;
        s.Ic2 = 2.0f * v2 - s.Ic2;
        return v2;
    }

    /// Flushes tiny state values so long silences never fall into denormals.
    void Flush() {
        for (State& s : _state) {
            if (std::fabs(s.Ic1) < 1e-15f) {
                s.Ic1 = 0;
            }
            if (std::fabs(s.Ic2) < 1e-15f) {
                s.Ic2 = 0;
            }
        }
    }

    void Reset() { _state[0] = _state[1] = State{}; }

private:
    struct State {
        float Ic1 = 0;
        float Ic2 = 0;
    };
    float _a1 = 1;
    float _a2 = 0;
    float _a3 = 0;
    State _state[2];
};

}  // namespace engine
