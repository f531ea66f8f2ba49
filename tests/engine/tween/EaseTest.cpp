/*
 * Checks the easing curves from three sides: values inside the range against a table, exact
 * results at and beyond both ends, and the names by which content picks a curve. The tests call
 * Evaluate directly or load a small JSON document through Assets and read the parsed field back.
 * Loading needs the asset type registered first, which the initializer of kRegistered does.
 */
#include <gtest/gtest.h>

#include "engine/scene/Assets.h"
#include "engine/tween/Tween.h"

namespace engine::tween {
namespace {

struct EaseCase {
    Ease Curve;
    float T;
    float Expected;
};

// Hand-computed from the curve formulas (Back overshoot 1.70158, Elastic periods 2pi/3 and 2pi/4.5).
const EaseCase kEaseCases[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InSine, 0.5f, 0.2928932f},
    {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InElastic, 0.9f, -0.25f},
    {Ease::OutElastic, 0.1f, 1.25f},
    {Ease::InOutElastic, 0.25f, 0.0119694f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
};

// The tolerance covers the seven digits to which the longer table values are written. OutBounce at
// 0.2, for example, is 7.5625 * 0.2 * 0.2 = 0.3025.
TEST(Ease, EvaluatesHandComputedValues) {
    for (const EaseCase& c : kEaseCases) {
        EXPECT_NEAR(Evaluate(c.Curve, c.T), c.Expected, 2e-6f) << EaseName(c.Curve) << " at " << c.T;
    }
}

TEST(Ease, EveryCurveStartsAndEndsExactlyAndClampsOutside) {
    // The cast takes the enum values to run from 0 without gaps, with InOutBounce last; a curve
    // added behind it is not reached by this loop.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(ease, 0), 0.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 1), 1.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << EaseName(ease);
    }
}

class EaseSettings : public Asset {
public:
    Ease Pop = Ease::Linear;
};

// Runs during static initialization, so the type is known before a test body loads a document of
// it.
const bool kRegistered = [] {
    RegisterAsset<EaseSettings>("TweenEaseSettings").Field("Pop", &EaseSettings::Pop);
    return true;
}();

TEST(Ease, ContentNamesEveryCurveByItsEnumName) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        // A fresh Assets for each curve, because the documents all use the id ui/pop.
        Assets assets;
        const std::string text =
            std::string(R"({"type": "TweenEaseSettings", "Pop": ")") + EaseName(ease) + "\"}";
        assets.LoadDocuments({{"ui/pop", "ui/pop.json", text}});
        EXPECT_EQ(assets.Get<EaseSettings>("ui/pop").Pop, ease) << EaseName(ease);
    }
}

// OutWobble matches no curve, and the load has to throw instead of quietly keeping the Linear
// default.
TEST(Ease, UnknownNameInContentIsAContentError) {
    Assets assets;
    EXPECT_THROW(assets.LoadDocuments(
                     {{"ui/pop", "ui/pop.json", R"({"type": "TweenEaseSettings", "Pop": "OutWobble"})"}}),
                 ContentError);
}

}  // namespace
}  // namespace engine::tween
