#pragma once
// A per-level value curve for upgrade prices and effects: a minimum and a maximum reached at a top level,
// shaped linearly, quadratically, logarithmically or by a list of values, optionally rounded to a multiple.

#include <vector>

#include "game/core/AnimationCurve.h"

namespace game {

/// How a balance curve grows from its minimum to its maximum.
enum class GrowthType : int { Linear = 0, Exponential = 1, Logarithmic = 2, Custom = 3 };

/// The value of a tuning number at each upgrade level.
class BalanceCurve {
public:
    // Authored with the asset that holds the curve.
    GrowthType growthType = GrowthType::Linear;
    float maxValue = 100;
    float minValue = 0;
    bool isRounding = true;
    int roundingMultiple = 1;
    int maxLevel = 20;
    // Not stored: at run time the shape is always the straight line from (0, 0) to (1, 1).
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    std::vector<float> customValues;
    // Editor preview: the value at testLevel (currentValue is not stored).
    int testLevel = 0;
    float currentValue = 0;

    /// The value at an upgrade level; levels above maxLevel give maxValue. A Custom curve takes entry [level]
    /// of customValues, the last entry beyond the list, minValue for an empty list.
    float GetValueByLevel(int level) const;

    // Authoring operations.
    /// currentValue becomes the value at testLevel.
    void UpdateCurrentValue();
    /// customValues becomes the values of levels 0 .. maxLevel (rounded to whole numbers when isRounding).
    void CopyCurveToCustomValues();
    /// roundingMultiple becomes `multiple` when it is 2 or more, else 1.
    void SetRoundingMultiple(int multiple);
    /// The values of levels 0 .. maxLevel - 1.
    std::vector<float> GetValuesForLevels() const;
    /// Replaces the shape, unless the curve is Custom.
    void SetCurve(const AnimationCurve& shape);

    float MaxValue() const { return maxValue; }
    float MinValue() const { return minValue; }
    int MaxLevel() const { return maxLevel; }
};

}  // namespace game
