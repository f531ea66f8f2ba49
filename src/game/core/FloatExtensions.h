#pragma once
// Number helpers for tuning code: mapping a value from one range onto another, and float comparisons.

#include <cmath>
#include <limits>

namespace game {

/// Range mapping and comparisons of floats.
class FloatExtensions {
public:
    /// Maps value from [from1, to1] onto [from2, to2] (no clamping).
    static float Remap(float value, float from1, float to1, float from2, float to2) {
        return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    }
    /// Where value lies in [from, to], as 0..1 (no clamping).
    static float Remap01(float value, float from, float to) { return (value - from) / (to - from); }
    /// Equal to within the smallest positive float.
    static bool ApproximatelyEqual(float a, float b) {
        return std::fabs(a - b) <= std::numeric_limits<float>::denorm_min();
    }
    /// Equal to within epsilon.
    static bool ApproximatelyEqual(float a, float b, float epsilon) { return std::fabs(a - b) <= epsilon; }
};

}  // namespace game
