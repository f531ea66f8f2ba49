/*
 * Drives whole engines through frames and script commands and checks what the components, frame
 * steps, modules and settings inside them do. The ordering tests share one pattern: components and
 * steps append names to a list, a frame or a command runs, and the list is compared with the
 * expected order. In the fixture tests that list is reached through a global pointer, set before
 * each test and cleared after it; the module tests capture a list of their own. Script commands go
 * through the engine's automation object and answer with JSON, which is checked by member. The
 * last fixture also swaps the process's signal handlers, so it has to put them back.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <stdexcept>

#include "engine/runtime/Engine.h"
#include "engine/runtime/StopSignal.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

// Points at the running fixture's list, and is null outside a fixture test. It is global because
// the components are created by type and get no reference to the fixture.
std::vector<std::string>* g_trace = nullptr;

// Drops the event when no list is set. An engine destroyed after TearDown still sends OnDestroy to
// its components, and those calls end here.
void Trace(std::string what) {
    if (g_trace) {
        g_trace->push_back(std::move(what));
    }
}

// Records each callback it receives under a fixed name, so that one list shows how component
// callbacks, routines and frame steps interleave.
class Tracer : public SceneComponent {
public:
    // Passes itself as the routine's owner, which ties the routine to this component: deactivating
    // the object stops it.
    void Start() override { GetScene()->GetService<RoutineScheduler>()->Start(Loop(), this); }
    void FixedUpdate() override { Trace("FixedUpdate"); }
    void Update() override { Trace("Update"); }
    void LateUpdate() override { Trace("LateUpdate"); }
    void OnApplicationPause(bool paused) override { Trace(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Trace("Quit"); }
    void OnDestroy() override { Trace("OnDestroy"); }

    // Waits on two different points in turn, so a full frame resumes it twice: once among the
    // updates ("Routine") and once after rendering ("EndOfFrameRoutine"). It has no end of its own
    // and runs until the scheduler stops it.
    Routine Loop() {
        while (true) {
            co_await NextFrame{};
            Trace("Routine");
            co_await EndOfFrame{};
            Trace("EndOfFrameRoutine");
        }
    }
};

// Gives each test a fresh engine whose steps are traced next to the component callbacks. The list
// is declared before the engine, so it is destroyed after it and outlives whatever the engine
// still calls while going down.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        g_trace = &trace;
        // One step is hooked into each of five places in the frame. The names differ from those of
        // the component callbacks, so the trace shows which of the two ran first.
        engine.AddStep(FrameStep::AfterFixedUpdate, "physics", [] { Trace("Physics"); });
        engine.AddStep(FrameStep::Animate, "animate", [] { Trace("Animate"); });
        engine.AddStep(FrameStep::AfterLateUpdate, "cameras", [] { Trace("Cameras"); });
        engine.AddStep(FrameStep::Render, "render", [] { Trace("Render"); });
        engine.AddStep(FrameStep::EndOfFrame, "end", [] { Trace("EndOfFrame"); });
    }
    void TearDown() override { g_trace = nullptr; }
    // Hands over the events so far and leaves the list empty, so the next call returns only what
    // happened in between. Calling it without using the result discards setup events.
    std::vector<std::string> Take() { return std::exchange(trace, {}); }

    std::vector<std::string> trace;
    Engine engine;
};

TEST_F(EngineFixture, FrameRunsItsStepsInOrder) {
    engine.GetScene().CreateObject("T").AddComponent<Tracer>();
    engine.Frame(0.02);  // Start runs before the first fixed step and starts the routine
    Take();
    engine.Frame(0.02);
    // A frame of 0.02 s is as long as one fixed step, so FixedUpdate and Physics appear exactly
    // once. The routine's second half comes after Render but before the steps added at EndOfFrame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"FixedUpdate", "Physics", "Update", "Routine", "Animate",
                                                "LateUpdate", "Cameras", "Render", "EndOfFrameRoutine",
                                                "EndOfFrame"}));
}

TEST_F(EngineFixture, FixedStepsFollowScaledTime) {
    engine.GetScene().CreateObject("T").AddComponent<Tracer>();
    // Empties the trace as it counts, so each call gives the fixed steps since the call before,
    // here those of one frame.
    auto countFixed = [&] {
        auto t = Take();
        return std::count(t.begin(), t.end(), "FixedUpdate");
    };
    int total = 0;
    for (int i = 0; i < 60; ++i) {
        engine.Frame(1.0 / 60.0);
        total += static_cast<int>(countFixed());
    }
    // Sixty frames of 1/60 s make one second, and 1 / 0.02 = 50 fixed steps. There are fewer steps
    // than frames, so some frames run none and the leftover time has to carry over to the next
    // frame.
    EXPECT_EQ(total, 50);
    // With a scale of 0 no scaled time builds up, so no fixed step falls due however many frames
    // run.
    engine.Time().SetTimeScale(0);
    for (int i = 0; i < 30; ++i) {
        engine.Frame(1.0 / 60.0);
        EXPECT_EQ(countFixed(), 0);
    }
}

TEST_F(EngineFixture, PausedEngineRunsNoFramesAndNotifiesOnce) {
    engine.GetScene().CreateObject("T").AddComponent<Tracer>();
    engine.Frame(1.0 / 60.0);
    Take();
    engine.NotifyPause(true);
    // The repeated call must not reach the components: the list below holds a single "Pause".
    engine.NotifyPause(true);
    uint64_t frames = engine.FrameCount();
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.FrameCount(), frames);
    engine.NotifyPause(false);
    // Taken after the frame that was tried while paused, so the absence of update events also
    // shows that this frame did nothing.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Pause", "Resume"}));
}

TEST_F(EngineFixture, QuitNotifiesThenTearsTheSceneDown) {
    engine.GetScene().CreateObject("T").AddComponent<Tracer>();
    engine.Frame(1.0 / 60.0);
    Take();
    engine.NotifyQuit();
    // The quit hook comes first, while the object still exists; only then is the scene emptied.
    // Both happen inside NotifyQuit, without another frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Quit", "OnDestroy"}));
    EXPECT_TRUE(engine.HasQuit());
    EXPECT_EQ(engine.GetScene().ObjectCount(), 0u);
}

TEST_F(EngineFixture, DeactivatingAnObjectStopsItsRoutines) {
    auto& obj = engine.GetScene().CreateObject("T");
    obj.AddComponent<Tracer>();
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.Routines().RunningCount(), 1u);
    obj.SetActive(false);
    // The count drops within SetActive itself; no frame is needed for the routine to go.
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

// One script line and the outcome it should have. ErrorPart is a piece of the error text, looked
// at only when Ok is false.
struct ScriptCase {
    const char* Line;
    bool Ok;
    const char* ErrorPart;
};

class AutomationLines : public EngineFixture, public ::testing::WithParamInterface<ScriptCase> {};

// Each line gets its own fixture and so its own engine, which is why "pause" in the table cannot
// affect the lines after it. A refusal must repeat the line as it was given.
TEST_P(AutomationLines, AnswerOneJsonObject) {
    const ScriptCase& c = GetParam();
    auto answer = engine.GetAutomation().Execute(c.Line);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ((*answer)["ok"].get<bool>(), c.Ok) << answer->dump();
    if (!c.Ok) {
        EXPECT_NE((*answer)["error"].get<std::string>().find(c.ErrorPart), std::string::npos)
            << answer->dump();
        EXPECT_EQ((*answer)["line"].get<std::string>(), c.Line);
    }
}

// The limits are one hour: 3600 s, or 3600 × 60 = 216000 frames, so 216001 is the first count
// refused. 2147483648 is one more than a 32-bit signed integer holds and must fail the range check
// instead of wrapping. 1.5 is refused, not rounded, while 0 is a valid count.
INSTANTIATE_TEST_SUITE_P(
    Table, AutomationLines,
    ::testing::Values(ScriptCase{"frames 3", true, ""}, ScriptCase{"frames", false, "missing"},
                      ScriptCase{"frames x", false, "must be a number"},
                      ScriptCase{"frames -1", false, "whole number"}, ScriptCase{"seconds 0.5", true, ""},
                      ScriptCase{"fly", false, "unknown verb 'fly'"}, ScriptCase{"get time", true, ""},
                      ScriptCase{"get weather", false, "unknown query 'get weather'"},
                      ScriptCase{"get", false, "missing what to get"},
                      ScriptCase{"focus maybe", false, "true or false"}, ScriptCase{"pause", true, ""},
                      // Counts past an hour of play are refused, not cast (1e30 frames once ran none).
                      ScriptCase{"frames 0", true, ""}, ScriptCase{"frames 1.5", false, "whole number"},
                      ScriptCase{"frames 216001", false, "from 0 to 216000"},
                      ScriptCase{"frames 2147483648", false, "from 0 to 216000"},
                      ScriptCase{"frames 1e30", false, "from 0 to 216000"},
                      ScriptCase{"frames inf", false, "must be a number"},
                      ScriptCase{"seconds 3601", false, "from 0 to 3600"},
                      ScriptCase{"seconds 1e300", false, "from 0 to 3600"},
                      ScriptCase{"seconds -0.5", false, "from 0 to 3600"},
                      ScriptCase{"seconds nan", false, "must be a number"}));

TEST_F(EngineFixture, AutomationRunsFramesAndSkipsCommentsAndBlankLines) {
    auto& a = engine.GetAutomation();
    EXPECT_FALSE(a.Execute("").has_value());
    EXPECT_FALSE(a.Execute("   # a comment").has_value());
    auto answer = a.Execute("seconds 1");
    // One second gives 60 frames on a new engine, so the command advances in steps of 1/60 s.
    EXPECT_EQ((*answer)["frame"].get<int>(), 60);
    auto time = a.Execute("get time");
    EXPECT_NEAR((*time)["time"].get<double>(), 1.0, 1e-6);
    Log::Info("hello <b>there</b>");
    auto log = a.Execute("get log");
    ASSERT_FALSE((*log)["lines"].empty());
    // Looks at the last line only, since the engine may have logged others before it. The text
    // must come back with its markup characters unchanged.
    EXPECT_EQ((*log)["lines"].back()["text"].get<std::string>(), "hello <b>there</b>");
    EXPECT_TRUE((*a.Execute("get log"))["lines"].empty());  // only new lines the second time
}

// A component whose pause and quit hooks fail, as the game's save does when its folder cannot be written.
class FailingSave : public SceneComponent {
public:
    void OnApplicationPause(bool paused) override {
        // Fails on the way into the pause only; resuming goes through.
        if (paused) {
            throw std::runtime_error("the disk is full");
        }
    }
    void OnApplicationQuit() override { throw std::runtime_error("the disk is full"); }
};

// The command happened (the application is in the background, or has quit), but a script must not take it
// for an acknowledged save: the answer is an error that also gives the state it left and the failures.
TEST_F(EngineFixture, PauseFocusAndQuitWhoseHooksFailAnswerWithAnErrorAndTheStateTheyLeft) {
    struct Case {
        const char* Line;
        const char* Member;
    };
    // Losing the focus is reported through the same "paused" member as an explicit pause, so both
    // lines expect it to be true.
    for (const Case& c : {Case{"pause", "paused"}, Case{"focus false", "paused"}, Case{"quit", "quit"}}) {
        SCOPED_TRACE(c.Line);
        // A new engine for each line, because the state one command leaves (paused or quit) would
        // spoil the next.
        Engine failing;
        failing.GetScene().CreateObject("Data").AddComponent<FailingSave>();
        failing.Frame(1.0 / 60.0);
        Json answer = *failing.GetAutomation().Execute(c.Line);
        EXPECT_EQ(answer["ok"], false) << answer.dump();
        EXPECT_EQ(answer[c.Member], true) << answer.dump();
        ASSERT_EQ(answer["failures"].size(), 1u) << answer.dump();
        // "OnApplication" is the part that the names of the pause and quit hooks have in common,
        // so one check fits all three lines: the failure has to name the hook as well as the
        // reason.
        EXPECT_NE(answer["failures"][0].get<std::string>().find("OnApplication"), std::string::npos);
        EXPECT_NE(answer["failures"][0].get<std::string>().find("the disk is full"), std::string::npos);
        EXPECT_NE(answer["error"].get<std::string>().find("the disk is full"), std::string::npos);
        EXPECT_TRUE(failing.IsPaused() || failing.HasQuit());
    }
    // A hook that goes well leaves the answer as it was.
    Json resumed = *engine.GetAutomation().Execute("pause");
    EXPECT_EQ(resumed["ok"], true) << resumed.dump();
    EXPECT_FALSE(resumed.contains("failures"));
}

// The quotes group the words and are removed, and the two spaces before the last word do not
// produce an empty word.
TEST(AutomationSplit, QuotedWordsKeepSpaces) {
    EXPECT_EQ(Automation::Split("tap \"GameUI/Play Button\"  now"),
              (std::vector<std::string>{"tap", "GameUI/Play Button", "now"}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

struct Marker {};
struct Counter {
    int Value = 0;
};

// Gives the schedule a system at its innermost level. The query test looks at its name and depth,
// not at what it counts.
class CountSystem : public ecs::IInitSystem, public ecs::IRunSystem {
public:
    void Init() override {}
    void Run() override {
        for (ecs::Entity e : _filter) {
            e.Get<Counter>().Value++;
        }
    }

private:
    ecs::Filter<ecs::Inc<Counter>> _filter;
};

TEST(EngineQueries, EntitiesAndScheduleDescribeTheWorldAndGroups) {
    Engine engine;
    ecs::World world;
    ecs::Entity e = world.NewEntity();
    e.Get<Counter>();
    e.Get<Marker>();
    auto group = std::make_unique<ecs::Systems>(world, " - UPDATE");
    auto nested = std::make_unique<ecs::Systems>(world, "Nested");
    nested->Add<CountSystem>();
    // The outer group takes ownership of the nested one; the local pointer is empty afterwards, so
    // anything to be added to it must be added before this line.
    group->Add(std::move(nested));
    group->Init();
    engine.AddSchedule(*group);

    auto entities = *engine.GetAutomation().Execute("get entities");
    bool found = false;
    for (const auto& item : entities["entities"]) {
        // The answer can list entities of more than one world, and an index is unique only within
        // its world, so both are compared.
        if (item["world"] == world.Id() && item["index"] == e.Index) {
            found = true;
            EXPECT_EQ(item["components"], (Json{"Counter", "Marker"}));
        }
    }
    EXPECT_TRUE(found) << entities.dump();

    auto schedule = *engine.GetAutomation().Execute("get schedule");
    ASSERT_EQ(schedule["groups"].size(), 1u);
    const Json& systems = schedule["groups"][0]["systems"];
    // The tree comes back as a flat list with parents before children: the group itself, the
    // nested group, then the system. The depth of 2 below is the system's distance from the outer
    // group.
    ASSERT_EQ(systems.size(), 3u) << schedule.dump();
    EXPECT_EQ(systems[0]["name"], " - UPDATE");
    EXPECT_EQ(systems[1]["name"], "Nested");
    EXPECT_EQ(systems[2]["name"], "CountSystem");
    EXPECT_EQ(systems[2]["depth"], 2);
    // The group was declared after the engine and is destroyed before it, so it is taken off the
    // engine's schedule while both still exist.
    engine.RemoveSchedule(*group);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// An attached module lives until after the scene's teardown, while the scene's components may still reach it.
TEST(EngineModules, AttachedModulesOutliveTheScene) {
    // Declared outside the inner block, because the entries that matter are written while the
    // engine is being destroyed at the end of that block.
    std::vector<std::string> seen;
    // Its destructor is the observation: it marks the moment the engine lets go of the module.
    struct Probe {
        explicit Probe(std::vector<std::string>& events) : Events(events) {}
        ~Probe() { Events.push_back("module gone"); }
        std::vector<std::string>& Events;
    };
    struct Watcher : SceneComponent {
        std::vector<std::string>* Events = nullptr;
        void OnDestroy() override { Events->push_back("component gone"); }
    };
    {
        Engine engine;
        engine.Attach({"probe", [&seen](ModuleHost& host) -> std::shared_ptr<void> {
                           seen.push_back("attached, the scene has " +
                                          std::to_string(host.GetScene().ObjectCount()) + " objects");
                           // Converting to shared_ptr<void> keeps the deleter made for Probe, so
                           // ~Probe still runs when the last owner goes.
                           return std::make_shared<Probe>(seen);
                       }});
        EXPECT_NE(engine.FindModule("probe"), nullptr);
        EXPECT_EQ(engine.FindModule("nothing"), nullptr);
        engine.GetScene().CreateObject("Watched").AddComponent<Watcher>().Events = &seen;
    }
    // The count of 0 shows that Attach calls the factory at once, before "Watched" is created.
    EXPECT_EQ(seen, (std::vector<std::string>{"attached, the scene has 0 objects", "component gone",
                                              "module gone"}));
}

// Modules attach in the order they are listed, and within a frame step their work runs in that order.
TEST(EngineModules, StepsRunInTheOrderTheModulesWereAttached) {
    std::vector<std::string> seen;
    // Builds a module that logs its attachment and adds one step. The step's lambda copies the
    // name, as it runs long after this call has returned, and refers to the list, which was
    // declared before the engine and outlives it.
    auto module = [&seen](std::string name) {
        return Module{name, [&seen, name](ModuleHost& host) -> std::shared_ptr<void> {
                          seen.push_back("attach " + name);
                          host.AddStep(FrameStep::Events, name,
                                       [&seen, name] { seen.push_back("step " + name); });
                          return std::make_shared<int>(0);
                      }};
    };
    Engine engine;
    // The names are neither in alphabetical order nor in the order their meaning suggests, so
    // sorting by name would give another result than the order of attachment.
    engine.Attach(module("late"));
    engine.Attach(module("early"));
    engine.Attach(module("middle"));
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"attach late", "attach early", "attach middle", "step late",
                                              "step early", "step middle"}));
}

// Two equal tweens run from 0 to 1 over one second; only the second is set to ignore the time
// scale. With the scale at 0, thirty frames of 1/60 s give it 0.5 s, and linear easing turns that
// into a value of 0.5, while the first stays at 0.
TEST(EngineModules, TweensAdvanceInTheFrameWithScaledOrUnscaledTime) {
    Engine engine;
    float scaled = 0, unscaled = 0;
    engine.Tweens()
        .To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f)
        .SetEase(tween::Ease::Linear);
    engine.Tweens()
        .To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        .SetEase(tween::Ease::Linear)
        .SetUpdate(true);
    engine.Time().SetTimeScale(0);
    for (int i = 0; i < 30; ++i) {
        engine.Frame(1.0 / 60.0);
    }
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(EngineModules, PhysicsStepsRunInTheFixedSteps) {
    Engine engine;
    auto& ball = engine.GetScene().CreateObject("Ball");
    ball.GetTransform().SetPosition({0, 10, 0});
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    for (int i = 0; i < 60; ++i) {
        engine.Frame(1.0 / 60.0);
    }
    // One second of free fall: about g/2.
    EXPECT_NEAR(ball.GetTransform().Position().y, 10.0f - 0.5f * 9.81f, 0.3f);
    // Stops the fixed steps while frames go on. The ball is still falling at this point, so any
    // physics step tied to frames instead of scaled time would move it.
    engine.Time().SetTimeScale(0);
    float y = ball.GetTransform().Position().y;
    for (int i = 0; i < 30; ++i) {
        engine.Frame(1.0 / 60.0);
    }
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().y, y);
}

// The content's physics settings hold from the moment the content is loaded: the levels' shovel must not
// collide with the ground it carves, and falls by the content's gravity.
TEST(EngineContent, LoadingContentAppliesItsPhysicsSettings) {
    const std::filesystem::path folder = testing_support::ProcessTempFolder() / "physics-content";
    std::filesystem::create_directories(folder / "settings");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the engine reads it. The layer names given here are the ones the physics settings
    // refer to.
    std::ofstream(folder / "settings" / "layers.json")
        << R"({"type": "LayerSettings", "Layers": {"0": "Default", "8": "Player", "9": "Ground"}})";
    std::ofstream(folder / "settings" / "physics.json")
        << R"({"type": "PhysicsSettings", "Gravity": [0, -3, 0], "IgnoreCollisions": [["Player", "Ground"]]})";

    Engine::Settings settings;
    settings.ContentFolder = folder.string();
    settings.Headless = true;
    Engine engine(settings);
    // The pair collides by default; without this check the later false would not prove that
    // loading the content changed it.
    ASSERT_TRUE(engine.Physics().GetLayerCollision(8, 9));
    engine.LoadContent();
    EXPECT_EQ(engine.Physics().Gravity(), glm::vec3(0.0f, -3.0f, 0.0f));
    EXPECT_FALSE(engine.Physics().GetLayerCollision(8, 9));
    // Only the listed pair is switched off: layer 8 still collides with itself.
    EXPECT_TRUE(engine.Physics().GetLayerCollision(8, 8));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The stop signals' handlers installed for a test, and the process's own put back after it.
class StopSignalFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A null new action only reads the current one. This has to come before Install, or the
        // handlers just installed would be saved as the process's own.
        sigaction(SIGINT, nullptr, &previousInt);
        sigaction(SIGTERM, nullptr, &previousTerm);
        StopSignal::Install();
    }
    void TearDown() override {
        // The received signal is process-wide state. Left set, it would make the engine of a later
        // test quit at its next frame.
        StopSignal::Clear();
        sigaction(SIGINT, &previousInt, nullptr);
        sigaction(SIGTERM, &previousTerm, nullptr);
        EngineFixture::TearDown();
    }

    struct sigaction previousInt = {};
    struct sigaction previousTerm = {};
};

// A stop signal quits at the start of the next frame as a closed window does: the quit hooks run (the game
// saves) and the log says why. A long `frames` stops there too instead of running on deaf to it.
TEST_F(StopSignalFixture, ASignalDuringALongFramesCommandQuitsAtTheNextFrame) {
    struct Case {
        int Signal;
        const char* Name;
    };
    for (const Case& c : {Case{SIGTERM, "SIGTERM received"}, Case{SIGINT, "SIGINT received"}}) {
        SCOPED_TRACE(c.Name);
        // The signal of the previous case is still recorded after its engine has quit, as the last
        // check in this loop shows. Without clearing it, the second engine would stop before
        // reaching frame 10.
        StopSignal::Clear();
        testing_support::LogCapture log;
        Engine stopped;
        stopped.GetScene().CreateObject("T").AddComponent<Tracer>();
        stopped.AddStep(FrameStep::EndOfFrame, "signal", [&stopped, &c] {
            if (stopped.FrameCount() == 10) {
                // raise returns after the handler has run, so the signal is already recorded when
                // frame 10 ends. The check at the start of the next frame then quits, and the rest
                // of the 216000 frames do not run.
                std::raise(c.Signal);
            }
        });
        Take();
        Json answer = *stopped.GetAutomation().Execute("frames 216000");
        // Being cut short by a signal is not an error of the command; the frame number in the
        // answer tells how far it got.
        EXPECT_EQ(answer["ok"], true) << answer.dump();
        EXPECT_EQ(answer["frame"], 10) << "no frame runs after the signal";
        EXPECT_TRUE(stopped.HasQuit());
        std::vector<std::string> seen = Take();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "Quit"), 1);
        EXPECT_EQ(log.Count(LogLevel::Info, c.Name), 1);
        EXPECT_EQ(StopSignal::Received(), c.Signal);
    }
}

TEST_F(StopSignalFixture, ASignalWhilePausedStillQuits) {
    engine.GetScene().CreateObject("T").AddComponent<Tracer>();
    engine.Frame(1.0 / 60.0);
    engine.NotifyPause(true);
    Take();
    std::raise(SIGTERM);
    // A paused engine runs no frame steps, but this call still has to notice the signal; the trace
    // below holds the quit and the teardown and no updates.
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(engine.HasQuit());
    EXPECT_EQ(Take(), (std::vector<std::string>{"Quit", "OnDestroy"}));
}

}  // namespace
}  // namespace engine
