/*
 * Drives coroutine tasks one frame at a time and compares the recorded events with the exact frame
 * and step at which they should happen. A task runs inside the call that creates it until its
 * first unfinished wait; the scheduler passed to that wait resumes it during a later RunFrame, and
 * its result, exception or cancellation then passes to whoever awaits it. The fixture supplies the
 * scheduler, the clock, the event list and the error list. Events read name@frame:step, so
 * "first@1:4" is step 4 of frame 1.
 */
#include <memory>
#include <stdexcept>

#include "FrameDriver.h"

namespace engine {
namespace {

using Tasks = FrameDriver;

// Suspends exactly once, so the sum is ready one frame after the call. The scheduler is held by
// reference and must outlive the wait.
Task<int> Add(RoutineScheduler& s, int a, int b) {
    co_await Yield(s);
    co_return a + b;
}
Task<int> Sum(FrameDriver& d) {
    int first = co_await Add(d.Scheduler, 1, 2);
    d.Mark("first");
    int second = co_await Add(d.Scheduler, 3, 4);
    co_return first + second;
}
Task<std::string> Immediate() {
    co_return "now";
}
// The result is move-only, so awaiting this task has to move the value out rather than copy it.
Task<std::unique_ptr<int>> MakeBox(RoutineScheduler& s) {
    co_await Yield(s);
    co_return std::make_unique<int>(7);
}
Task<int> Unbox(RoutineScheduler& s) {
    std::unique_ptr<int> box = co_await MakeBox(s);
    co_return *box;
}

TEST_F(Tasks, ResultsPassThroughAwaits) {
    Task<std::string> now = Immediate();
    // No frame has run yet: a coroutine without a wait finishes inside the call.
    EXPECT_TRUE(now.IsCompleted());
    EXPECT_EQ(now.Result(), "now");

    Task<int> sum = Sum(*this);
    Task<int> unboxed = Unbox(Scheduler);
    RunFrame();
    // Frame 1 finishes the first Add and starts the second in the same step; the second yields
    // until frame 2. The total is then 3 + 7 = 10.
    EXPECT_FALSE(sum.IsCompleted());
    // Asking for a result too early throws instead of blocking.
    EXPECT_THROW(sum.Result(), std::logic_error);
    RunFrame();
    ASSERT_TRUE(sum.IsCompleted());
    EXPECT_FALSE(sum.IsFaulted());
    EXPECT_FALSE(sum.IsCanceled());
    EXPECT_EQ(sum.Result(), 10);
    EXPECT_EQ(unboxed.Result(), 7);
    EXPECT_EQ(Events, (std::vector<std::string>{"first@1:4"}));
}

Task<int> Fails(RoutineScheduler& s) {
    co_await Yield(s);
    throw std::runtime_error("boom");
}
Task<std::string> Recovers(RoutineScheduler& s) {
    try {
        // The exception thrown in the awaited task is rethrown at this co_await, so an ordinary
        // catch sees it.
        co_await Fails(s);
    } catch (const std::runtime_error& e) {
        co_return std::string("caught ") + e.what();
    }
    co_return "no error";
}
Task<int> PassesOn(RoutineScheduler& s) {
    // Nothing catches here, so the exception leaves the body and faults this task too.
    int value = co_await Fails(s);
    co_return value + 1;
}

TEST_F(Tasks, ExceptionsReachTheAwaiter) {
    Task<std::string> recovered = Recovers(Scheduler);
    Task<int> passed = PassesOn(Scheduler);
    RunFrame();
    EXPECT_EQ(recovered.Result(), "caught boom");
    EXPECT_TRUE(passed.IsFaulted());
    EXPECT_THROW(passed.Result(), std::runtime_error);
    // Dropping the handles comes before the error check because an unobserved fault is logged at
    // the drop. Awaiting a task or calling Result counts as observing it.
    recovered = {};
    passed = {};
    EXPECT_TRUE(Errors().empty());
}

TEST_F(Tasks, FaultsNobodyObservedAreLogged) {
    Fails(Scheduler).Forget();
    Task<int> dropped = Fails(Scheduler);
    Task<int> read = Fails(Scheduler);
    RunFrame();
    // One line so far, from the forgotten task, which has no handle left to report through. The
    // other two are still held and could yet be read.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Exception in task: boom"}));
    EXPECT_THROW(read.Result(), std::runtime_error);
    // Adds no line, since Result already delivered this exception; the second line comes from
    // dropping the unread task.
    read = {};
    dropped = {};
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Exception in task: boom", "Exception in task: boom"}));
}

Task<> MarksAfterDelay(FrameDriver& d, float seconds, bool unscaled) {
    co_await Delay(d.Scheduler, seconds, {}, unscaled);
    d.Mark("done");
}

struct DelayCase {
    const char* Name;
    float Seconds;
    bool Unscaled;
    float TimeScale;
    const char* Expected;  // "" = never within 70 frames
};

class TaskDelays : public FrameDriver, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(TaskDelays, EndAtTheFirstStepTheTimeHasPassed) {
    const DelayCase& c = GetParam();
    Time.SetTimeScale(c.TimeScale);
    // Starting in step 3 of frame 2 puts the call just ahead of step 4, where waits end. A zero
    // delay therefore finishes in the same frame, at 2:4.
    AtStep3(2, [&] { MarksAfterDelay(*this, c.Seconds, c.Unscaled).Forget(); });
    RunFrames(70);
    std::vector<std::string> expected;
    if (*c.Expected) {
        expected.push_back(std::string("done@") + c.Expected);
    }
    EXPECT_EQ(Events, expected);
}

// Expected frames count from the start in frame 2 at 60 frames per second: 0.05 s is 3 frames,
// giving 5, and 1 s is 60 frames, giving 62. With time scale 0 the scaled delay never ends, while
// the unscaled one still ends at frame 5.
INSTANTIATE_TEST_SUITE_P(Delays, TaskDelays,
                         ::testing::Values(DelayCase{"None", 0, false, 1, "2:4"},
                                           DelayCase{"ThreeFrames", 0.05f, false, 1, "5:4"},
                                           DelayCase{"OneSecond", 1.0f, false, 1, "62:4"},
                                           DelayCase{"StoppedTime", 0.05f, false, 0, ""},
                                           DelayCase{"UnscaledInStoppedTime", 0.05f, true, 0, "5:4"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The name and token are taken by value so that the coroutine frame owns copies; the caller's
// temporary string is gone once the first suspension returns.
Task<> WaitsForCancel(FrameDriver& d, std::string name, CancellationToken token, bool onCondition) {
    FrameDriver::Guard guard{d, name + " inner"};
    if (onCondition) {
        // The condition is never true, so cancellation alone can end this wait.
        co_await WaitUntil(
            d.Scheduler, [] { return false; }, token);
    } else {
        co_await Delay(d.Scheduler, 10, token);
    }
    d.Mark(name + " inner after wait");
}
Task<> AwaitsInner(FrameDriver& d, std::string name, CancellationToken token, bool onCondition) {
    FrameDriver::Guard guard{d, name + " outer"};
    co_await WaitsForCancel(d, name, token, onCondition);
    d.Mark(name + " outer after wait");
}

class TaskCancellation : public FrameDriver, public ::testing::WithParamInterface<bool> {};

TEST_P(TaskCancellation, BeforeTheWaitEndsTheTaskAndItsAwaiterAtOnce) {
    CancellationTokenSource source;
    source.Cancel();
    Task<> task = AwaitsInner(*this, "a", source.Token(), GetParam());
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_THROW(task.Result(), TaskCanceledException);
    // Both guards are destroyed inside the call, inner before outer, and neither "after wait" mark
    // is reached.
    EXPECT_EQ(Events, (std::vector<std::string>{"a inner destroyed@0:0", "a outer destroyed@0:0"}));
    EXPECT_TRUE(Errors().empty());
}

TEST_P(TaskCancellation, DuringTheWaitEndsTheTaskAndItsAwaiterAtTheNextStep) {
    CancellationTokenSource source;
    Task<> kept = AwaitsInner(*this, "a", source.Token(), GetParam());
    AwaitsInner(*this, "b", source.Token(), GetParam()).Forget();
    RunFrames(2);
    source.Cancel();
    // Cancel only sets the request; the waiting coroutines unwind in the next frame, at step 4 of
    // frame 3.
    EXPECT_FALSE(kept.IsCompleted());
    RunFrame();
    EXPECT_TRUE(kept.IsCanceled());
    EXPECT_EQ(Events, (std::vector<std::string>{"a inner destroyed@3:4", "a outer destroyed@3:4",
                                                "b inner destroyed@3:4", "b outer destroyed@3:4"}));
    EXPECT_TRUE(Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Waits, TaskCancellation, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WaitUntil" : "Delay"; });

Routine AwaitsTasks(FrameDriver& d, CancellationToken token) {
    int value = co_await Add(d.Scheduler, 2, 3);
    d.Mark("got " + std::to_string(value));
    co_await WaitsForCancel(d, "task", token, false);
    d.Mark("routine after cancel");
}

TEST_F(Tasks, RoutineAwaitingATaskGetsItsResultAndEndsQuietlyOnCancel) {
    CancellationTokenSource source;
    RoutineHandle routine = Scheduler.Start(AwaitsTasks(*this, source.Token()));
    RunFrames(2);
    source.Cancel();
    RunFrame();
    // The cancelled await ends the routine without resuming its body, so "routine after cancel" is
    // missing and nothing is logged as an error.
    EXPECT_EQ(Events, (std::vector<std::string>{"got 5@1:4", "task inner destroyed@3:4"}));
    EXPECT_FALSE(Scheduler.IsRunning(routine));
    EXPECT_TRUE(Errors().empty());
}

Task<> MarksLater(FrameDriver& d, std::string name) {
    co_await Delay(d.Scheduler, 0.05f);
    d.Mark(name);
}

// Destroying the handle and calling Forget both detach from the task without stopping it.
TEST_F(Tasks, DroppingTheHandleLeavesTheTaskRunning) {
    { Task<> dropped = MarksLater(*this, "dropped"); }
    MarksLater(*this, "forgotten").Forget();
    RunFrames(4);
    EXPECT_EQ(Events, (std::vector<std::string>{"dropped@3:4", "forgotten@3:4"}));
}

Routine AwaitsMarksLater(FrameDriver& d) {
    co_await MarksLater(d, "task");
    d.Mark("routine resumed");
}
Task<> StopsRoutineThenEnds(FrameDriver& d, RoutineHandle& routine) {
    co_await Yield(d.Scheduler);
    // The handle is read after the yield, by which time the test has assigned the value returned
    // by Start.
    d.Scheduler.Stop(routine);
    d.Mark("task done");
}
Routine AwaitsItsStopper(FrameDriver& d, RoutineHandle& self) {
    FrameDriver::Guard guard{d, "routine"};
    co_await StopsRoutineThenEnds(d, self);
    d.Mark("routine resumed");
}

TEST_F(Tasks, StoppingARoutineLeavesTheTaskItAwaitsRunning) {
    RoutineHandle routine = Scheduler.Start(AwaitsMarksLater(*this));
    RunFrame();
    Scheduler.Stop(routine);
    RunFrames(3);
    EXPECT_EQ(Events, (std::vector<std::string>{"task@3:4"}));

    // Stopped by the very task it awaits: the task ends, the routine does not resume.
    TakeEvents();
    RoutineHandle self;
    self = Scheduler.Start(AwaitsItsStopper(*this, self));
    RunFrame();
    // Stop is called before the mark, yet the routine's guard is destroyed after it: the routine's
    // frame outlives the rest of the task's body.
    EXPECT_EQ(Events, (std::vector<std::string>{"task done@5:4", "routine destroyed@5:4"}));
}

TEST_F(Tasks, TaskOutlivesTheSchedulerOfTheRoutineAwaitingIt) {
    {
        RoutineScheduler routines(&Time);
        // The inner scheduler is destroyed while the task still waits, so the task must finish in
        // frame 3 without resuming the routine that awaited it.
        routines.Start(AwaitsMarksLater(*this));  // the task's delay waits on the fixture's scheduler
    }
    RunFrames(3);
    EXPECT_EQ(Events, (std::vector<std::string>{"task@3:4"}));
}

Task<int> WaitsANextFrame() {
    co_await NextFrame{};
    co_return 1;
}

TEST_F(Tasks, AWaitThatNamesNoSchedulerFaults) {
    // A task has no scheduler of its own, so a routine's wait inside it has none to go to.
    Task<int> task = WaitsANextFrame();
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::logic_error);
}

}  // namespace
}  // namespace engine
