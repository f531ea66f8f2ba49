/*
 * Runs small coroutines on a fixed 1/60 s clock and compares the marks they leave, which carry the
 * frame and step, with an exact list. Start runs a routine at once up to its first wait;
 * ResumeFrame then continues the due ones in step 4 and ResumeEndOfFrame in step 8. The first half
 * tables each kind of wait against the step it began in, and the rest covers awaiting, exceptions,
 * stopping, order and teardown. A mark with frame 0 or step 0 was made outside the steps, such as
 * a stop between frames.
 */
#include <stdexcept>

#include "FrameDriver.h"

namespace engine {
namespace {

using Body = Routine (*)(FrameDriver&);

Routine AfterNextFrame(FrameDriver& d) {
    co_await NextFrame{};
    d.Mark("resumed");
}
// A wait of zero still suspends. Begun in step 3 it is over by step 4 of the same frame, but begun
// in step 4 it has to wait for the next frame.
Routine AfterNoSeconds(FrameDriver& d) {
    co_await WaitSeconds{0};
    d.Mark("resumed");
}
// 0.05 s is three frames of 1/60 s, so a wait begun in frame 2 ends in frame 5.
Routine AfterThreeFrames(FrameDriver& d) {
    co_await WaitSeconds{0.05};
    d.Mark("resumed");
}
Routine AfterOneSecond(FrameDriver& d) {
    co_await WaitSeconds{1.0};
    d.Mark("resumed");
}
Routine AfterThreeRealFrames(FrameDriver& d) {
    co_await WaitSecondsRealtime{0.05};
    d.Mark("resumed");
}
Routine AfterEndOfFrame(FrameDriver& d) {
    co_await EndOfFrame{};
    d.Mark("resumed");
}
Routine UntilFrameFour(FrameDriver& d) {
    co_await WaitUntil([&d] { return d.Time.FrameCount() >= 4; });
    d.Mark("resumed");
}
// A condition that already holds does not suspend at all: the mark lands in step 3, where the
// routine was started.
Routine UntilAlreadyTrue(FrameDriver& d) {
    co_await WaitUntil([] { return true; });
    d.Mark("resumed");
}
Routine WhileBeforeFrameFour(FrameDriver& d) {
    co_await WaitWhile([&d] { return d.Time.FrameCount() < 4; });
    d.Mark("resumed");
}
// Awaits a task from inside a routine; the table expects it to resume in the same frame and step
// as a WaitSeconds of that length.
Routine AfterDelay(FrameDriver& d) {
    co_await Delay(d.Scheduler, 0.05f);
    d.Mark("resumed");
}
Routine AfterYield(FrameDriver& d) {
    co_await Yield(d.Scheduler);
    d.Mark("resumed");
}

// Starts the body from within step 4, so that its first wait begins while ResumeFrame is still
// running.
Routine StartNextFrame(FrameDriver& d, Body body) {
    co_await NextFrame{};
    d.Scheduler.Start(body(d));
}
// Does the same from step 8, where the frame's routine step has already passed.
Routine StartAtEndOfFrame(FrameDriver& d, Body body) {
    co_await EndOfFrame{};
    d.Scheduler.Start(body(d));
}

struct WaitCase {
    const char* Name;
    Body Routine;
    int StartStep;  // the routine starts in frame 2 at this step
    float TimeScale;
    const char* Expected;  // "" = never within 70 frames
};

class RoutineWaits : public FrameDriver, public ::testing::WithParamInterface<WaitCase> {};

// Each branch arranges for the body to start in frame 2. Starting from step 4 takes a launcher
// that begins in frame 1 and resumes a frame later; starting from step 8 takes one that begins in
// frame 2 and resumes at that frame's end.
TEST_P(RoutineWaits, ResumeInTheirFrameAndStep) {
    const WaitCase& c = GetParam();
    Time.SetTimeScale(c.TimeScale);
    if (c.StartStep == 3) {
        AtStep3(2, [&] { Scheduler.Start(c.Routine(*this)); });
    } else if (c.StartStep == 4) {
        AtStep3(1, [&] { Scheduler.Start(StartNextFrame(*this, c.Routine)); });
    } else {
        AtStep3(2, [&] { Scheduler.Start(StartAtEndOfFrame(*this, c.Routine)); });
    }
    // 70 frames reach past the longest expected wait, which ends in frame 62, and give a wait in
    // stopped time room to show that it never ends.
    RunFrames(70);
    std::vector<std::string> expected;
    if (*c.Expected) {
        expected.push_back(std::string("resumed@") + c.Expected);
    }
    EXPECT_EQ(Events, expected);
}

// Expected frames follow from a start in frame 2. One second is 60 frames, giving 62. At half
// speed 0.05 s needs six frames, giving 8. With time stopped the scaled wait never ends, while the
// realtime one still takes three frames and ends in 5. A wait for the end of the frame begun in
// step 8 has missed its turn and resumes in step 8 of frame 3.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineWaits,
    ::testing::Values(WaitCase{"NextFrame", AfterNextFrame, 3, 1, "3:4"},
                      WaitCase{"NextFrameFromStep4", AfterNextFrame, 4, 1, "3:4"},
                      WaitCase{"NextFrameFromStep8", AfterNextFrame, 8, 1, "3:4"},
                      WaitCase{"NoSecondsResumesThisFrame", AfterNoSeconds, 3, 1, "2:4"},
                      WaitCase{"NoSecondsFromStep4WaitsAStep", AfterNoSeconds, 4, 1, "3:4"},
                      WaitCase{"ThreeFrames", AfterThreeFrames, 3, 1, "5:4"},
                      WaitCase{"ThreeFramesFromStep8", AfterThreeFrames, 8, 1, "5:4"},
                      WaitCase{"OneSecond", AfterOneSecond, 3, 1, "62:4"},
                      WaitCase{"HalfSpeed", AfterThreeFrames, 3, 0.5f, "8:4"},
                      WaitCase{"StoppedTime", AfterThreeFrames, 3, 0, ""},
                      WaitCase{"RealtimeInStoppedTime", AfterThreeRealFrames, 3, 0, "5:4"},
                      WaitCase{"EndOfFrame", AfterEndOfFrame, 3, 1, "2:8"},
                      WaitCase{"EndOfFrameFromStep4", AfterEndOfFrame, 4, 1, "2:8"},
                      WaitCase{"EndOfFrameFromStep8", AfterEndOfFrame, 8, 1, "3:8"},
                      WaitCase{"Until", UntilFrameFour, 3, 1, "4:4"},
                      WaitCase{"UntilAlreadyTrue", UntilAlreadyTrue, 3, 1, "2:3"},
                      WaitCase{"While", WhileBeforeFrameFour, 3, 1, "4:4"},
                      WaitCase{"TaskDelay", AfterDelay, 3, 1, "5:4"},
                      WaitCase{"TaskYield", AfterYield, 3, 1, "3:4"}),
    [](const auto& info) { return std::string(info.param.Name); });

using RoutineScheduling = FrameDriver;

Routine Callee(FrameDriver& d) {
    d.Mark("callee");
    co_await NextFrame{};
    d.Mark("callee resumed");
}
Routine InstantCallee(FrameDriver& d) {
    d.Mark("instant callee");
    co_return;
}
// Awaits one routine that finishes without suspending and one that waits a frame, so both ways of
// returning to a caller are used.
Routine Caller(FrameDriver& d) {
    d.Mark("caller");
    co_await InstantCallee(d);
    co_await Callee(d);
    d.Mark("caller resumed");
}

// Awaiting costs no extra frame in either direction. The callee's first part runs inside the
// caller's start in step 3, and the caller goes on in the same step 4 in which the callee
// finishes.
TEST_F(RoutineScheduling, AwaitedRoutineRunsAtOnceAndItsCallerResumesInTheSameStep) {
    AtStep3(1, [&] { Scheduler.Start(Caller(*this)); });
    RunFrames(3);
    EXPECT_EQ(Events, (std::vector<std::string>{"caller@1:3", "instant callee@1:3", "callee@1:3",
                                                "callee resumed@2:4", "caller resumed@2:4"}));
    EXPECT_EQ(Scheduler.RunningCount(), 0u);
}

Routine Throws(FrameDriver&) {
    co_await NextFrame{};
    throw std::runtime_error("boom");
}
// The exception leaves the callee through co_await and can be caught there like one from an
// ordinary call.
Routine CatchesCallee(FrameDriver& d) {
    try {
        co_await Throws(d);
    } catch (const std::runtime_error& e) {
        d.Mark(std::string("caught ") + e.what());
    }
}
Routine LetsCalleeThrow(FrameDriver& d) {
    co_await Throws(d);
    d.Mark("not reached");
}
// Throws from the condition itself, which the scheduler is evaluating at that moment, and not from
// the routine's body.
Routine PredicateThrows(FrameDriver& d) {
    co_await WaitUntil([&d]() -> bool {
        if (d.Time.FrameCount() >= 3) {
            throw std::runtime_error("bad predicate");
        }
        return false;
    });
    d.Mark("not reached");
}

TEST_F(RoutineScheduling, ExceptionsEndTheRoutineAndAreLoggedOnce) {
    RoutineHandle caught = Scheduler.Start(CatchesCallee(*this));
    RoutineHandle thrown = Scheduler.Start(Throws(*this));
    RoutineHandle passedUp = Scheduler.Start(LetsCalleeThrow(*this));
    RoutineHandle predicate = Scheduler.Start(PredicateThrows(*this));
    RunFrames(4);
    EXPECT_EQ(Events, (std::vector<std::string>{"caught boom@1:4"}));
    // Four routines, three errors: the caught exception is not logged, and the one passed up
    // through a caller is logged once, not once per level.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Exception in routine: boom", "Exception in routine: boom",
                                                  "Exception in routine: bad predicate"}));
    for (RoutineHandle handle : {caught, thrown, passedUp, predicate}) {
        EXPECT_FALSE(Scheduler.IsRunning(handle));
    }
}

// Loops until it is stopped, so the guard's mark shows when its frame is destroyed. The name is
// taken by value because the coroutine outlives the call that started it, and a reference to a
// temporary string would dangle after the first wait.
Routine Guarded(FrameDriver& d, std::string name) {
    FrameDriver::Guard guard{d, name};
    while (true) {
        co_await NextFrame{};
        d.Mark(name);
    }
}

TEST_F(RoutineScheduling, StopFromOutsideDestroysTheFrameAtOnce) {
    RoutineHandle handle = Scheduler.Start(Guarded(*this, "a"));
    RunFrame();
    Scheduler.Stop(handle);
    // The mark reads 1:0 because Stop was called between frames and destroyed the frame before
    // returning. Taking the events also clears them for the check after the next two frames.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"a@1:4", "a destroyed@1:0"}));
    EXPECT_FALSE(Scheduler.IsRunning(handle));
    EXPECT_EQ(Scheduler.RunningCount(), 0u);
    RunFrames(2);
    EXPECT_TRUE(Events.empty());

    // Stale and empty handles are harmless, and a stale handle never names the slot's next routine.
    RoutineHandle next = Scheduler.Start(Guarded(*this, "b"));
    // The slot is reused, so both handles carry the same Index. The old one must still be told
    // apart, or stopping it would end routine b.
    EXPECT_EQ(next.Index, handle.Index);
    Scheduler.Stop(handle);
    Scheduler.Stop({});
    EXPECT_TRUE(Scheduler.IsRunning(next));
    EXPECT_FALSE(Scheduler.IsRunning(handle));
}

// The handle comes in by reference because it is not known until Start returns. The body may
// therefore read it only after its first wait.
Routine StopsItself(FrameDriver& d, RoutineHandle& self) {
    FrameDriver::Guard guard{d, "self"};
    co_await NextFrame{};
    d.Scheduler.Stop(self);
    d.Mark(d.Scheduler.IsRunning(self) ? "still running" : "stopped");
    co_await NextFrame{};
    d.Mark("resumed after stop");
}

// A running coroutine's frame cannot be destroyed under it. Stop makes IsRunning false at once,
// the code runs on to its next co_await, and the frame goes there, still in step 4 of frame 1.
TEST_F(RoutineScheduling, StopFromInsideItselfEndsAtTheNextSuspension) {
    RoutineHandle self;
    self = Scheduler.Start(StopsItself(*this, self));
    RunFrames(3);
    EXPECT_EQ(Events, (std::vector<std::string>{"stopped@1:4", "self destroyed@1:4"}));
    EXPECT_EQ(Scheduler.RunningCount(), 0u);
}

// The condition stops its own routine and then reports true. The stop has to win over the result,
// so the last mark must not appear.
Routine ConditionStopsItsRoutine(FrameDriver& d, RoutineHandle& self) {
    FrameDriver::Guard guard{d, "self"};
    co_await WaitUntil([&] {
        if (d.Time.FrameCount() < 2) {
            return false;
        }
        d.Scheduler.Stop(self);
        return true;
    });
    d.Mark("resumed after stop");
}

TEST_F(RoutineScheduling, ConditionThatStopsItsRoutineDoesNotResumeIt) {
    RoutineHandle self;
    self = Scheduler.Start(ConditionStopsItsRoutine(*this, self));
    RunFrames(3);
    EXPECT_EQ(Events, (std::vector<std::string>{"self destroyed@2:4"}));
}

// Marks after the stop, so the order of events shows whether the victim's frame went during the
// call or later.
Routine StopsOther(FrameDriver& d, RoutineHandle& other) {
    co_await NextFrame{};
    d.Scheduler.Stop(other);
    d.Mark("stopper");
}

// The stopper is started first and so resumes first. The victim's destruction is marked after
// "stopper", so a stop made during the resume step is carried out later in that step, yet before
// the victim would have had its turn.
TEST_F(RoutineScheduling, StopFromAnotherRoutineTakesEffectBeforeTheVictimResumes) {
    RoutineHandle victim;
    Scheduler.Start(StopsOther(*this, victim));
    victim = Scheduler.Start(Guarded(*this, "victim"));  // due in the same step, after the stopper
    RunFrames(2);
    EXPECT_EQ(Events, (std::vector<std::string>{"stopper@1:4", "victim destroyed@1:4"}));
}

Routine AwaitsGuarded(FrameDriver& d) {
    FrameDriver::Guard guard{d, "caller"};
    co_await Guarded(d, "callee");
    d.Mark("caller resumed");
}

// The handle names the whole chain of awaiting routines. The chain is torn down from the inside
// out, the callee's locals before the caller's, and both go within the Stop call.
TEST_F(RoutineScheduling, StoppingACallerDestroysTheRoutinesItAwaits) {
    RoutineHandle handle = Scheduler.Start(AwaitsGuarded(*this));
    RunFrame();
    Scheduler.Stop(handle);
    RunFrame();
    EXPECT_EQ(Events,
              (std::vector<std::string>{"callee@1:4", "callee destroyed@1:0", "caller destroyed@1:0"}));
}

// The callee stops the routine it runs in and then finishes without another suspension, so the
// stop has to be noticed on the way back to the caller.
Routine CalleeStopsItsRoutine(FrameDriver& d, RoutineHandle& routine) {
    co_await NextFrame{};
    d.Scheduler.Stop(routine);
    d.Mark("callee after stop");
}
Routine AwaitsStoppingCallee(FrameDriver& d, RoutineHandle& self) {
    FrameDriver::Guard guard{d, "caller"};
    co_await CalleeStopsItsRoutine(d, self);
    d.Mark("caller resumed");
}

TEST_F(RoutineScheduling, CallerOfACalleeThatStopsTheRoutineNeverResumes) {
    RoutineHandle self;
    self = Scheduler.Start(AwaitsStoppingCallee(*this, self));
    RunFrames(2);
    EXPECT_EQ(Events, (std::vector<std::string>{"callee after stop@1:4", "caller destroyed@1:4"}));
}

// Owners are compared by address, and the two ints serve as nothing but distinct addresses.
// Routines a and c share one owner, so stopping it leaves b.
TEST_F(RoutineScheduling, StopAllStopsOnlyThatOwnersRoutines) {
    int first = 0;
    int second = 0;
    RoutineHandle a = Scheduler.Start(Guarded(*this, "a"), &first);
    RoutineHandle b = Scheduler.Start(Guarded(*this, "b"), &second);
    RoutineHandle c = Scheduler.Start(Guarded(*this, "c"), &first);
    Scheduler.StopAll(&first);
    EXPECT_FALSE(Scheduler.IsRunning(a));
    EXPECT_TRUE(Scheduler.IsRunning(b));
    EXPECT_FALSE(Scheduler.IsRunning(c));
    EXPECT_EQ(Scheduler.RunningCount(), 1u);
    // Throws away the marks left by destroying a and c, so the final list holds just what happens
    // in the frame.
    TakeEvents();
    RunFrame();
    EXPECT_EQ(Events, (std::vector<std::string>{"b@1:4"}));
}

Routine StartsAnother(FrameDriver& d) {
    co_await NextFrame{};
    d.Scheduler.Start(Callee(d));
    d.Mark("starter");
}

// The "callee" mark comes before "starter" because Start returns only once the new routine waits.
// That wait began during step 4 of frame 1, so the running step does not pick it up and it resumes
// in frame 2.
TEST_F(RoutineScheduling, RoutineStartedInAResumeStepRunsAtOnceUntilItsFirstWait) {
    Scheduler.Start(StartsAnother(*this));
    RunFrames(3);
    EXPECT_EQ(Events, (std::vector<std::string>{"callee@1:4", "starter@1:4", "callee resumed@2:4"}));
}

Routine MarksAfter(FrameDriver& d, std::string name, double seconds) {
    co_await WaitSeconds{seconds};
    d.Mark(name);
}
Routine MarksWhenFrame(FrameDriver& d, std::string name, uint64_t frame) {
    co_await WaitUntil([&d, frame] { return d.Time.FrameCount() >= frame; });
    d.Mark(name);
}

// Waits of different kinds share one order, set by when each wait began and not by when its
// routine was started. The looping routine is started first, but it begins a new wait every frame
// and so falls behind the other two.
TEST_F(RoutineScheduling, DueWaitsResumeInTheOrderTheyBegan) {
    AtStep3(2, [&] {
        Scheduler.Start(Guarded(*this, "every frame"));
        Scheduler.Start(MarksAfter(*this, "seconds", 0.05));
        Scheduler.Start(MarksWhenFrame(*this, "until", 5));
    });
    RunFrames(5);
    // By frame 5 the looping routine's wait began in frame 4, after the other two.
    EXPECT_EQ(Events, (std::vector<std::string>{"every frame@3:4", "every frame@4:4", "seconds@5:4",
                                                "until@5:4", "every frame@5:4"}));
}

// Both waits begin before this scheduler has seen a clock. They must still count from frame 1: the
// next frame is 2, not the first resume in frame 1, and 0.05 s ends three frames later in 4. The
// loop repeats RunFrame's steps by hand because RunFrame drives the fixture's own scheduler.
TEST_F(RoutineScheduling, SchedulerWithoutAClockLearnsItAtTheFirstResume) {
    RoutineScheduler unbound;  // as the engine makes it
    for (int i = 0; i < 5; ++i) {
        Time.BeginFrame(kFrame);
        Step = 3;
        if (Time.FrameCount() == 1) {
            unbound.Start(AfterNextFrame(*this));
            unbound.Start(MarksAfter(*this, "seconds", 0.05));
        }
        Step = 4;
        unbound.ResumeFrame(Time);
    }
    EXPECT_EQ(Events, (std::vector<std::string>{"resumed@2:4", "seconds@4:4"}));
}

Task<> WaitsLong(FrameDriver& d, RoutineScheduler& scheduler) {
    FrameDriver::Guard guard{d, "task"};
    co_await Delay(scheduler, 10);
}

// The task is declared outside the block so that it outlives the scheduler it waits on and can be
// asked how it ended. Destroying the scheduler first stops the routine, then cancels the
// ten-second delay, which unwinds the task and its guard. Cancellation must not be logged as an
// error.
TEST_F(RoutineScheduling, DestroyingTheSchedulerStopsRoutinesAndCancelsWaitingTasks) {
    Task<> task;
    {
        RoutineScheduler local(&Time);
        local.Start(Guarded(*this, "routine"));
        task = WaitsLong(*this, local);
        EXPECT_FALSE(task.IsCompleted());
    }
    EXPECT_EQ(Events, (std::vector<std::string>{"routine destroyed@0:0", "task destroyed@0:0"}));
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_TRUE(Errors().empty());
}

// Calls the resume step from within itself, while the scheduler is still working through the
// routines due in this frame.
Routine ResumesFromInside(FrameDriver& d) {
    co_await NextFrame{};
    d.Scheduler.ResumeFrame(d.Time);
    d.Mark("inside");
}

// The nested call logs one error and resumes nothing: "other" comes after "inside", in its normal
// turn, and once.
TEST_F(RoutineScheduling, ResumeStepCalledFromInsideARoutineIsRefused) {
    Scheduler.Start(ResumesFromInside(*this));
    Scheduler.Start(Guarded(*this, "other"));
    RunFrame();
    EXPECT_EQ(Events, (std::vector<std::string>{"inside@1:4", "other@1:4"}));
    EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
}  // namespace engine
