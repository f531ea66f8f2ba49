/*
 * Samples keyed curves by cubic Hermite blending, builds straight ones and compares them. Evaluate
 * scans from the front, so it relies on keys in time order. Linear puts its slope into the two
 * tangents that Evaluate reads, which makes the blend a straight line.
 */
#include "game/core/AnimationCurve.h"

#include "engine/scene/Reflection.h"

namespace game {

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero, so the slope is then 0. Linear(0, 0, 2, 10) gets slope 5,
    // and Evaluate(1) gives 5.
    float slope = timeEnd == timeStart ? 0.0f : (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

float AnimationCurve::Evaluate(float time) const {
    if (Keys.empty()) {
        return 0;
    }
    if (time <= Keys.front().Time) {
        return Keys.front().Value;
    }
    if (time >= Keys.back().Time) {
        return Keys.back().Value;
    }
    // A numeric time that gets here lies strictly between the end keys, so the scan stops at the
    // last key at the latest.
    size_t next = 1;
    while (next < Keys.size() && Keys[next].Time < time) {
        ++next;
    }
    const CurveKey& a = Keys[next - 1];
    const CurveKey& b = Keys[next];
    float span = b.Time - a.Time;
    if (span <= 0) {
        return b.Value;
    }
    float s = (time - a.Time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the scaling by span.
    return h00 * a.Value + h10 * span * a.OutTangent + h01 * b.Value + h11 * span * b.InTangent;
}

bool AnimationCurve::operator==(const AnimationCurve& other) const {
    if (Keys.size() != other.Keys.size()) {
        return false;
    }
    for (size_t i = 0; i < Keys.size(); ++i) {
        const CurveKey& a = Keys[i];
        const CurveKey& b = other.Keys[i];
        // Exact comparison without tolerance; a NaN in any field makes the curves unequal.
        if (a.Time != b.Time || a.Value != b.Value || a.InTangent != b.InTangent ||
            a.OutTangent != b.OutTangent) {
            return false;
        }
    }
    return true;
}

/// Registers the authored types of this file with the reflection registry.
void RegisterAnimationCurveTypes() {
    engine::RegisterRecord<CurveKey>("CurveKey")
        .Field("Time", &CurveKey::Time)
        .Field("Value", &CurveKey::Value)
        .Field("InTangent", &CurveKey::InTangent)
        .Field("OutTangent", &CurveKey::OutTangent);
    engine::RegisterRecord<AnimationCurve>("AnimationCurve").Field("Keys", &AnimationCurve::Keys);
}

}  // namespace game
