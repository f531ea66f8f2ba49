#pragma once
// A value curve over time, authored as keys with tangents (cubic Hermite between keys, held flat outside
// them). Tuning uses it where a straight line is not enough: the music low-pass shape over a fade, the shape
// of a balance curve.

#include <vector>

namespace game {

/// One key of a curve: its time, value, and the slopes into and out of it.
struct CurveKey {
    float Time = 0;
    float Value = 0;
    float InTangent = 0;
    float OutTangent = 0;
};

/// A curve of keys in time order. Before the first key and after the last one the curve holds their values.
class AnimationCurve {
public:
    std::vector<CurveKey> Keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> keys) : Keys(std::move(keys)) {}

    /// The straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// The curve's value at a time; 0 for a curve without keys.
    float Evaluate(float time) const;

    bool operator==(const AnimationCurve& other) const;
};

}  // namespace game
