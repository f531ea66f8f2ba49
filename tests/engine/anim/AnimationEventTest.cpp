// Animation events: which update fires them, their order, their arguments and failing handlers.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "AnimatorFixture.h"

namespace engine::anim::testing {
namespace {

// Records the events it receives, with the object's x position at that moment.
class EventProbe : public SceneComponent {
public:
    // Received and SeenX grow together in Mark: entry i of both belongs to the same event.
    std::vector<std::string> Received;
    std::vector<float> SeenX;
    AnimationEventArgs Last;
    int Plain = 0;

    void Mark(const AnimationEventArgs& args) {
        Received.push_back(args.String);
        SeenX.push_back(GetTransform().LocalPosition().x);
        Last = args;
    }
    void Bare() { ++Plain; }
    // The event's string goes into the exception text, so a test can find this very failure in the
    // log.
    void Fail(const AnimationEventArgs& args) { throw std::runtime_error("shovel jammed: " + args.String); }
};

// A subclass that answers Bare in its own way.
class LoudProbe : public EventProbe {
public:
    // This is no override of Bare; it takes its place only through the registration under the name
    // "Bare" below. It adds 10 where Bare adds 1, so the total tells which of them ran: 10 for
    // this one alone, 11 for both.
    void Louder() { Plain += 10; }
};

// The variable exists for its initializer, which registers the handlers during static
// initialization, before a test runs. Mark and Fail take the event's arguments and Bare takes
// none, so both handler forms are covered.
const bool kRegistered = [] {
    RegisterAnimationEvent<EventProbe>("Mark", &EventProbe::Mark);
    RegisterAnimationEvent<EventProbe>("Bare", &EventProbe::Bare);
    RegisterAnimationEvent<EventProbe>("Fail", &EventProbe::Fail);
    RegisterAnimationEvent<LoudProbe>("Bare", &LoudProbe::Louder);
    return true;
}();

// One clip of length 1 and the updates to run on it. Expected needs one list for each entry of
// Steps, since the test reads both with the same index.
struct EventCase {
    const char* Name;
    bool Loop;
    const char* Events;  // JSON list of {"time", "string"} for the function "Mark"
    std::vector<float> Steps;
    std::vector<std::vector<std::string>> Expected;  // per step
};

class AnimationEventTiming : public AnimatorFixture, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimationEventTiming, FireOnceInTheUpdateThatPassesThem) {
    const EventCase& c = GetParam();
    auto& probe = Root->AddComponent<EventProbe>();
    std::string clip = R"("Clip": {"length": 1, "loop": )" + std::string(c.Loop ? "true" : "false") +
                       R"(, "events": )" + c.Events + "}";
    Animator& a = Make(Controller("", clip, R"({"name": "S", "clip": "Clip"})", ""));
    for (size_t i = 0; i < c.Steps.size(); ++i) {
        // Cleared before each update, so the comparison sees only this step's events and a
        // repeated event shows up as a failure.
        probe.Received.clear();
        a.Update(c.Steps[i]);
        EXPECT_EQ(probe.Received, c.Expected[i]) << "step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationEventTiming,
    ::testing::Values(
        EventCase{"AtStart",
                  false,
                  R"([{"time": 0, "function": "Mark", "string": "start"}])",
                  {0.0f, 0.1f, 0.1f},
                  {{}, {"start"}, {}}},
        EventCase{"MidClip",
                  false,
                  R"([{"time": 0.5, "function": "Mark", "string": "mid"}])",
                  {0.3f, 0.3f, 0.3f},
                  {{}, {"mid"}, {}}},
        EventCase{"AtTheEnd",
                  false,
                  R"([{"time": 1, "function": "Mark", "string": "end"}])",
                  {0.5f, 0.5f, 0.5f},
                  {{}, {"end"}, {}}},
        EventCase{"AcrossLoopWrap",
                  true,
                  R"([{"time": 0.05, "function": "Mark", "string": "w"}])",
                  {0.5f, 0.6f, 0.3f},
                  {{"w"}, {"w"}, {}}},
        EventCase{
            "BigStepKeepsTimeOrder",
            false,
            R"([{"time": 0.6, "function": "Mark", "string": "c"}, {"time": 0.2, "function": "Mark", "string": "a"},
                      {"time": 0.4, "function": "Mark", "string": "b"}])",
            {0.7f, 0.7f},
            {{"a", "b", "c"}, {}}},
        EventCase{
            "BigStepOverLoops",
            true,
            R"([{"time": 0, "function": "Mark", "string": "z"}, {"time": 0.5, "function": "Mark", "string": "h"}])",
            {2.2f},
            {{"z", "h", "z", "h", "z"}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AnimatorFixture, EventsPassTheirArgumentsAndSeeTheUpdatedPose) {
    auto& probe = Root->AddComponent<EventProbe>();
    Animator& a = Make(Controller("", R"("Dig": {"length": 1, "curves": [{"property": "localPosition",
        "keys": [[0, [0, 0, 0]], [1, [10, 0, 0]]]}],
        "events": [{"time": 0.5, "function": "Mark", "string": "soil", "int": 3, "float": 0.75},
                   {"time": 0.5, "function": "Bare"}]})",
                                  R"({"name": "Dig", "clip": "Dig"})", ""));
    a.Update(0.6f);
    // An assertion that stops the test, because SeenX[0] below needs a received event.
    ASSERT_EQ(probe.Received, std::vector<std::string>{"soil"});
    EXPECT_EQ(probe.Last.Int, 3);
    EXPECT_FLOAT_EQ(probe.Last.Float, 0.75f);
    EXPECT_EQ(probe.Last.Function, "Mark");
    EXPECT_FLOAT_EQ(probe.Last.Time, 0.5f);
    // The curve runs from 0 to 10 in one second, so x is 6 at the update's end and 5 at the
    // event's own time. Seeing 6 shows that the handler runs after the whole update's pose is
    // applied.
    EXPECT_NEAR(probe.SeenX[0], 6.0f, 1e-4f);
    // Bare shares its time with Mark, and neither event displaces the other.
    EXPECT_EQ(probe.Plain, 1);
}

TEST_F(AnimatorFixture, EventsReachEveryRegisteredComponentAndSubclassesMayRedefineThem) {
    auto& plain = Root->AddComponent<EventProbe>();
    auto& loud = Root->AddComponent<LoudProbe>();
    auto& disabled = Root->AddComponent<EventProbe>();
    // Disabling a component does not keep events from it: its count below is still 1.
    disabled.SetEnabled(false);
    // The child has the same component but must stay at 0, because events go to the animator's own
    // object and not down the hierarchy.
    Child("Kid").AddComponent<EventProbe>();
    Animator& a =
        Make(Controller("", R"("Clip": {"length": 1, "events": [{"time": 0.1, "function": "Bare"}]})",
                        R"({"name": "S", "clip": "Clip"})", ""));
    a.Update(0.2f);
    EXPECT_EQ(plain.Plain, 1);
    EXPECT_EQ(loud.Plain, 10);
    EXPECT_EQ(disabled.Plain, 1);
    EXPECT_EQ(Root->GetTransform().Find("Kid")->GetObject().GetComponent<EventProbe>()->Plain, 0);
}

TEST_F(AnimatorFixture, FailingHandlerIsLoggedAndTheAnimatorGoesOn) {
    auto& probe = Root->AddComponent<EventProbe>();
    LogCapture log;
    Animator& a = Make(Controller("", R"("Clip": {"length": 1, "curves": [{"property": "localPosition",
        "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}], "events": [
        {"time": 0.1, "function": "Fail", "string": "rock"}, {"time": 0.2, "function": "Mark", "string": "after"},
        {"time": 0.3, "function": "Nobody"}]})",
                                  R"({"name": "S", "clip": "Clip"})", ""));
    a.Update(0.5f);
    // Playing the state again starts it from 0, so the second update of 0.5 passes the three
    // events once more.
    a.Play("S");
    a.Update(0.5f);
    // Mark comes after the throwing handler in the same update, so its two entries show that an
    // exception does not cut off the later events.
    EXPECT_EQ(probe.Received, (std::vector<std::string>{"after", "after"}));
    // The failure is logged each time it happens, while the event without a handler is warned
    // about only once over both rounds.
    EXPECT_EQ(log.Count(LogLevel::Error, "shovel jammed: rock"), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Nobody'"), 1);
    // Halfway along a curve from 0 to 1, so the pose was applied despite the exception.
    EXPECT_NEAR(Position(*Root).x, 0.5f, 1e-4f);
}

TEST_F(AnimatorFixture, SourceStateEventsFireDuringATransition) {
    auto& probe = Root->AddComponent<EventProbe>();
    Animator& a = Make(Controller(
        R"({"name": "Go", "type": "Trigger"})",
        R"("Swing": {"length": 1, "loop": true, "events": [{"time": 0.5, "function": "Mark", "string": "swing"}]},
           "Rest": {"length": 1, "events": [{"time": 0, "function": "Mark", "string": "rest"}]})",
        R"({"name": "Swing", "clip": "Swing"}, {"name": "Rest", "clip": "Rest"})",
        R"({"from": "Swing", "to": "Rest", "duration": 0.5, "conditions": [{"parameter": "Go"}]})"));
    a.Update(0.2f);
    a.SetTrigger("Go");
    // Swing goes from 0.2 to 0.6 and passes its event at 0.5, while Rest starts and passes its
    // event at 0. The transition takes 0.5, so after 0.4 it is still under way. The source state's
    // event comes first.
    a.Update(0.4f);
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_EQ(probe.Received, (std::vector<std::string>{"swing", "rest"}));
}

TEST_F(AnimatorFixture, HandlersMayDriveTheirAnimator) {
    // A handler that starts the next state, as the shovel's dig does when the blade hits the ground.
    struct Chain : SceneComponent {
        void Next() { GetObject().GetComponent<Animator>()->SetTrigger("Done"); }
    };
    RegisterAnimationEvent<Chain>("Next", &Chain::Next);
    Root->AddComponent<Chain>();
    Animator& a = Make(Controller(R"({"name": "Done", "type": "Trigger"})",
                                  R"("Clip": {"length": 1, "events": [{"time": 0.3, "function": "Next"}]})",
                                  R"({"name": "Dig", "clip": "Clip"}, {"name": "Lift"})",
                                  R"({"from": "Dig", "to": "Lift", "conditions": [{"parameter": "Done"}]})"));
    // The event at 0.3 sets the trigger in the middle of this update, too late for its
    // transitions. The state is still Dig and the trigger is still set, waiting for the next
    // update.
    a.Update(0.5f);
    EXPECT_EQ(a.CurrentStateName(), "Dig");
    EXPECT_TRUE(a.GetBool("Done"));
    // Even a very short update is enough now, because the transition depends on the trigger and
    // not on the time played.
    a.Update(0.01f);
    EXPECT_EQ(a.CurrentStateName(), "Lift");
}

TEST_F(AnimatorFixture, HandlersMayStopAndStartOtherAnimatorsDuringTheFrame) {
    // A handler that, as a screen's "shown" event may, stops the animator of a later object and starts
    // one on an object that had none. The stopped one does not advance this frame; the started one waits
    // for the next.
    struct Switcher : SceneComponent {
        Animator* Stop = nullptr;
        SceneObject* StartOn = nullptr;
        // Attach belongs to the fixture, which this local struct cannot reach, so the test hands
        // it in as a function.
        std::function<Animator&(SceneObject&)> Start;
        Animator* Started = nullptr;
        void Switch() {
            Stop->SetEnabled(false);
            Started = &Start(*StartOn);
        }
    };
    RegisterAnimationEvent<Switcher>("Switch", &Switcher::Switch);
    auto& switcher = Root->AddComponent<Switcher>();
    Animator& first =
        Make(Controller("", R"("Clip": {"length": 1, "events": [{"time": 0.05, "function": "Switch"}]})",
                        R"({"name": "S", "clip": "Clip"})", ""));
    // This animator is attached after the one on Root and is still to be advanced when the event
    // at 0.05 fires. The switch therefore has to take effect within the running frame.
    SceneObject& later = World.CreateObject("Later");
    switcher.Stop = &Attach(later);
    switcher.StartOn = &World.CreateObject("Fresh");
    switcher.Start = [this](SceneObject& o) -> Animator& { return Attach(o); };

    AdvanceAnimators(World, 0.1f, 0.1f);
    // Shows that the handler ran, and guards the dereferences of Started below.
    ASSERT_NE(switcher.Started, nullptr);
    EXPECT_NEAR(first.GetCurrentStateInfo().NormalizedTime, 0.1f, 1e-5f);
    EXPECT_NEAR(switcher.Stop->GetCurrentStateInfo().NormalizedTime, 0.0f, 1e-6f);
    EXPECT_NEAR(switcher.Started->GetCurrentStateInfo().NormalizedTime, 0.0f, 1e-6f);
    // In the second frame the first animator moves on to 0.2 and the stopped one stays at 0. The
    // started one makes its first step to 0.1, one frame behind.
    AdvanceAnimators(World, 0.1f, 0.1f);
    EXPECT_NEAR(first.GetCurrentStateInfo().NormalizedTime, 0.2f, 1e-5f);
    EXPECT_NEAR(switcher.Stop->GetCurrentStateInfo().NormalizedTime, 0.0f, 1e-6f);
    EXPECT_NEAR(switcher.Started->GetCurrentStateInfo().NormalizedTime, 0.1f, 1e-5f);
}

}  // namespace
}  // namespace engine::anim::testing
