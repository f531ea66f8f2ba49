#pragma once

#include <cmath>

namespace engine {

/// The last stage of the mix: a stereo-linked peak limiter (fast attack, slow release) followed by a soft
/// clipper, so a pile of loud effects gets quieter instead of wrapping or clipping hard. Transparent while
/// the mix stays below the threshold.
class MasterLimiter {
public:
    static constexpr float kThreshold = 0.85f;
    static constexpr float kKnee = 0.9f;
    static constexpr float kCeiling = 0.98f;

    explicit MasterLimiter(float sampleRate) {
        _attack = 1.0f - std::exp(-1.0f / (0.001f * sampleRate));
        _release = std::exp(-1.0f / (0.15f * sampleRate));
    }

    /// Limits one stereo frame in place.
    void Process(float& left, float& right) {
        float peak = std::fmax(std::fabs(left), std::fabs(right));
        _envelope = peak > _envelope ? peak : _envelope * _release;
        float target = _envelope > kThreshold ? kThreshold / _envelope : 1.0f;
        // The gain falls within about a millisecond and recovers slowly; the clipper catches the overshoot.
        _gain += (target - _gain) * (target < _gain ? _attack : 1.0f - _release);
        left = SoftClip(left * _gain);
        right = SoftClip(right * _gain);
    }

    float Gain() const { return _gain; }

    /// Linear below the knee, bending smoothly towards the ceiling (just under full scale) above it.
    static float SoftClip(float x) {
        float a = std::fabs(x);
        if (a <= kKnee) {
            return x;
        }
        if (!(a < 1e9f)) {
            a = 1e9f;  // also turns a NaN into a loud but finite value
        }
        float bent = kKnee + (kCeiling - kKnee) * std::tanh((a - kKnee) / (kCeiling - kKnee));
        return x < 0 ? -bent : bent;
    }

private:
    float _attack;
    float _release;
    float _envelope = 0;
    float _gain = 1;
};

}  // namespace engine
