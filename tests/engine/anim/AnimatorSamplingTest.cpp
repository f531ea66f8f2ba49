// Curves sampled onto their targets: interpolation and eases, child paths, active flags, colours, and the
// blend of two states during a transition.

#include <gtest/gtest.h>

#include "AnimatorFixture.h"
#include "engine/anim/CurveEase.h"

namespace engine::anim::testing {
namespace {

// One sample of an ease: the input U as a fraction of the segment, and the eased fraction expected
// for it.
struct EaseCase {
    CurveEase Ease;
    float U;
    float Expected;
};

class CurveEaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(CurveEaseValues, MatchTheFormulas) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(ApplyCurveEase(c.Ease, c.U), c.Expected, 1e-4f);
}

// InOutQuad is sampled on both sides of its middle because each half has its own formula: 2 *
// 0.25² = 0.125, then 1 - 2 * 0.25² = 0.875. Stepped must still give 0 at 0.99. The Back eases
// leave the range 0 to 1, below it for InBack and above it for OutBack, so clamping the result
// would break them.
INSTANTIATE_TEST_SUITE_P(Midpoints, CurveEaseValues,
                         ::testing::Values(EaseCase{CurveEase::Linear, 0.3f, 0.3f},
                                           EaseCase{CurveEase::Stepped, 0.99f, 0.0f},
                                           EaseCase{CurveEase::InQuad, 0.5f, 0.25f},
                                           EaseCase{CurveEase::OutQuad, 0.5f, 0.75f},
                                           EaseCase{CurveEase::InOutQuad, 0.25f, 0.125f},
                                           EaseCase{CurveEase::InOutQuad, 0.75f, 0.875f},
                                           EaseCase{CurveEase::OutCubic, 0.5f, 0.875f},
                                           EaseCase{CurveEase::InBack, 0.5f, -0.0876975f},
                                           EaseCase{CurveEase::OutBack, 0.5f, 1.0876975f}));

// The exact ends matter because neighbouring segments meet at a key: an ease that missed 0 or 1
// would make the value jump there. Stepped is held to the same rule, so it has to switch to 1 at
// an input of exactly 1.
TEST(CurveEaseEnds, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (std::string_view name :
         {"Linear", "Stepped", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic", "InOutCubic",
          "InSine", "OutSine", "InOutSine", "InBack", "OutBack", "InOutBack"}) {
        auto ease = CurveEaseFromName(name);
        // Stops the test here on an unknown name, since the next lines dereference the result.
        ASSERT_TRUE(ease) << name;
        EXPECT_NEAR(ApplyCurveEase(*ease, 0), 0.0f, 1e-6f) << name;
        EXPECT_NEAR(ApplyCurveEase(*ease, 1), 1.0f, 1e-6f) << name;
    }
    // A name that is not known gives an empty result and no fallback ease.
    EXPECT_FALSE(CurveEaseFromName("OutBounce"));
}

// One clip of two seconds: Root moves linearly, scales with an eased segment, "Arm" turns in steps,
// "Arm/Hand" moves through three keys and "Lamp" switches on halfway.
const std::string kPoseController = Controller("",
                                               R"("Pose": {"length": 2, "curves": [
        {"property": "localPosition", "keys": [[0, [0, 0, 0]], [2, [8, 0, -4]]]},
        {"property": "localScale", "keys": [{"time": 0, "value": 1, "ease": "InQuad"}, [2, 3]]},
        {"path": "Arm", "property": "localRotation", "interpolation": "Stepped",
         "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]], [2, [0, 180, 0]]]},
        {"path": "Arm/Hand", "property": "localPosition",
         "keys": [[0, [0, 0, 0]], {"time": 1, "value": [0, 2, 0], "ease": "OutQuad"}, [2, [0, 4, 0]]]},
        {"path": "Lamp", "property": "active", "keys": [[0, false], [1, true]]}]})",
                                               R"({"name": "Pose", "clip": "Pose"})", "");

// The pose expected after playing kPoseController for Time seconds. Scale stands for a uniform
// scale, ArmYaw is in degrees and HandY is local to the arm.
struct PoseCase {
    float Time;
    glm::vec3 Root;
    float Scale;
    float ArmYaw;
    float HandY;
    bool LampOn;
};

class AnimatorPose : public AnimatorFixture, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(AnimatorPose, SampledValuesAtChosenTimes) {
    const PoseCase& c = GetParam();
    // The children are created before the animator is attached, so the clip's paths find them
    // whenever the binding happens. Hand hangs under Arm to match the nested path "Arm/Hand".
    SceneObject& arm = Child("Arm");
    SceneObject& hand = Child("Hand", &arm);
    SceneObject& lamp = Child("Lamp");
    Animator& a = Make(kPoseController);
    // One step goes straight to the sampled time, so the result can't depend on having visited the
    // keys in between.
    a.Update(c.Time);
    EXPECT_NEAR(glm::distance(Position(*Root), c.Root), 0.0f, 1e-4f);
    // The scale keys hold single numbers; checking two axes shows that the number is spread over
    // the vector.
    EXPECT_NEAR(Scale(*Root).x, c.Scale, 1e-4f);
    EXPECT_NEAR(Scale(*Root).z, c.Scale, 1e-4f);
    EXPECT_NEAR(Yaw(arm), c.ArmYaw, 1e-3f);
    EXPECT_NEAR(Position(hand).y, c.HandY, 1e-4f);
    EXPECT_EQ(lamp.ActiveSelf(), c.LampOn);
}

// An ease belongs to the key that opens its segment. At 0.5 s the scale is 1 + 2 * 0.25² = 1.125,
// while the hand is still on its linear first segment at 1. At 1.5 s the hand is halfway through
// the OutQuad segment: 2 + 2 * 0.75 = 3.5. The arm holds 90 there because stepped keys wait for
// the next key. At 3 s the clip is past its length and, as it does not loop, keeps its last
// values.
INSTANTIATE_TEST_SUITE_P(Times, AnimatorPose,
                         ::testing::Values(PoseCase{0.0f, {0, 0, 0}, 1.0f, 0, 0, false},
                                           PoseCase{0.5f, {2, 0, -1}, 1.125f, 0, 1.0f, false},
                                           PoseCase{1.0f, {4, 0, -2}, 1.5f, 90, 2.0f, true},
                                           PoseCase{1.5f, {6, 0, -3}, 2.125f, 90, 3.5f, true},
                                           PoseCase{3.0f, {8, 0, -4}, 3.0f, 180, 4.0f, true}));

// The animator sits on Root, so switching the child off does not stop the curve that has to switch
// it on again.
TEST_F(AnimatorFixture, ActiveCurveSwitchesAChildOffAndOnAgain) {
    SceneObject& flash = Child("Flash");
    Animator& a = Make(Controller("", R"("Blink": {"length": 1, "loop": true, "curves": [{"path": "Flash",
        "property": "active", "keys": [[0, true], [0.5, false]]}]})",
                                  R"({"name": "Blink", "clip": "Blink"})", ""));
    a.Update(0.25f);
    EXPECT_TRUE(flash.ActiveSelf());
    // Play time is now 0.75, past the key at 0.5. The next step reaches 1.25, which wraps to 0.25
    // and so falls back under the first key.
    a.Update(0.5f);
    EXPECT_FALSE(flash.ActiveSelf());
    EXPECT_FALSE(flash.ActiveInHierarchy());
    a.Update(0.5f);  // next loop
    EXPECT_TRUE(flash.ActiveInHierarchy());
}

// Builds Root (Panel) > Icon > Hidden (Deep), with one colour target on each level. Hidden is
// inactive, so the tests also cover targets that a search limited to active objects would miss.
class AnimatorColour : public AnimatorFixture {
protected:
    void SetUp() override {
        Panel = &Root->AddComponent<FakeColorTarget>();
        SceneObject& icon = Child("Icon");
        Icon = &icon.AddComponent<FakeColorTarget>();
        Icon->Value = {0.2f, 0.4f, 0.6f, 1.0f};
        SceneObject& hidden = Child("Hidden", &icon);
        hidden.SetActive(false);
        Deep = &hidden.AddComponent<FakeColorTarget>();
    }
    // Borrowed pointers to components on scene objects. The fade test destroys the Icon object, so
    // after that only Panel may be read.
    FakeColorTarget* Panel = nullptr;
    FakeColorTarget* Icon = nullptr;
    FakeColorTarget* Deep = nullptr;
};

TEST_F(AnimatorColour, ColourGoesToTheObjectsOwnTargetsOnly) {
    Animator& a = Make(Controller("", R"("Tint": {"length": 1, "curves": [{"property": "color",
        "keys": [[0, [1, 0, 0, 1]], [1, "#0000FF80"]]}]})",
                                  R"({"name": "Tint", "clip": "Tint"})", ""));
    a.Update(0.5f);
    EXPECT_NEAR(Panel->Value.r, 0.5f, 1e-4f);
    EXPECT_NEAR(Panel->Value.b, 0.5f, 1e-4f);
    // The hex key carries its alpha in the last two digits: 0x80 is 128 / 255, about 0.502, so
    // halfway from 1 the alpha is about 0.751.
    EXPECT_NEAR(Panel->Value.a, (1.0f + 128 / 255.0f) / 2, 1e-4f);
    // Without includeChildren the curve stays on its own object, so the child's colour is compared
    // exactly.
    EXPECT_EQ(Icon->Value, Color(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST_F(AnimatorColour, AlphaWithChildrenFadesTheWholeSubtreeAndKeepsEachColour) {
    Animator& a = Make(Controller("", R"("Fade": {"length": 1, "curves": [{"property": "alpha",
        "includeChildren": true, "keys": [[0, 1], [1, 0]]}]})",
                                  R"({"name": "Fade", "clip": "Fade"})", ""));
    a.Update(0.25f);
    for (FakeColorTarget* t : {Panel, Icon, Deep}) {
        EXPECT_NEAR(t->Value.a, 0.75f, 1e-4f);
    }
    // An alpha curve replaces only the fourth component; writing a whole colour would wipe out the
    // icon's own tint.
    EXPECT_NEAR(Icon->Value.g, 0.4f, 1e-6f);

    // A destroyed target is dropped; the rest go on fading.
    World.Destroy(Icon->GetObject());
    // Destruction is deferred until this call, so it has to come before the update that checks
    // that the animator copes with the lost target.
    World.FlushDestroyed();
    a.Update(0.25f);
    EXPECT_NEAR(Panel->Value.a, 0.5f, 1e-4f);
    // Targets added later are found when the animator is enabled again.
    auto& late = Child("Late").AddComponent<FakeColorTarget>();
    a.SetEnabled(false);
    a.SetEnabled(true);
    // Enabling finds the new target without rewinding the clip: play time goes from 0.5 to 0.75,
    // which leaves an alpha of 0.25.
    a.Update(0.25f);
    EXPECT_NEAR(late.Value.a, 0.25f, 1e-4f);
}

TEST_F(AnimatorFixture, MissingPathIsWarnedOnceAndTheRestStillPlays) {
    // The capture starts before the animator exists, so it catches the warning whether it comes
    // while attaching or on the first update.
    LogCapture log;
    Animator& a = Make(Controller("", R"("Move": {"length": 1, "curves": [
        {"path": "Ghost", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [1, 1, 1]]]},
        {"property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [2, 0, 0]]]}]})",
                                  R"({"name": "Move", "clip": "Move"})", ""));
    a.Update(0.5f);
    // Rebinding resolves the paths again, which must not repeat the warning. It also rewinds: the
    // next half second gives x = 1, where continued play would have reached 2.
    a.Rebind();
    a.Update(0.5f);
    EXPECT_NEAR(Position(*Root).x, 1.0f, 1e-4f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Ghost'"), 1);
}

TEST_F(AnimatorFixture, TransitionBlendsBothStatesByItsWeight) {
    SceneObject& light = Child("Light");
    // The light starts switched off, so finding it on in mid-transition can only come from the
    // Lift clip.
    light.SetActive(false);
    SceneObject& marker = Child("Marker");
    marker.GetTransform().SetLocalPosition({7, 0, 0});
    Root->GetTransform().SetLocalScale(glm::vec3(1.0f));
    Animator& a = Make(Controller(
        R"({"name": "Go", "type": "Trigger"})",
        R"("Rest": {"length": 1, "curves": [{"property": "localPosition", "keys": [[0, [0, 0, 0]]]},
                                            {"property": "localRotation", "keys": [[0, [0, 0, 0]]]}]},
           "Lift": {"length": 1, "curves": [{"property": "localPosition", "keys": [[0, [10, 2, 0]]]},
                                            {"property": "localRotation", "keys": [[0, [0, 90, 0]]]},
                                            {"property": "localScale", "keys": [[0, 3]]},
                                            {"path": "Light", "property": "active", "keys": [[0, true]]}]})",
        R"({"name": "Rest", "clip": "Rest"}, {"name": "Lift", "clip": "Lift"})",
        R"({"from": "Rest", "to": "Lift", "duration": 1, "conditions": [{"parameter": "Go"}]})"));
    // Lets Rest play on its own first, so the trigger starts a transition out of a state that is
    // already running.
    a.Update(0.1f);
    a.SetTrigger("Go");
    // Half of the one-second transition gives a weight of 0.5. Since the clips hold constant
    // values, each result is a plain midpoint: (0, 0, 0) and (10, 2, 0) give (5, 1, 0), and yaws
    // of 0 and 90 give 45.
    a.Update(0.5f);
    ASSERT_TRUE(a.IsInTransition());
    EXPECT_NEAR(glm::distance(Position(*Root), glm::vec3(5, 1, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(Yaw(*Root), 45.0f, 1e-2f);
    // Only Lift animates the scale: it blends from the value the object had.
    EXPECT_NEAR(Scale(*Root).y, 2.0f, 1e-4f);
    // Switches take the destination's value at once.
    EXPECT_TRUE(light.ActiveSelf());
    // Nothing animates the marker.
    EXPECT_EQ(Position(marker), glm::vec3(7, 0, 0));
    a.Update(0.5f);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_NEAR(Yaw(*Root), 90.0f, 1e-2f);
    EXPECT_NEAR(Scale(*Root).x, 3.0f, 1e-4f);
}

TEST_F(AnimatorFixture, PropertiesTheNewStateDoesNotAnimateKeepTheirValue) {
    Animator& a = Make(
        Controller(R"({"name": "Go", "type": "Trigger"})",
                   R"("Grow": {"length": 1, "curves": [{"property": "localScale", "keys": [[0, 1], [1, 2]]}]},
           "Slide": {"length": 1, "curves": [{"property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}]})",
                   R"({"name": "Grow", "clip": "Grow"}, {"name": "Slide", "clip": "Slide"})",
                   R"({"from": "Grow", "to": "Slide", "conditions": [{"parameter": "Go"}]})"));
    a.Update(0.5f);
    a.SetTrigger("Go");
    // The transition has no duration, so Slide takes over at the start of this step and plays all
    // of it, giving x = 0.5. Grow stops at the same moment, which leaves the scale at the 1.5 it
    // last wrote.
    a.Update(0.5f);
    EXPECT_NEAR(Scale(*Root).x, 1.5f, 1e-4f);
    EXPECT_NEAR(Position(*Root).x, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace engine::anim::testing
