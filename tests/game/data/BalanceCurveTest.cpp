/*
 * Checks how a balance curve turns a level into a value for each growth type, and how rounding,
 * custom lists and hand-made curves affect the result. Two helpers build configured curves, and a
 * parameterised suite compares GetValueByLevel with worked numbers. The remaining tests cover the
 * operations that change or export a curve, and the content loader's refusal of fields that are
 * not stored.
 */
#include <gtest/gtest.h>

#include "engine/scene/Assets.h"
#include "game/data/BalanceCurve.h"

namespace game {
namespace {

// The defaults give 20 levels and rounding to whole numbers, so a case that leaves them out
// expects an integer result.
BalanceCurve Curve(GrowthType type, float minValue, float maxValue, int maxLevel = 20, int multiple = 1,
                   bool rounding = true) {
    BalanceCurve c;
    c.growthType = type;
    c.minValue = minValue;
    c.maxValue = maxValue;
    c.maxLevel = maxLevel;
    c.roundingMultiple = multiple;
    c.isRounding = rounding;
    return c;
}

// Name becomes the suffix of the generated test name, so it must be unique within the suite and
// made of letters and digits.
struct CurveCase {
    const char* Name;
    BalanceCurve Curve;
    int Level;
    float Expected;
};

class BalanceCurveValue : public ::testing::TestWithParam<CurveCase> {};

TEST_P(BalanceCurveValue, GetValueByLevel) {
    const CurveCase& c = GetParam();
    EXPECT_FLOAT_EQ(c.Curve.GetValueByLevel(c.Level), c.Expected);
}

// The fixed maximum of 100 plays no part in the expected results; entries come from the list, and
// minValue is the answer when the list is empty.
BalanceCurve CustomCurve(std::vector<float> values, float minValue = 0, int multiple = 1) {
    BalanceCurve c = Curve(GrowthType::Custom, minValue, 100, 20, multiple);
    c.customValues = std::move(values);
    return c;
}

// Level 5 of 20 is a quarter of the way, so 0 to 100 gives 25, and levels past the top stay at the
// maximum. Halfway, the exponential type gives 0.5 squared times 100, or 25. A custom list repeats
// its last entry beyond its end, and its entries are rounded too: 12.5 with multiple 5 gives 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, BalanceCurveValue,
    ::testing::Values(
        CurveCase{"LinearStart", Curve(GrowthType::Linear, 0, 100), 0, 0},
        CurveCase{"LinearQuarter", Curve(GrowthType::Linear, 0, 100), 5, 25},
        CurveCase{"LinearTop", Curve(GrowthType::Linear, 0, 100), 20, 100},
        CurveCase{"LinearBeyondTop", Curve(GrowthType::Linear, 0, 100), 30, 100},
        CurveCase{"LinearFromMinimum", Curve(GrowthType::Linear, 50, 150, 10), 5, 100},
        CurveCase{"ExponentialHalfway", Curve(GrowthType::Exponential, 0, 100), 10, 25},
        CurveCase{"ExponentialBeyondTop", Curve(GrowthType::Exponential, 0, 100), 40, 100},
        CurveCase{"LogarithmicStart", Curve(GrowthType::Logarithmic, 0, 100), 0, 0},
        CurveCase{"LogarithmicHalfway", Curve(GrowthType::Logarithmic, 0, 100), 10, 74},
        CurveCase{"LogarithmicTop", Curve(GrowthType::Logarithmic, 0, 100), 20, 100},
        CurveCase{"LinearWithoutRounding", Curve(GrowthType::Linear, 0, 10, 3, 1, false), 1, 10.0f / 3},
        // Raw 12.5 / 5 = 2.5 rounds to the even 2; raw 17.5 / 5 = 3.5 rounds to 4.
        CurveCase{"RoundHalfDown", Curve(GrowthType::Linear, 0, 25, 2, 5), 1, 10},
        CurveCase{"RoundHalfUp", Curve(GrowthType::Linear, 0, 35, 2, 5), 1, 20},
        CurveCase{"RoundToNearestMultiple", Curve(GrowthType::Linear, 0, 1000, 3, 10), 1, 330},
        CurveCase{"CustomEntry", CustomCurve({10, 20, 30}), 1, 20},
        CurveCase{"CustomBeyondList", CustomCurve({10, 20, 30}), 7, 30},
        CurveCase{"CustomEmpty", CustomCurve({}, 7), 3, 7},
        CurveCase{"CustomRounded", CustomCurve({12.5f, 17.5f}, 0, 5), 0, 10},
        // A stored growth type outside the four known ones falls back to the (straight line) curve.
        CurveCase{"UnknownTypeUsesCurve", Curve(static_cast<GrowthType>(9), 0, 100), 5, 25}),
    [](const auto& info) { return std::string(info.param.Name); });

// Values are divided by the multiple when rounded, so zero must not be stored; anything below 1
// becomes 1.
TEST(BalanceCurve, SetRoundingMultipleKeepsOneForSmallValues) {
    BalanceCurve c;
    for (auto [given, stored] : {std::pair{0, 1}, {1, 1}, {-3, 1}, {2, 2}, {25, 25}}) {
        c.SetRoundingMultiple(given);
        EXPECT_EQ(c.roundingMultiple, stored) << given;
    }
}

// With maxLevel 4 the copy holds five entries, levels 0 to 4 inclusive. The second call replaces
// the list instead of appending to it.
TEST(BalanceCurve, CopyCurveToCustomValuesTakesEveryLevelUpToTheTop) {
    BalanceCurve c = Curve(GrowthType::Linear, 0, 10, 4, 1, true);
    c.CopyCurveToCustomValues();
    EXPECT_EQ(c.customValues, (std::vector<float>{0, 2, 5, 8, 10}));  // 2.5 -> 2, 7.5 -> 8

    c.isRounding = false;
    c.CopyCurveToCustomValues();
    EXPECT_EQ(c.customValues, (std::vector<float>{0, 2.5f, 5, 7.5f, 10}));
}

// Unlike the copy above, this list leaves out the top level: maxLevel 4 gives four entries, and
// 100 is missing.
TEST(BalanceCurve, GetValuesForLevelsStopsBelowTheTop) {
    BalanceCurve c = Curve(GrowthType::Linear, 0, 100, 4);
    EXPECT_EQ(c.GetValuesForLevels(), (std::vector<float>{0, 25, 50, 75}));
}

// The preview field changes when UpdateCurrentValue is called; level 10 of 20 gives 50.
TEST(BalanceCurve, UpdateCurrentValueShowsTheTestLevel) {
    BalanceCurve c = Curve(GrowthType::Linear, 0, 100);
    c.testLevel = 10;
    c.UpdateCurrentValue();
    EXPECT_FLOAT_EQ(c.currentValue, 50);
}

TEST(BalanceCurve, SetCurveIsIgnoredByCustomCurves) {
    // Both keys hold 0.5 with flat tangents, so any level evaluates to 50. The default straight
    // line would give 15 at level 3, which shows that the new curve is really used.
    AnimationCurve flat({{0, 0.5f, 0, 0}, {1, 0.5f, 0, 0}});
    // A growth type outside the known four is evaluated through the curve, which makes the effect
    // of SetCurve visible.
    BalanceCurve shaped = Curve(static_cast<GrowthType>(9), 0, 100);
    shaped.SetCurve(flat);
    EXPECT_FLOAT_EQ(shaped.GetValueByLevel(3), 50);

    BalanceCurve custom = CustomCurve({1});
    custom.SetCurve(flat);
    // The custom curve still has the straight line from (0, 0) to (1, 1) that it was constructed
    // with.
    EXPECT_EQ(custom.curve, AnimationCurve::Linear(0, 0, 1, 1));
}

// The curve shape and the computed preview value are not content fields, so a document that
// supplies either one is rejected while loading instead of being silently ignored.
TEST(BalanceCurve, ContentStoresEverythingButTheShapeAndThePreview) {
    engine::Assets db;
    EXPECT_THROW(
        db.LoadDocuments({{"a", "", R"({"type": "UpgradeData", "Price": {"curve": {"Keys": []}}})"}}),
        engine::ContentError);
    EXPECT_THROW(db.LoadDocuments({{"b", "", R"({"type": "UpgradeData", "Price": {"currentValue": 3}})"}}),
                 engine::ContentError);
}

}  // namespace
}  // namespace game
