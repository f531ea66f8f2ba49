/*
 * Computes the value of a tuning number for a given upgrade level. GetValueByLevel holds all the
 * arithmetic: it either looks the level up in customValues or turns it into a share of maxLevel,
 * shapes that share and blends between minValue and maxValue, then rounds. The preview and
 * list-building methods all go through it, so a change there reaches them too. Registration at the
 * end covers the authored members only.
 */
#include "game/data/BalanceCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/scene/Reflection.h"

namespace game {
namespace {

// Nearest whole number, an exact half going to the even neighbour.
float RoundHalfEven(float value) {
    // Relies on the default floating-point rounding mode, under which 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(value);
}

}  // namespace

float BalanceCurve::GetValueByLevel(int level) const {
    float value = 0;
    if (growthType == GrowthType::Custom) {
        // The check comes before the cast to size_t, which would turn -1 into a huge index and
        // silently pick the last entry.
        if (level < 0) {
            throw std::out_of_range("BalanceCurve: negative level " + std::to_string(level));
        }
        if (static_cast<size_t>(level) < customValues.size()) {
            value = customValues[static_cast<size_t>(level)];
        } else if (!customValues.empty()) {
            value = customValues.back();
        } else {
            value = minValue;
        }
    } else {
        // Both sides are cast so that the division keeps its fraction; whole-number division would
        // give 0 for every level from 0 up to maxLevel - 1.
        float t = static_cast<float>(level) / static_cast<float>(maxLevel);
        float f = 0;
        switch (growthType) {
            case GrowthType::Linear:
                f = std::clamp(t, 0.0f, 1.0f);
                break;
            case GrowthType::Exponential:
                // Starts slowly: level 10 of 20 gives t = 0.5 and f = 0.25, so a range of 0 to 100
                // yields 25.
                f = std::min(t * t, 1.0f);
                break;
            case GrowthType::Logarithmic:
                // The 9 and the 1 make the logarithm run from 0 at t = 0 to 1 at t = 1. It rises
                // early: t = 0.5 gives log10(5.5), about 0.74.
                f = std::clamp(std::log10(9.0f * t + 1.0f), 0.0f, 1.0f);
                break;
            default:
                f = std::clamp(curve.Evaluate(t), 0.0f, 1.0f);
                break;
        }
        value = minValue + f * (maxValue - minValue);
    }
    // Applies to custom values as well. With a multiple of 5, 37 becomes 7.4, then 7, then 35. The
    // result may pass maxValue: 98 becomes 100.
    if (isRounding) {
        float multiple = static_cast<float>(roundingMultiple);
        value = RoundHalfEven(value / multiple) * multiple;
    }
    return value;
}

void BalanceCurve::UpdateCurrentValue() {
    currentValue = GetValueByLevel(testLevel);
}

void BalanceCurve::CopyCurveToCustomValues() {
    customValues.clear();
    for (int level = 0; level <= maxLevel; ++level) {
        float value = GetValueByLevel(level);
        customValues.push_back(isRounding ? RoundHalfEven(value) : value);
    }
}

void BalanceCurve::SetRoundingMultiple(int multiple) {
    // GetValueByLevel divides by this number, so zero and negative input become 1 here.
    roundingMultiple = multiple >= 2 ? multiple : 1;
}

std::vector<float> BalanceCurve::GetValuesForLevels() const {
    std::vector<float> values;
    for (int level = 0; level < maxLevel; ++level) {
        values.push_back(GetValueByLevel(level));
    }
    return values;
}

void BalanceCurve::SetCurve(const AnimationCurve& shape) {
    if (growthType != GrowthType::Custom) {
        curve = shape;
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterBalanceCurveTypes() {
    engine::RegisterEnum<GrowthType>("GrowthType", {{"Linear", GrowthType::Linear},
                                                    {"Exponential", GrowthType::Exponential},
                                                    {"Logarithmic", GrowthType::Logarithmic},
                                                    {"Custom", GrowthType::Custom}});
    engine::RegisterRecord<BalanceCurve>("BalanceCurve")
        .Field("growthType", &BalanceCurve::growthType)
        .Field("maxValue", &BalanceCurve::maxValue)
        .Field("minValue", &BalanceCurve::minValue)
        .Field("isRounding", &BalanceCurve::isRounding)
        .Field("roundingMultiple", &BalanceCurve::roundingMultiple)
        .Field("maxLevel", &BalanceCurve::maxLevel)
        .Field("customValues", &BalanceCurve::customValues)
        .Field("testLevel", &BalanceCurve::testLevel);
}

}  // namespace game
