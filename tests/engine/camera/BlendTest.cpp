// Blends between virtual cameras: the curves at chosen times, cuts, interrupted blends and the rules that
// pick a blend for a particular change.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

#include "CameraFixture.h"

namespace engine::camera::testing {
namespace {

// "From" at x = 0 is shown first; "To" at x = 10 (and a wider field of view) then takes over.
class Blending : public CameraFixture {
protected:
    // Needs From to be the live camera and To to rank below it. The first step shows From, then
    // priority 20 beats its 10. On return a timed blend has begun but not advanced, so the view is
    // still at x = 0, while a cut is already complete.
    void Switch(CameraBlend blend) {
        Brain.DefaultBlend = blend;
        From.FieldOfView = 40.0f;
        To.FieldOfView = 80.0f;
        Step();
        To.Priority = 20;
        Step();  // the change is seen here; the blend starts from the old view
    }

    // The base fixture is constructed before these members, so AddCamera can be called in their
    // initialisers.
    VirtualCamera& From = AddCamera("From", 10, {0, 0, 0});
    VirtualCamera& To = AddCamera("To", 5, {10, 0, 0});
};

struct CurveCase {
    const char* Name;
    BlendStyle Style;
    float At;        // seconds into a 1 s blend
    float Expected;  // x of the view, 0..10
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CurveCase; without it a failing case would be printed as raw bytes.
void PrintTo(const CurveCase& c, std::ostream* os) {
    *os << c.Name;
}

class BlendCurve : public Blending, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(BlendCurve, ViewIsWhereTheCurveSays) {
    const CurveCase& c = GetParam();
    Switch({c.Style, 1.0f});
    ExpectNear(Brain.OutputPosition(), {0, 0, 0}, 1e-6f, "start");
    // Rounded rather than truncated, since a float quotient such as 0.25 / 0.05 may land just
    // below 5 and lose a step.
    Step(0.05f, static_cast<int>(std::lround(c.At / 0.05f)));
    EXPECT_TRUE(Brain.IsBlending());
    // Progress is the linear share of time, not the curved weight: EaseInOut at 0.25 s reports
    // 0.25 while x is only about 1.46.
    EXPECT_NEAR(Brain.BlendProgress(), c.At, 1e-4f);
    EXPECT_NEAR(Brain.OutputPosition().x, c.Expected, 1e-3f);
    // The field of view uses the same weight as the position: 40 to 80 degrees over x from 0 to 10
    // is 4 degrees per unit, so x = 2.5 gives 50.
    EXPECT_NEAR(Brain.OutputFieldOfView(), 40.0f + 4.0f * c.Expected, 1e-2f);
    EXPECT_EQ(Brain.ActiveCamera(), &To);
}

// About 0.7071. The sine and cosine of a quarter of pi are equal, so this one value serves the
// curves built on either: EaseIn at half time is 10 * (1 - 0.7071) = 2.93 and EaseOut is 7.07.
const float kSinQuarter = static_cast<float>(std::sin(std::numbers::pi / 4));

// The last argument turns each case's Name into part of the test name, so names must be unique and
// contain only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlendCurve,
    ::testing::Values(
        CurveCase{"LinearQuarter", BlendStyle::Linear, 0.25f, 2.5f},
        CurveCase{"LinearHalf", BlendStyle::Linear, 0.5f, 5.0f},
        CurveCase{"LinearThreeQuarters", BlendStyle::Linear, 0.75f, 7.5f},
        CurveCase{"EaseInOutQuarter", BlendStyle::EaseInOut, 0.25f, 5.0f * (1.0f - kSinQuarter)},
        CurveCase{"EaseInOutHalf", BlendStyle::EaseInOut, 0.5f, 5.0f},
        CurveCase{"EaseInOutThreeQuarters", BlendStyle::EaseInOut, 0.75f, 5.0f * (1.0f + kSinQuarter)},
        CurveCase{"EaseInHalf", BlendStyle::EaseIn, 0.5f, 10.0f * (1.0f - kSinQuarter)},
        CurveCase{"EaseOutHalf", BlendStyle::EaseOut, 0.5f, 10.0f * kSinQuarter}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Blending, EndsExactlyOnTheNewCamera) {
    Switch({BlendStyle::EaseInOut, 0.5f});
    Step(0.05f, 10);
    // Ten steps should add up to 0.5 s, but float rounding may leave the sum slightly short; one
    // more step makes sure the blend is over. The position is then compared with no tolerance.
    Step(0.05f);
    EXPECT_FALSE(Brain.IsBlending());
    EXPECT_FLOAT_EQ(Brain.BlendProgress(), 1.0f);
    ExpectNear(Brain.OutputPosition(), {10, 0, 0}, 0.0f);
    EXPECT_FLOAT_EQ(Brain.OutputFieldOfView(), 80.0f);
}

TEST_F(Blending, CutsJumpAtOnce) {
    // Two ways to ask for a cut: the Cut style, whose 2 s must be ignored, and another style with
    // zero time.
    for (CameraBlend cut : {CameraBlend{BlendStyle::Cut, 2.0f}, CameraBlend{BlendStyle::Linear, 0.0f}}) {
        // Puts From back in charge for the second round. The default blend is still the cut from
        // the round before, so the return is immediate as well.
        To.Priority = 5;
        Step();
        Switch(cut);
        EXPECT_FALSE(Brain.IsBlending()) << BlendStyleName(cut.Style);
        ExpectNear(Brain.OutputPosition(), {10, 0, 0}, 0.0f, BlendStyleName(cut.Style));
    }
}

TEST_F(Blending, TheFirstCameraShownIsACut) {
    Scene world;
    auto& brain = world.CreateObject("Main Camera").AddComponent<CameraBrain>();
    // A full second, so that a blend started by mistake would show; with no earlier view there is
    // nothing to blend from.
    brain.DefaultBlend = {BlendStyle::Linear, 1.0f};
    world.CreateObject("Far").GetTransform().SetPosition({0, 0, 50});
    world.Find("Far")->AddComponent<VirtualCamera>();
    AdvanceCameras(world, kFrame, kFrame);
    EXPECT_FALSE(brain.IsBlending());
    ExpectNear(brain.OutputPosition(), {0, 0, 50}, 0.0f);
}

TEST_F(Blending, TheOldCameraKeepsMovingWhileItIsLive) {
    Switch({BlendStyle::Linear, 1.0f});
    From.GetTransform().SetPosition({0, 4, 0});
    Step(0.5f);
    // Halfway between the moved start (0, 4, 0) and (10, 0, 0). A start frozen at the switch would
    // give y = 0.
    ExpectNear(Brain.OutputPosition(), {5, 2, 0}, 1e-4f);
}

TEST_F(Blending, AnInterruptedBlendCarriesOnFromTheCurrentView) {
    Switch({BlendStyle::Linear, 1.0f});
    Step(0.5f);
    ASSERT_NEAR(Brain.OutputPosition().x, 5.0f, 1e-4f);
    VirtualCamera& third = AddCamera("Third", 30, {5, 10, 0});
    // Lets the brain notice the new camera without any time passing, so the view must stay exactly
    // where the first blend had brought it.
    Step(0.0f);
    EXPECT_EQ(Brain.ActiveCamera(), &third);
    // The blend now starts from a stored view instead of a camera, so there is no source to name.
    EXPECT_EQ(Brain.BlendSource(), nullptr);
    ExpectNear(Brain.OutputPosition(), {5, 0, 0}, 1e-4f);
    // The frozen start does not follow the cameras of the old blend.
    To.GetTransform().SetPosition({100, 0, 0});
    Step(0.5f);
    // Half of the way from the stored (5, 0, 0) to the third camera at (5, 10, 0). If To still had
    // a part in it, its jump to x = 100 would pull x away from 5.
    ExpectNear(Brain.OutputPosition(), {5, 5, 0}, 1e-4f);
}

TEST_F(Blending, BlendsFollowTheRotationTheShortWay) {
    From.GetTransform().SetEulerAngles({0, 350, 0});
    To.GetTransform().SetEulerAngles({0, 10, 0});
    Switch({BlendStyle::Linear, 1.0f});
    Step(0.5f);
    // From 350 to 10 degrees the short way passes 0, so the middle looks along +z. Averaging the
    // angles would give 180 and look backwards.
    ExpectNear(Brain.OutputRotation() * glm::vec3(0, 0, 1), {0, 0, 1}, 1e-5f);
}

struct RuleCase {
    const char* From;  // nullptr: the previous camera is gone
    const char* To;
    BlendStyle Style;
    float Time;
};

TEST(CameraBlendRules, TheMostSpecificRuleWins) {
    Scene world;
    auto& brain = world.CreateObject("Main Camera").AddComponent<CameraBrain>();
    brain.DefaultBlend = {BlendStyle::EaseInOut, 2.0f};
    SceneObject& rig = world.CreateObject("Cameras");
    for (const char* name : {"A", "B", "C", "D"}) {
        world.CreateObject(name, &rig).AddComponent<VirtualCamera>();
    }
    // The cameras are children of the rig, so they are looked up by path. A null name gives a null
    // camera, which is allowed only for the outgoing side because the incoming one is
    // dereferenced.
    auto camera = [&](const char* name) {
        return name ? world.Find(std::string("Cameras/") + name)->GetComponent<VirtualCamera>() : nullptr;
    };
    // The catch-all comes first, so taking the first match would answer Linear, 3 s for every
    // case. A to B matches four of these rules and must get the one naming both. The last rule
    // names its camera by path instead of by plain name.
    brain.CustomBlends = {{"*", "*", {BlendStyle::Linear, 3.0f}},
                          {"A", "*", {BlendStyle::EaseIn, 4.0f}},
                          {"*", "B", {BlendStyle::EaseOut, 5.0f}},
                          {"A", "B", {BlendStyle::Cut, 0.0f}},
                          {"Cameras/D", "C", {BlendStyle::Linear, 6.0f}}};
    for (const RuleCase& c :
         {RuleCase{"A", "B", BlendStyle::Cut, 0.0f}, RuleCase{"A", "C", BlendStyle::EaseIn, 4.0f},
          RuleCase{"C", "B", BlendStyle::EaseOut, 5.0f}, RuleCase{"C", "D", BlendStyle::Linear, 3.0f},
          RuleCase{nullptr, "B", BlendStyle::EaseOut, 5.0f}, RuleCase{"D", "C", BlendStyle::Linear, 6.0f}}) {
        CameraBlend blend = brain.ResolveBlend(camera(c.From), *camera(c.To));
        std::string what = std::string(c.From ? c.From : "(gone)") + " to " + c.To;
        EXPECT_EQ(blend.Style, c.Style) << what;
        EXPECT_FLOAT_EQ(blend.Time, c.Time) << what;
    }
    // The catch-all matches any change, so the default blend can be reached only once the rules
    // are gone.
    brain.CustomBlends.clear();
    EXPECT_EQ(brain.ResolveBlend(camera("A"), *camera("B")).Style, BlendStyle::EaseInOut);
}

TEST_F(Blending, ACustomRuleTimesTheChange) {
    Brain.CustomBlends = {{"From", "To", {BlendStyle::Linear, 4.0f}}};
    Switch({BlendStyle::Linear, 1.0f});
    Step(1.0f);
    EXPECT_TRUE(Brain.IsBlending());
    // A quarter of the rule's 4 s gives x = 2.5; under the 1 s default the view would already have
    // arrived at 10.
    EXPECT_NEAR(Brain.OutputPosition().x, 2.5f, 1e-4f);
}

}  // namespace
}  // namespace engine::camera::testing
