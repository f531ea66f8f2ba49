// Parameters, transitions, exit times, triggers, the Any state, speed and the frame driver.

#include <gtest/gtest.h>

#include "AnimatorFixture.h"

namespace engine::anim::testing {
namespace {

// Clip "Move": x goes 0 -> 10 over one second, so play time shows in the position.
const std::string kMove =
    R"("Move": {"length": 1, "curves": [{"property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [10, 0, 0]]]}]})";

// Supplies a controller with one parameter of each type. Its only state has no clip and no
// transitions, so nothing but the setters can change a value.
class AnimatorParameters : public AnimatorFixture {
protected:
    Animator& MakeAll() {
        return Make(Controller(R"({"name": "Flag", "type": "Bool", "default": true},
                                  {"name": "Count", "type": "Int", "default": 3},
                                  {"name": "Rate", "type": "Float", "default": 1.5},
                                  {"name": "Go", "type": "Trigger"})",
                               "", R"({"name": "A"})", ""));
    }
};

TEST_F(AnimatorParameters, StartAtTheirDefaultsAndReadBackByNameOrHash) {
    Animator& a = MakeAll();
    EXPECT_TRUE(a.GetBool("Flag"));
    EXPECT_EQ(a.GetInteger("Count"), 3);
    EXPECT_FLOAT_EQ(a.GetFloat("Rate"), 1.5f);
    // Triggers are read through GetBool and start unset.
    EXPECT_FALSE(a.GetBool("Go"));

    a.SetBool("Flag", false);
    // Writes and reads swap between name and hash on purpose, to show that both reach the same
    // parameter.
    a.SetInteger(Animator::StringToHash("Count"), -7);
    a.SetFloat("Rate", 0.25f);
    a.SetTrigger(Animator::StringToHash("Go"));
    EXPECT_FALSE(a.GetBool(Animator::StringToHash("Flag")));
    EXPECT_EQ(a.GetInteger("Count"), -7);
    EXPECT_FLOAT_EQ(a.GetFloat(Animator::StringToHash("Rate")), 0.25f);
    EXPECT_TRUE(a.GetBool("Go"));
    a.ResetTrigger("Go");
    EXPECT_FALSE(a.GetBool("Go"));
    EXPECT_TRUE(a.HasParameter("Rate"));
    // Names are case sensitive.
    EXPECT_FALSE(a.HasParameter("rate"));
}

// Pins the hash to fixed FNV-1a results, because ids may be stored outside the program and have to
// keep their meaning. The 32-bit unsigned hash is kept in an int, so both expected values come out
// negative.
TEST_F(AnimatorParameters, HashIsFnv1aSoIdsStayTheSameAcrossBuilds) {
    EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u));
    EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));
    EXPECT_NE(Animator::StringToHash("IsShow"), Animator::StringToHash("isShow"));
}

TEST_F(AnimatorParameters, UnknownNamesAndWrongTypesAreIgnoredWithOneWarningEach) {
    Animator& a = MakeAll();
    // Warnings are counted per name, not per call: "Nope" is written twice and read once, yet
    // gives a single line.
    LogCapture log;
    a.SetBool("Nope", true);
    a.SetBool("Nope", false);
    EXPECT_EQ(a.GetFloat("Nope"), 0.0f);
    // An unknown hash has no name to print, so the warning shows the number instead.
    a.SetTrigger(12345);
    a.SetTrigger(12345);
    // A setter of the wrong type leaves the parameter alone instead of converting the value.
    a.SetInteger("Flag", 1);
    a.SetInteger("Flag", 2);
    EXPECT_TRUE(a.GetBool("Flag"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Nope'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "#12345"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Flag'"), 1);
}

TEST_F(AnimatorFixture, BoolTransitionReachesTargetAfterItsDuration) {
    Animator& a =
        Make(Controller(R"({"name": "Open", "type": "Bool"})", "", R"({"name": "A"}, {"name": "B"})",
                        R"({"from": "A", "to": "B", "duration": 0.2,
                                      "conditions": [{"parameter": "Open", "mode": "If"}]})"));
    // With the condition unmet, a state may play for its full length without being left.
    a.Update(1.0f);
    EXPECT_EQ(a.CurrentStateName(0), "A");
    EXPECT_FALSE(a.IsInTransition(0));

    a.SetBool("Open", true);
    a.Update(0.15f);
    EXPECT_TRUE(a.IsInTransition(0));
    // While blending, the source is still the current state and the destination is reported as the
    // next one. They change over only when the duration has passed.
    EXPECT_EQ(a.CurrentStateName(0), "A");
    EXPECT_EQ(a.GetNextStateInfo(0).Name, "B");
    // Brings the transition to 0.25 s, past its 0.2 s, so it finishes inside this step.
    a.Update(0.1f);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_EQ(a.CurrentStateName(0), "B");
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("B"));
    // B started with the transition, so it has played all 0.25 s.
    EXPECT_NEAR(a.GetCurrentStateInfo(0).NormalizedTime, 0.25f, 1e-5f);
    // Outside a transition the next state's info is empty, which callers can tell by the name.
    EXPECT_TRUE(a.GetNextStateInfo(0).Name.empty());
}

// One timing case for leaving state A. ExitTime counts plays of the clip, which equal seconds here
// because the clip is one second long. Name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct ExitCase {
    const char* Name;
    float ExitTime;
    bool Loop;
    float GoAt;      // when the condition becomes true
    float ExpectAt;  // when B starts
};

class AnimatorExitTime : public AnimatorFixture, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(AnimatorExitTime, TransitionStartsWhenExitTimeAndConditionsMeet) {
    const ExitCase& c = GetParam();
    std::string clip =
        R"("Clip": {"length": 1, "loop": )" + std::string(c.Loop ? "true" : "false") +
        R"(, "curves": [{"property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}]})";
    Animator& a = Make(Controller(
        R"({"name": "Go", "type": "Bool"})", clip, R"({"name": "A", "clip": "Clip"}, {"name": "B"})",
        R"({"from": "A", "to": "B", "hasExitTime": true, "exitTime": )" + std::to_string(c.ExitTime) + R"(,
                                      "conditions": [{"parameter": "Go", "mode": "If"}]})"));
    double now = 0;
    // The limit of five seconds ends the loop if the transition never happens; the assertion after
    // it then reports the failure.
    while (a.CurrentStateName() == "A" && now < 5) {
        // The small margin keeps rounding in the summed steps from setting the condition a whole
        // frame late.
        if (now >= c.GoAt - 1e-6) {
            a.SetBool("Go", true);
        }
        a.Update(0.1f);
        now += 0.1f;
    }
    ASSERT_EQ(a.CurrentStateName(), "B");
    // B (a one-second state without clip) has played since the transition began.
    double startedAt = now - a.GetCurrentStateInfo().NormalizedTime;
    EXPECT_NEAR(startedAt, c.ExpectAt, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorExitTime,
    ::testing::Values(ExitCase{"MidClipMidFrame", 0.55f, false, 0, 0.55f},
                      ExitCase{"EndOfClipConditionLater", 1.0f, false, 1.3f, 1.3f},
                      ExitCase{"LoopWaitsForNextLoopAfterMissing", 0.5f, true, 0.7f, 1.5f},
                      ExitCase{"SecondLoop", 2.0f, true, 0, 2.0f}, ExitCase{"AtStart", 0.0f, false, 0, 0.0f}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AnimatorFixture, TriggerIsConsumedByTheTransitionThatUsesIt) {
    Animator& a =
        Make(Controller(R"({"name": "Hit", "type": "Trigger"})", "", R"({"name": "A"}, {"name": "B"})",
                        R"({"from": "A", "to": "B", "conditions": [{"parameter": "Hit"}]},
                                     {"from": "B", "to": "A", "hasExitTime": true, "exitTime": 1})"));
    a.SetTrigger("Hit");
    // The unconditional way back from B needs a full play of B, so this step ends in B with 0.1 s
    // played.
    a.Update(0.1f);
    EXPECT_EQ(a.CurrentStateName(), "B");
    EXPECT_FALSE(a.GetBool("Hit"));

    // Set where no transition uses it, it waits.
    a.SetTrigger("Hit");
    // B is now at 0.6, short of its exit time, and its only transition does not use the trigger.
    a.Update(0.5f);
    EXPECT_EQ(a.CurrentStateName(), "B");
    EXPECT_TRUE(a.GetBool("Hit"));
    // One step can take several transitions: B reaches 1.0, A is entered and left again through
    // the trigger, and B ends the step with the remaining 0.05 s.
    a.Update(0.45f);  // B's exit time passes: back in A, where the waiting trigger is used at once
    EXPECT_EQ(a.CurrentStateName(), "B");
    EXPECT_FALSE(a.GetBool("Hit"));

    // A reset trigger does nothing.
    a.Play("A");
    a.SetTrigger("Hit");
    // The reset has to come before the update, since the update is what would use the trigger.
    a.ResetTrigger("Hit");
    a.Update(0.1f);
    EXPECT_EQ(a.CurrentStateName(), "A");
}

TEST_F(AnimatorFixture, AnyStateTransitionLeavesEveryStateButDoesNotRestartItsOwn) {
    Animator& a = Make(Controller(R"({"name": "Mode", "type": "Int"})", "",
                                  R"({"name": "A"}, {"name": "B"}, {"name": "Dead"})",
                                  R"({"from": "Any", "to": "Dead",
                                      "conditions": [{"parameter": "Mode", "mode": "Equals", "threshold": 2}]},
                                     {"from": "A", "to": "B",
                                      "conditions": [{"parameter": "Mode", "mode": "Equals", "threshold": 1}]})"));
    for (const char* from : {"A", "B"}) {
        a.Play(from);
        // Mode is still 2 when the second round begins, so without this the state under test would
        // be left for Dead in the first update.
        a.SetInteger("Mode", 0);
        a.Update(0.1f);
        ASSERT_EQ(a.CurrentStateName(), from);
        a.SetInteger("Mode", 2);
        a.Update(0.1f);
        EXPECT_EQ(a.CurrentStateName(), "Dead") << "from " << from;
    }
    // The condition for Dead still holds during these steps. The play time of 0.1 + 0.3 + 0.3 =
    // 0.7 shows that the state went on; a restart in each update would leave only 0.3.
    a.Update(0.3f);
    a.Update(0.3f);
    EXPECT_EQ(a.CurrentStateName(), "Dead");
    EXPECT_NEAR(a.GetCurrentStateInfo().NormalizedTime, 0.7f, 1e-5f);
}

// One comparison: a parameter of the given type is set to Value and tested against Threshold.
// Value is a float for both types and is cast for Int, so the Int cases use whole numbers.
struct ConditionCase {
    const char* Type;
    const char* Mode;
    float Threshold;
    float Value;
    bool Passes;
};

class AnimatorCondition : public AnimatorFixture, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorCondition, ComparesTheParameterWithTheThreshold) {
    const ConditionCase& c = GetParam();
    // The threshold is written with std::to_string, so an Int parameter is also compared with a
    // number in decimal form, such as 2.000000.
    Animator& a = Make(Controller(
        R"({"name": "P", "type": ")" + std::string(c.Type) + R"("})", "", R"({"name": "A"}, {"name": "B"})",
        R"({"from": "A", "to": "B", "conditions": [{"parameter": "P", "mode": ")" + std::string(c.Mode) +
            R"(", "threshold": )" + std::to_string(c.Threshold) + "}]}"));
    // The setter has to match the declared type, because a mismatched one is ignored and the
    // parameter would stay at its default.
    if (std::string(c.Type) == "Int") {
        a.SetInteger("P", static_cast<int>(c.Value));
    } else {
        a.SetFloat("P", c.Value);
    }
    // The transition has no duration, so a single update is enough to arrive in B if the condition
    // passes.
    a.Update(0.1f);
    EXPECT_EQ(a.CurrentStateName() == "B", c.Passes);
}

// Greater and Less are strict, so each is also tried with equal values. The -2 case shows that the
// sign counts in Equals. The float values are exact in binary, which lets Equals and NotEqual be
// tested without a tolerance.
INSTANTIATE_TEST_SUITE_P(Modes, AnimatorCondition,
                         ::testing::Values(ConditionCase{"Int", "Greater", 2, 3, true},
                                           ConditionCase{"Int", "Greater", 2, 2, false},
                                           ConditionCase{"Int", "Less", 2, 1, true},
                                           ConditionCase{"Int", "Less", 2, 2, false},
                                           ConditionCase{"Int", "Equals", 2, 2, true},
                                           ConditionCase{"Int", "Equals", 2, -2, false},
                                           ConditionCase{"Int", "NotEqual", 2, 3, true},
                                           ConditionCase{"Int", "NotEqual", 2, 2, false},
                                           ConditionCase{"Float", "Greater", 0.5f, 0.75f, true},
                                           ConditionCase{"Float", "Greater", 0.5f, 0.5f, false},
                                           ConditionCase{"Float", "Less", 0.5f, 0.25f, true},
                                           ConditionCase{"Float", "Less", 0.5f, 0.5f, false},
                                           ConditionCase{"Float", "Equals", 0.5f, 0.5f, true},
                                           ConditionCase{"Float", "NotEqual", 0.5f, 0.5f, false}));

TEST_F(AnimatorFixture, SpeedMultiplierParameterScalesPlay) {
    Animator& a =
        Make(Controller(R"({"name": "DigSpeed", "type": "Float", "default": 1})", kMove,
                        R"({"name": "Dig", "clip": "Move", "speed": 2, "speedParameter": "DigSpeed"})", ""));
    a.SetFloat("DigSpeed", 0.25f);
    // The state's speed and the parameter multiply: 2 * 0.25 = 0.5, so 0.4 s of time plays 0.2 of
    // the clip and x reaches 2.
    a.Update(0.4f);
    EXPECT_NEAR(a.GetCurrentStateInfo().NormalizedTime, 0.2f, 1e-5f);
    EXPECT_NEAR(Position(*Root).x, 2.0f, 1e-4f);
    // The reported speed is that product, not the state's own value of 2.
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().Speed, 0.5f);
    a.SetFloat("DigSpeed", 0);
    // A factor of zero freezes the state where it is, however long the step.
    a.Update(1.0f);
    EXPECT_NEAR(a.GetCurrentStateInfo().NormalizedTime, 0.2f, 1e-5f);
    a.Speed = 2;  // the Animator's own speed multiplies as well
    a.SetFloat("DigSpeed", 1);
    // All three factors now give 2 * 1 * 2 = 4, so 0.1 s adds 0.4 to the 0.2 already played.
    a.Update(0.1f);
    EXPECT_NEAR(a.GetCurrentStateInfo().NormalizedTime, 0.6f, 1e-5f);
}

TEST_F(AnimatorFixture, NormalizedDurationAndOffsetFollowTheStates) {
    Animator& a =
        Make(Controller(R"({"name": "Go", "type": "Trigger"})", kMove,
                        R"({"name": "A", "clip": "Move", "speed": 0.5}, {"name": "B", "clip": "Move"})",
                        R"({"from": "A", "to": "B", "duration": 0.25, "normalizedDuration": true,
                                      "offset": 0.5, "conditions": [{"parameter": "Go"}]})"));
    a.SetTrigger("Go");
    a.Update(0.4f);  // a quarter of A at half speed lasts 0.5 s
    EXPECT_TRUE(a.IsInTransition());
    // B starts at its offset of 0.5 and runs at its own full speed during the blend: 0.5 + 0.4 =
    // 0.9.
    EXPECT_NEAR(a.GetNextStateInfo().NormalizedTime, 0.9f, 1e-5f);
    // Reaches the 0.5 s end of the transition exactly. B keeps the time it gathered while
    // blending, so it stands at 1.0.
    a.Update(0.1f);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_NEAR(a.GetCurrentStateInfo().NormalizedTime, 1.0f, 1e-5f);
}

// Whether B->C may cut into a running A->B, and the x position that tells the two outcomes apart.
struct InterruptCase {
    const char* Name;
    bool CanInterrupt;
    float ExpectX;  // a quarter second after B->C was asked for, halfway through A->B
};

class AnimatorInterrupt : public AnimatorFixture, public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(AnimatorInterrupt, InterruptingTransitionBlendsFromThePoseReached) {
    const InterruptCase& c = GetParam();
    // Each clip holds one constant position, so x depends on the blend weights alone and not on
    // play time.
    std::string clips =
        R"("At0": {"length": 1, "curves": [{"property": "localPosition", "keys": [[0, [0, 0, 0]]]}]},
                           "At10": {"length": 1, "curves": [{"property": "localPosition", "keys": [[0, [10, 0, 0]]]}]},
                           "At20": {"length": 1, "curves": [{"property": "localPosition", "keys": [[0, [20, 0, 0]]]}]})";
    Animator& a = Make(Controller(
        R"({"name": "ToB", "type": "Bool"}, {"name": "ToC", "type": "Bool"})", clips,
        R"({"name": "A", "clip": "At0"}, {"name": "B", "clip": "At10"}, {"name": "C", "clip": "At20"})",
        R"({"from": "A", "to": "B", "duration": 1, "conditions": [{"parameter": "ToB"}]},
           {"from": "B", "to": "C", "duration": 0.5, "canInterrupt": )" +
            std::string(c.CanInterrupt ? "true" : "false") + R"(, "conditions": [{"parameter": "ToC"}]})"));
    a.SetBool("ToB", true);
    a.Update(0.5f);
    EXPECT_NEAR(Position(*Root).x, 5.0f, 1e-4f);
    a.SetBool("ToC", true);
    // An interrupting B->C starts from the blended x of 5 and is halfway through its 0.5 s: 5 + 15
    // * 0.5 = 12.5. Otherwise A->B simply goes on to 0.75, giving 7.5.
    a.Update(0.25f);
    EXPECT_NEAR(Position(*Root).x, c.ExpectX, 1e-3f);
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_EQ(a.GetNextStateInfo().Name, c.CanInterrupt ? "C" : "B");
    // ToC stays set, so the case that had to wait takes B->C once A->B is over. Both cases
    // therefore have to end in C at its full value.
    ASSERT_TRUE(StepUntil(a, 0.05f, [&] { return a.CurrentStateName() == "C" && !a.IsInTransition(); }));
    EXPECT_NEAR(Position(*Root).x, 20.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorInterrupt,
                         ::testing::Values(InterruptCase{"Interrupts", true, 12.5f},
                                           InterruptCase{"WaitsForTheRunningOne", false, 7.5f}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AnimatorFixture, PlayJumpsAndRebindGoesBackToDefaults) {
    Animator& a = Make(
        Controller(R"({"name": "Open", "type": "Bool", "default": false},
                                    {"name": "Level", "type": "Int", "default": 4})",
                   kMove + R"(, "Far": {"length": 1, "curves": [{"property": "localPosition",
                                      "keys": [[0, [50, 0, 0]]]}]})",
                   R"({"name": "A", "clip": "Move"}, {"name": "B", "clip": "Far"})",
                   R"({"from": "A", "to": "B", "duration": 0.5, "conditions": [{"parameter": "Open"}]})"));
    a.SetBool("Open", true);
    a.SetInteger("Level", 9);
    a.Update(0.25f);
    ASSERT_TRUE(a.IsInTransition());

    // The second argument is a start position as a fraction of the clip. Play drops the running
    // transition at once, before any update.
    a.Play("A", 0.5f);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_EQ(a.CurrentStateName(), "A");
    // Open has to be cleared before the next update, or A would start its transition to B again.
    a.SetBool("Open", false);
    // A step of zero applies the pose without moving time, so x is exactly half of the clip's 10.
    a.Update(0);
    EXPECT_NEAR(Position(*Root).x, 5.0f, 1e-4f);

    a.Play("B");
    a.SetBool("Open", true);
    // B has no way out, so setting Open again changes nothing but the value that Rebind must
    // restore.
    a.Update(0.1f);
    EXPECT_NEAR(Position(*Root).x, 50.0f, 1e-4f);
    // Goes back to the first state in the list and resets the parameters, without needing an
    // update for either.
    a.Rebind();
    EXPECT_EQ(a.CurrentStateName(), "A");
    EXPECT_FALSE(a.GetBool("Open"));
    EXPECT_EQ(a.GetInteger("Level"), 4);
    EXPECT_NEAR(Position(*Root).x, 0.0f, 1e-6f);  // the default state's start, applied at once
    EXPECT_NEAR(a.GetCurrentStateInfo().NormalizedTime, 0.0f, 1e-6f);

    LogCapture log;
    // An unknown state name gives a warning and leaves the current state playing.
    a.Play("Nowhere");
    EXPECT_EQ(a.CurrentStateName(), "A");
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Nowhere'"), 1);
}

TEST_F(AnimatorFixture, AdvanceAnimatorsUsesEachUpdateModeAndSkipsInactiveOnes) {
    Animator& scaled = Make(Controller(R"({"name": "Open", "type": "Bool"})", kMove,
                                       R"({"name": "A", "clip": "Move"}, {"name": "B", "clip": "Move"})",
                                       R"({"from": "A", "to": "B", "conditions": [{"parameter": "Open"}]})"));
    SceneObject& menu = World.CreateObject("Menu");
    // Both animators use the same controller asset; the checks below rely on each keeping its own
    // play time and parameters.
    Animator& unscaled = Attach(menu);
    unscaled.UpdateMode = AnimatorUpdateMode::UnscaledTime;

    // The second argument is scaled time and the third unscaled. With scaled time at zero, only
    // the menu moves.
    AdvanceAnimators(World, 0.0f, 0.1f);  // paused game
    EXPECT_NEAR(scaled.GetCurrentStateInfo().NormalizedTime, 0.0f, 1e-6f);
    EXPECT_NEAR(unscaled.GetCurrentStateInfo().NormalizedTime, 0.1f, 1e-5f);

    // Switched off, the menu keeps its parameters and state and carries on when back.
    menu.SetActive(false);
    // Parameters can be set on an inactive object, but the transition they allow waits until the
    // animator is advanced again.
    unscaled.SetBool("Open", true);
    AdvanceAnimators(World, 0.2f, 0.2f);
    EXPECT_NEAR(unscaled.GetCurrentStateInfo().NormalizedTime, 0.1f, 1e-5f);
    EXPECT_EQ(unscaled.CurrentStateName(), "A");
    EXPECT_NEAR(scaled.GetCurrentStateInfo().NormalizedTime, 0.2f, 1e-5f);
    menu.SetActive(true);
    // The first step after the return takes the waiting transition. A Bool is not used up by it,
    // unlike a trigger.
    AdvanceAnimators(World, 0.1f, 0.1f);
    EXPECT_EQ(unscaled.CurrentStateName(), "B");
    EXPECT_TRUE(unscaled.GetBool("Open"));
}

TEST_F(AnimatorFixture, AnimatorWithoutControllerDoesNothing) {
    Animator& a = Root->AddComponent<Animator>();
    LogCapture log;
    a.Update(0.1f);
    // The different names show that the warning belongs to the animator: the update and both
    // setters together produce one line.
    a.SetBool("X", true);
    a.SetBool("Y", true);
    // Queries still answer without a controller, with an empty name and no transition.
    EXPECT_EQ(a.CurrentStateName(), "");
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_EQ(log.Count(LogLevel::Warning, "has no controller"), 1);
}

}  // namespace
}  // namespace engine::anim::testing
