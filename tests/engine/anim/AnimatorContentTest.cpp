// The shipped UI controllers driven the way screens and buttons drive them, content errors, and the
// Animator as an authored component.

#include <gtest/gtest.h>

#include "AnimatorFixture.h"

namespace engine::anim::testing {
namespace {

// One frame at 60 frames per second.
constexpr float kFrame = 1.0f / 60.0f;

// Drives the shipped ui_element controller on a root that has a colour of its own and a child with
// another, so the tests can tell what the animation touches and what it leaves alone.
class ShippedUiElement : public AnimatorFixture {
protected:
    void SetUp() override {
        // The controller has to be loaded before Attach can refer to it by its id.
        LoadShipped("anim/ui_element");
        Panel = &Root->AddComponent<FakeColorTarget>();
        Label = &Child("Label").AddComponent<FakeColorTarget>();
        Label->Value.a = 0.5f;  // an authored translucent colour below the faded root
        A = &Attach(*Root, "anim/ui_element");
        // The frames below pass a scaled time of 0, so only an animator on unscaled time moves at
        // all.
        A->UpdateMode = AnimatorUpdateMode::UnscaledTime;
    }
    // Runs paused-game frames (scaled time 0) until `done`, at most two seconds' worth.
    template <class Fn>
    bool FramesUntil(Fn&& done) {
        // 120 frames of 1/60 second make the two seconds. The condition is tested before each
        // frame, so one that already holds uses no frame.
        for (int i = 0; i < 120 && !done(); ++i) {
            AdvanceAnimators(World, 0.0f, kFrame);
            // Collected over all frames, because a short transition may be over again by the time
            // the condition holds.
            SawTransition = SawTransition || A->IsInTransition();
        }
        // Asked once more so that a condition met by the very last frame still counts.
        return done();
    }
    // Settled means more than having entered the state: the transition is over and the clip has
    // played to its end, where NormalizedTime is 1.
    bool Settled(const char* state) {
        return A->CurrentStateName() == state && !A->IsInTransition() &&
               A->GetCurrentStateInfo().NormalizedTime >= 1;
    }
    void ExpectLook(float scale, float alpha) {
        EXPECT_NEAR(Scale(*Root).x, scale, 1e-4f);
        EXPECT_NEAR(Panel->Value.a, alpha, 1e-4f);
        // The label must keep its authored 0.5 in every look, which shows that the root's fade
        // does not write to its children.
        EXPECT_FLOAT_EQ(Label->Value.a, 0.5f);
    }

    // These pointers own nothing; SetUp fills them with components of the fixture's objects.
    FakeColorTarget* Panel = nullptr;
    FakeColorTarget* Label = nullptr;
    Animator* A = nullptr;
    // Stays true once set, so a test clears it before the part it wants to watch.
    bool SawTransition = false;
};

TEST_F(ShippedUiElement, ShowHideCycleAsAScreenDrivesIt) {
    EXPECT_EQ(A->CurrentStateName(), "Hide");
    EXPECT_FALSE(A->GetBool("IsShow"));
    A->SetBool("IsShow", true);
    ASSERT_TRUE(FramesUntil([&] { return Settled("Show"); }));
    ExpectLook(1.0f, 1.0f);

    A->SetBool("IsShow", false);
    SawTransition = false;
    // Waits first for the change of state and then, below, for the end of the clip, so the
    // transition is checked apart from the final look.
    ASSERT_TRUE(FramesUntil([&] { return A->CurrentStateName() == "Hide" && !A->IsInTransition(); }));
    EXPECT_TRUE(SawTransition);
    ASSERT_TRUE(FramesUntil([&] { return Settled("Hide"); }));
    ExpectLook(0.9f, 0.0f);

    // The screen switches the finished element off; shown again later it is still in Hide and shows.
    Root->SetActive(false);
    // A frame goes by while the object is off. The checks after it show that neither this frame
    // nor the switching makes the animator lose its state.
    AdvanceAnimators(World, kFrame, kFrame);
    Root->SetActive(true);
    EXPECT_EQ(A->CurrentStateName(), "Hide");
    A->SetBool("IsShow", true);
    ASSERT_TRUE(FramesUntil([&] { return Settled("Show"); }));
    ExpectLook(1.0f, 1.0f);
}

TEST_F(ShippedUiElement, ShowMidHideGoesBackToShow) {
    A->SetBool("IsShow", true);
    ASSERT_TRUE(FramesUntil([&] { return Settled("Show"); }));
    A->SetBool("IsShow", false);
    // Stops once at least half of the Hide clip has played and the transition into it is over, so
    // the way back starts from a half-faded element. The two alpha checks confirm that it is
    // neither fully visible nor gone.
    ASSERT_TRUE(FramesUntil([&] {
        return A->CurrentStateName() == "Hide" && !A->IsInTransition() &&
               A->GetCurrentStateInfo().NormalizedTime >= 0.5f;
    }));
    EXPECT_GT(Panel->Value.a, 0.0f);
    EXPECT_LT(Panel->Value.a, 1.0f);

    A->SetBool("IsShow", true);
    ASSERT_TRUE(FramesUntil([&] { return A->CurrentStateName() == "Show" && !A->IsInTransition(); }));
    ASSERT_TRUE(FramesUntil([&] { return Settled("Show"); }));
    ExpectLook(1.0f, 1.0f);
}

TEST_F(AnimatorFixture, ShippedButtonPunchesAndRestartsOnAReclick) {
    LoadShipped("anim/ui_button");
    Animator& a = Attach(*Root, "anim/ui_button");
    a.Update(kFrame);
    EXPECT_EQ(a.CurrentStateName(), "Idle");

    a.SetTrigger("OnClick");
    // Both start at the resting scale of 1, so they move only if the animation goes below or above
    // it.
    float smallest = 1, largest = 1;
    ASSERT_TRUE(StepUntil(a, kFrame, [&] {
        smallest = std::min(smallest, Scale(*Root).x);
        largest = std::max(largest, Scale(*Root).x);
        // The button is in Idle before the click is taken up as well as after it, so the wait also
        // asks for a scale that has dipped below 1. Without that it could end before the punch
        // began.
        return a.CurrentStateName() == "Idle" && smallest < 1;
    }));
    // The button shrinks to 0.9 and overshoots to 1.05. The tolerance is wide because the scale is
    // sampled once per frame and may miss the exact peak.
    EXPECT_NEAR(smallest, 0.9f, 0.01f);
    EXPECT_NEAR(largest, 1.05f, 0.01f);
    EXPECT_NEAR(Scale(*Root).x, 1.0f, 1e-4f);
    // The transition uses the trigger up, so one click gives one punch.
    EXPECT_FALSE(a.GetBool("OnClick"));

    a.SetTrigger("OnClick");
    a.Update(0.1f);
    ASSERT_EQ(a.CurrentStateName(), "Click");
    a.SetTrigger("OnClick");
    a.Update(0.01f);
    EXPECT_EQ(a.CurrentStateName(), "Click");
    // 0.01 seconds after the second click the state stands at 0.05, which fits a clip of 0.2
    // seconds started anew. Had the first punch simply gone on, the value would be around 0.55.
    EXPECT_NEAR(a.GetCurrentStateInfo().NormalizedTime, 0.05f, 1e-4f);
    EXPECT_FALSE(a.GetBool("OnClick"));
}

// One broken controller and the error it must give. A case writes out just the parts it changes
// and leaves the others null.
struct ErrorCase {
    const char* Name;
    const char* Parameters;  // null: the valid base part
    const char* Clips;
    const char* States;
    const char* Transitions;
    // The path of the faulty member inside the document, with indexes from zero.
    const char* Field;
    // A piece of the expected message, not the whole of it.
    const char* Message;
};

class AnimatorContentError : public AnimatorFixture, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(AnimatorContentError, NamesFileAndField) {
    const ErrorCase& c = GetParam();
    // Chooses between the case's own part and the base part. The base parts together form a valid
    // controller, so the error comes from what the case changed.
    auto part = [](const char* given, const char* base) { return std::string(given ? given : base); };
    std::string json = Controller(
        part(
            c.Parameters,
            R"({"name": "Open", "type": "Bool"}, {"name": "Hit", "type": "Trigger"}, {"name": "Level", "type": "Int"})"),
        part(
            c.Clips,
            R"("Move": {"length": 1, "curves": [{"property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}]})"),
        part(c.States, R"({"name": "A", "clip": "Move"}, {"name": "B"})"),
        part(c.Transitions, R"({"from": "A", "to": "B", "conditions": [{"parameter": "Open"}]})"));
    // The exception is caught by hand because its text is examined, which a plain check for a
    // throw would not allow.
    try {
        _assets.LoadDocuments({{"anim/bad", "content/anim/bad.json", json}});
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("content/anim/bad.json"), std::string::npos) << what;
        // The quotes make the match exact: an error at 'transitions[0]' does not pass for one at
        // 'transitions[0].to'.
        EXPECT_NE(what.find("field '" + std::string(c.Field) + "'"), std::string::npos) << what;
        EXPECT_NE(what.find(c.Message), std::string::npos) << what;
    }
}

// The paths show which of two conflicting entries gets the blame. Keys at 0.5 and then 0.2 are
// reported at keys[1], the one that breaks the order, and a repeated state A at states[2], the
// repeat and not the first. A key at time 2 in a clip of length 1 is reported at the clip's
// length, not at the key. UnknownParameterType brings its own transition with an exit time, so
// nothing in it depends on the parameter that is being rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorContentError,
    ::testing::Values(
        ErrorCase{"UnknownTargetState", nullptr, nullptr, nullptr,
                  R"({"from": "A", "to": "Nope", "conditions": [{"parameter": "Open"}]})",
                  "transitions[0].to", "unknown state 'Nope'"},
        ErrorCase{"UnknownSourceState", nullptr, nullptr, nullptr,
                  R"({"from": "Nowhere", "to": "B", "conditions": [{"parameter": "Open"}]})",
                  "transitions[0].from", "unknown state 'Nowhere'"},
        ErrorCase{"UnknownConditionParameter", nullptr, nullptr, nullptr,
                  R"({"from": "A", "to": "B", "conditions": [{"parameter": "Missing"}]})",
                  "transitions[0].conditions[0].parameter", "unknown parameter 'Missing'"},
        ErrorCase{"BadPropertyName", nullptr,
                  R"("Move": {"length": 1, "curves": [{"property": "position", "keys": [[0, [0, 0, 0]]]}]})",
                  nullptr, nullptr, "clips.Move.curves[0].property", "unknown property 'position'"},
        ErrorCase{"ModeThatDoesNotFitTheType", nullptr, nullptr, nullptr,
                  R"({"from": "A", "to": "B", "conditions": [{"parameter": "Hit", "mode": "IfNot"}]})",
                  "transitions[0].conditions[0].mode", "'IfNot' does not fit the Trigger parameter 'Hit'"},
        ErrorCase{"MissingThreshold", nullptr, nullptr, nullptr,
                  R"({"from": "A", "to": "B", "conditions": [{"parameter": "Level", "mode": "Greater"}]})",
                  "transitions[0].conditions[0].threshold", "missing"},
        ErrorCase{"NeitherConditionNorExitTime", nullptr, nullptr, nullptr, R"({"from": "A", "to": "B"})",
                  "transitions[0]", "needs a condition or an exit time"},
        ErrorCase{"KeysOutOfOrder", nullptr,
                  R"("Move": {"length": 1, "curves": [{"property": "alpha", "keys": [[0.5, 1], [0.2, 0]]}]})",
                  nullptr, nullptr, "clips.Move.curves[0].keys[1]", "time order"},
        ErrorCase{
            "UnknownEase", nullptr,
            R"("Move": {"curves": [{"property": "alpha", "keys": [{"time": 0, "value": 1, "ease": "Wobble"}, [1, 0]]}]})",
            nullptr, nullptr, "clips.Move.curves[0].keys[0].ease", "unknown ease 'Wobble'"},
        ErrorCase{"KeyValueOfTheWrongKind", nullptr,
                  R"("Move": {"length": 1, "curves": [{"property": "localPosition", "keys": [[0, "up"]]}]})",
                  nullptr, nullptr, "clips.Move.curves[0].keys[0]", "expected an array of 3 numbers"},
        ErrorCase{"KeyBeyondTheLength", nullptr,
                  R"("Move": {"length": 1, "curves": [{"property": "alpha", "keys": [[0, 1], [2, 0]]}]})",
                  nullptr, nullptr, "clips.Move.length", "beyond"},
        ErrorCase{
            "ChildrenOnATransformCurve", nullptr,
            R"("Move": {"length": 1, "curves": [{"property": "localScale", "includeChildren": true, "keys": [[0, 1]]}]})",
            nullptr, nullptr, "clips.Move.curves[0].includeChildren", "only color and alpha"},
        ErrorCase{"UnknownClip", nullptr, nullptr, R"({"name": "A", "clip": "Jump"}, {"name": "B"})", nullptr,
                  "states[0].clip", "unknown clip 'Jump'"},
        ErrorCase{"SpeedParameterNotAFloat", nullptr, nullptr,
                  R"({"name": "A", "speedParameter": "Open"}, {"name": "B"})", nullptr,
                  "states[0].speedParameter", "not a Float"},
        ErrorCase{"SecondStateOfTheSameName", nullptr, nullptr,
                  R"({"name": "A"}, {"name": "B"}, {"name": "A"})", nullptr, "states[2].name",
                  "a second state 'A'"},
        ErrorCase{"MisspelledMember", nullptr, nullptr, R"({"name": "A", "sped": 2}, {"name": "B"})", nullptr,
                  "states[0].sped", "unknown member"},
        ErrorCase{"UnknownParameterType", R"({"name": "Open", "type": "String"})", nullptr, nullptr,
                  R"({"from": "A", "to": "B", "hasExitTime": true})", "parameters[0].type",
                  "unknown parameter type 'String'"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AnimatorFixture, AnimatorIsAnAuthoredComponentAndCopiesStartFresh) {
    // Both documents are loaded in one call, and the panel refers to the controller by its id,
    // "anim/test".
    _assets.LoadDocuments(
        {{"anim/test", "content/anim/test.json",
          Controller(R"({"name": "Open", "type": "Bool"})", "", R"({"name": "A"}, {"name": "B"})",
                     R"({"from": "A", "to": "B", "conditions": [{"parameter": "Open"}]})")},
         {"ui/panel", "content/ui/panel.json",
          R"({"type": "Template", "root": {"name": "Panel", "components": [
             {"type": "Animator", "Controller": "anim/test", "UpdateMode": "UnscaledTime", "Speed": 2}]}})"}});
    SceneObject& panel = _assets.Get<Template>("ui/panel").Instantiate(World);
    Animator* a = panel.GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Controller.Id(), "anim/test");
    EXPECT_EQ(a->UpdateMode, AnimatorUpdateMode::UnscaledTime);
    EXPECT_FLOAT_EQ(a->Speed, 2.0f);
    a->SetBool("Open", true);
    // Scaled time stands still, so the change to B shows that the authored UnscaledTime is in
    // effect. The transition has no duration, and one update completes it.
    AdvanceAnimators(World, 0.0f, 0.1f);
    EXPECT_EQ(a->CurrentStateName(), "B");

    // The copy is made while the original is in B with Open set. Finding A and false in the copy
    // shows that the authored setup is copied but the running state is not.
    SceneObject& copy = World.Instantiate(panel);
    Animator* b = copy.GetComponent<Animator>();
    EXPECT_EQ(b->CurrentStateName(), "A");
    EXPECT_FALSE(b->GetBool("Open"));
}

}  // namespace
}  // namespace engine::anim::testing
