/*
 * Exercises the tween manager by advancing it with chosen time steps and comparing animated
 * values, callback order and handle state with results worked out by hand. The manager reads a
 * start value through a getter, writes eased values through a setter on each update, and runs
 * callbacks on the way; Tween handles configure and control the animation afterwards. The tests go
 * from interpolation through timing and loops to control calls, and end with callbacks that change
 * tweens while an update is in progress. Getters and setters hold references to test variables, so
 * those variables must outlive their tweens.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

namespace engine::tween {
namespace {

using Calls = std::vector<std::string>;

// A float animated by the tweens under test, plus a log of callbacks in the order they ran.
class TweenTest : public ::testing::Test {
protected:
    // Linear easing keeps expected values simple: 0 to 10 over 1 s moves 2.5 per quarter second.
    // The target is captured by reference, so it has to stay alive until the tween ends or is
    // killed.
    Tween Float(float& target, float end, float duration) {
        return tweens.To([&target] { return target; }, [&target](float v) { target = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    Tween Float(float end, float duration) { return Float(value, end, duration); }
    std::function<void()> Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
    // Advances in quarter seconds, which add up exactly.
    void Run(float seconds, float step = 0.25f) {
        // Rounding to the nearest count keeps a quotient that falls just under a whole number from
        // losing a step. Run(1.75f) makes 7 updates.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / step)); ++i) {
            tweens.Update(step, step);
        }
    }

    TweenManager tweens;
    float value = 0;
    Calls calls;
};

// ---- Values -----------------------------------------------------------------------------------------------

struct EasedCase {
    Ease Curve;
    float Time;
    float Expected;
};

// Each case makes a single update straight to its time, so the value depends on the curve and not
// on earlier steps. OutQuad at 0.5 s of 2 s is 1 - 0.75 * 0.75 = 0.4375, hence 43.75. OutBack and
// OutElastic exceed 100 because those curves overshoot, so results must not be clamped to the end
// value.
TEST_F(TweenTest, EasedValuesAtChosenTimes) {
    // 0 -> 100 over 2 s.
    const EasedCase cases[] = {
        {Ease::Linear, 0.5f, 25.0f},        {Ease::OutQuad, 0.5f, 43.75f},
        {Ease::InCubic, 1.0f, 12.5f},       {Ease::OutBack, 1.0f, 108.76975f},
        {Ease::InOutSine, 0.5f, 14.64466f}, {Ease::OutBounce, 1.0f, 76.5625f},
        {Ease::InExpo, 2.0f, 100.0f},       {Ease::OutElastic, 0.2f, 125.0f},
    };
    for (const EasedCase& c : cases) {
        value = 0;
        Float(100, 2).SetEase(c.Curve);
        tweens.Update(c.Time, c.Time);
        EXPECT_NEAR(value, c.Expected, 1e-3f) << EaseName(c.Curve) << " at " << c.Time;
        // A tween left over from this case would keep writing to the same value during the next
        // one.
        tweens.KillAll();
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    // Calls To directly because the Float helper would replace the default ease with Linear.
    // Halfway, OutQuad gives 1 - 0.5 * 0.5 = 0.75.
    tweens.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, EveryValueKindInterpolates) {
    int count = 0;
    double money = 0;
    glm::vec2 v2(0);
    glm::vec3 v3(0);
    glm::vec4 v4(0);
    Color tint(0, 0, 0, 0);
    // The quaternion constructor takes w first, so this is the identity rotation.
    glm::quat turn(1, 0, 0, 0);
    tweens.To([&] { return count; }, [&](int v) { count = v; }, 10, 1).SetEase(Ease::Linear);
    // Neither 1e12 nor 5e11 fits a float exactly, so the exact checks below fail if doubles are
    // interpolated in single precision.
    tweens.To([&] { return money; }, [&](double v) { money = v; }, 1e12, 1).SetEase(Ease::Linear);
    tweens.To([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(2, 4), 1).SetEase(Ease::Linear);
    tweens.To([&] { return v3; }, [&](glm::vec3 v) { v3 = v; }, glm::vec3(2, 4, 6), 1).SetEase(Ease::Linear);
    tweens.To([&] { return v4; }, [&](glm::vec4 v) { v4 = v; }, glm::vec4(2, 4, 6, 8), 1)
        .SetEase(Ease::Linear);
    tweens.To([&] { return tint; }, [&](Color c) { tint = c; }, Color(1, 0.5f, 0, 1), 1)
        .SetEase(Ease::Linear);
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    tweens.To([&] { return turn; }, [&](glm::quat q) { turn = q; }, quarterTurn, 1).SetEase(Ease::Linear);

    tweens.Update(0.25f, 0.25f);
    EXPECT_EQ(count, 3);  // 2.5 rounds away from zero
    tweens.Update(0.25f, 0.25f);
    EXPECT_EQ(count, 5);
    EXPECT_DOUBLE_EQ(money, 5e11);
    EXPECT_EQ(v2, glm::vec2(1, 2));
    EXPECT_EQ(v3, glm::vec3(1, 2, 3));
    EXPECT_EQ(v4, glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(tint, Color(0.5f, 0.25f, 0, 0.5f));
    EXPECT_NEAR(glm::degrees(glm::angle(turn)), 45.0f, 1e-3f);
    EXPECT_NEAR(glm::axis(turn).y, 1.0f, 1e-5f);
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(count, 10);
    EXPECT_DOUBLE_EQ(money, 1e12);
    // A quaternion and its negation describe the same rotation, so the sign of the dot product is
    // ignored.
    EXPECT_NEAR(std::abs(glm::dot(turn, quarterTurn)), 1.0f, 1e-6f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// From 10 to 350 degrees the short way is 20 degrees backwards, which puts the midpoint at 0.
// Interpolating the angles as plain numbers would give 180.
TEST_F(TweenTest, RotationTakesTheShortWayRound) {
    glm::quat turn = glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0));
    const glm::quat goal = glm::angleAxis(glm::radians(350.0f), glm::vec3(0, 1, 0));
    tweens.To([&] { return turn; }, [&](glm::quat q) { turn = q; }, goal, 1).SetEase(Ease::Linear);
    tweens.Update(0.5f, 0.5f);
    EXPECT_NEAR(glm::degrees(glm::angle(turn)), 0.0f, 1e-2f);  // through 0, not through 180
}

TEST_F(TweenTest, FromAndRelative) {
    value = 10;
    // From swaps the direction: the given 3 becomes the start and the current 10 the end, so
    // halfway is 6.5.
    Float(3, 1).From();
    EXPECT_FLOAT_EQ(value, 3);  // at once, before any update
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, 6.5f);
    tweens.KillAll();

    value = 10;
    // The relative form starts at an offset from the current value, 10 + 2 = 12, and returns to
    // 10.
    Float(2, 1).From(true);
    EXPECT_FLOAT_EQ(value, 12);
    Run(1);
    EXPECT_FLOAT_EQ(value, 10);

    value = 10;
    // The end becomes 10 + 5 = 15, so halfway is 12.5.
    Float(5, 1).SetRelative();
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, 12.5f);
}

// ---- Timing -----------------------------------------------------------------------------------------------

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValue) {
    Float(10, 1).SetDelay(0.5f).OnStart(Note("start"));
    tweens.Update(0.25f, 0.25f);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(calls.empty());
    value = 2;  // changed while the tween waits: it starts from here
    // The delay is used up exactly here. The tween starts with no play time yet, so it reads 2 as
    // its start and leaves it there; half a second later it is at 2 + 8 / 2 = 6.
    tweens.Update(0.25f, 0.25f);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(calls, Calls{"start"});
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, 6);
}

struct LoopCase {
    LoopType Type;
    int Loops;
    float Time;
    float Expected;
};

// A time exactly on a boundary belongs to the loop that just ended: Restart at 2.0 shows 10, not
// 0. Yoyo runs odd-numbered loops backwards, counting from 0, so 1.25 gives 7.5 and two loops
// finish at 0. Incremental adds the distance of the finished loops, so 1.5 gives 10 + 5 = 15. A
// loop count of -1 repeats without end.
TEST_F(TweenTest, LoopValuesAcrossLoopBoundaries) {
    // 0 -> 10 over 1 s per loop.
    const LoopCase cases[] = {
        {LoopType::Restart, 3, 0.5f, 5},
        {LoopType::Restart, 3, 1.25f, 2.5f},
        {LoopType::Restart, 3, 2.0f, 10},
        {LoopType::Restart, 3, 2.75f, 7.5f},
        {LoopType::Restart, 3, 3.0f, 10},
        {LoopType::Yoyo, 3, 1.25f, 7.5f},
        {LoopType::Yoyo, 3, 1.75f, 2.5f},
        {LoopType::Yoyo, 3, 2.25f, 2.5f},
        {LoopType::Yoyo, 2, 2.0f, 0},
        {LoopType::Incremental, 3, 1.5f, 15},
        {LoopType::Incremental, 3, 2.75f, 27.5f},
        {LoopType::Incremental, 3, 3.0f, 30},
        {LoopType::Restart, -1, 10.25f, 2.5f},
        {LoopType::Yoyo, -1, 11.25f, 7.5f},
    };
    for (const LoopCase& c : cases) {
        value = 0;
        Tween t = Float(10, 1).SetLoops(c.Loops, c.Type);
        Run(c.Time);
        EXPECT_FLOAT_EQ(value, c.Expected) << static_cast<int>(c.Type) << " x" << c.Loops << " at " << c.Time;
        // With one second per loop, a finite tween is removed once the time reaches its loop
        // count; an endless one stays active.
        EXPECT_EQ(t.IsActive(), c.Loops < 0 || c.Time < c.Loops);
        tweens.KillAll();
    }
}

TEST_F(TweenTest, ElapsedDurationAndLoopsAreReported) {
    Tween t = Float(10, 1).SetDelay(0.5f).SetLoops(2);
    Run(1.75f);
    // Elapsed leaves out the delay: 1.75 - 0.5 = 1.25, which is one finished loop plus a quarter
    // second.
    EXPECT_FLOAT_EQ(t.Elapsed(), 1.25f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    EXPECT_FLOAT_EQ(t.Duration(), 1);
    // Passing true covers the loops together, again without the delay; endless loops make it
    // infinite.
    EXPECT_FLOAT_EQ(t.Duration(true), 2);
    t.SetLoops(-1);
    EXPECT_EQ(t.Duration(true), std::numeric_limits<float>::infinity());
}

TEST_F(TweenTest, CallbacksRunInLifecycleOrder) {
    Float(10, 0.5f)
        .SetLoops(2)
        .OnStart(Note("start"))
        .OnUpdate(Note("update"))
        .OnStepComplete(Note("step"))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    // Each loop takes two quarter-second updates. On an update that finishes a loop, OnUpdate runs
    // before OnStepComplete, and on the last one OnComplete and OnKill follow. The two updates
    // left after the end add nothing.
    Run(1.5f);
    EXPECT_EQ(calls,
              (Calls{"start", "update", "update", "step", "update", "update", "step", "complete", "kill"}));
}

TEST_F(TweenTest, ScaledTweensStopAtTimeScaleZeroUnscaledOnesGoOn) {
    float menu = 0;
    Float(10, 1);
    Float(menu, 10, 1).SetUpdate(true);
    // The first argument is the scaled time step and the second the unscaled one. SetUpdate(true)
    // makes a tween follow the second, so a menu can animate while the game is stopped.
    tweens.Update(0, 0.5f);
    EXPECT_EQ(value, 0);
    EXPECT_FLOAT_EQ(menu, 5);
    tweens.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_FLOAT_EQ(menu, 7.5f);
}

// ---- Control ----------------------------------------------------------------------------------------------

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    struct Case {
        bool Complete;
        float Expected;
        Calls ExpectedCalls;
    };
    for (const Case& c : {Case{false, 5, {"kill"}}, Case{true, 10, {"complete", "kill"}}}) {
        value = 0;
        calls.clear();
        Tween t = Float(10, 1).OnComplete(Note("complete")).OnKill(Note("kill"));
        tweens.Update(0.5f, 0.5f);
        // Kill acts at once, without waiting for an update: a plain kill leaves the value at 5,
        // while a completing kill writes the end value and runs OnComplete before OnKill.
        t.Kill(c.Complete);
        EXPECT_FLOAT_EQ(value, c.Expected);
        EXPECT_EQ(calls, c.ExpectedCalls);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(tweens.ActiveCount(), 0u);
        tweens.Update(0.25f, 0.25f);
        EXPECT_FLOAT_EQ(value, c.Expected);
        EXPECT_EQ(calls, c.ExpectedCalls);
    }
}

// The five-second delay has not passed, so the start value was never captured; the end must still
// be written.
TEST_F(TweenTest, KillCompletingATweenThatNeverStartedJumpsToTheEnd) {
    Float(10, 1).SetDelay(5).Kill(true);
    EXPECT_FLOAT_EQ(value, 10);
}

TEST_F(TweenTest, RewindGoesBackPausedWithTheDelayAndKillsNothing) {
    Tween t = Float(10, 1).SetDelay(0.5f).OnStart(Note("start")).OnKill(Note("kill"));
    Run(1);
    EXPECT_FLOAT_EQ(value, 5);
    t.Rewind();
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Run(1);
    EXPECT_EQ(value, 0);
    t.Play();
    tweens.Update(0.25f, 0.25f);
    EXPECT_EQ(value, 0);  // waiting out the delay again
    // The delay has 0.25 s left after the previous update, so this one spends half its time
    // waiting and half playing, which gives 2.5. OnStart runs a second time because the rewind put
    // the tween back before its start.
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_EQ(calls, (Calls{"start", "start"}));
}

TEST_F(TweenTest, KeptTweenCanBeRestartedAfterCompleting) {
    // Without auto-kill a finished tween stays active but stops playing, so its handle can still
    // restart it. OnKill waits for the explicit Kill.
    Tween t = Float(10, 1).SetAutoKill(false).OnComplete(Note("complete")).OnKill(Note("kill"));
    Run(1);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(calls, Calls{"complete"});
    t.Restart();
    EXPECT_EQ(value, 0);
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, 5);
    t.Kill();
    EXPECT_EQ(calls, (Calls{"complete", "kill"}));
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    Tween t = Float(10, 1);
    tweens.Update(0.25f, 0.25f);
    t.Pause();
    Run(1);
    EXPECT_FLOAT_EQ(value, 2.5f);
    t.Play();
    tweens.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenTest, GotoJumpsSilentlyAndCompletesAtTheEnd) {
    Tween t = Float(10, 1).SetLoops(2).OnStepComplete(Note("step")).OnComplete(Note("complete"));
    // 1.25 s is a quarter into the second loop. Goto sets the value and the loop count without
    // running the step callback, and leaves the tween paused unless its second argument is true.
    t.Goto(1.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(t.CompletedLoops(), 1);
    Run(1);
    EXPECT_FLOAT_EQ(value, 2.5f);
    t.Goto(0.5f, true);
    EXPECT_FLOAT_EQ(value, 5);
    tweens.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 7.5f);
    EXPECT_TRUE(calls.empty());
    // A time past the two-second total is limited to the end. That counts as completion, so
    // OnComplete runs and auto-kill follows, though the skipped loops still report no steps.
    t.Goto(5);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(calls, Calls{"complete"});
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CompleteJumpsToTheEndOnlyForFiniteLoops) {
    Tween t = Float(10, 1)
                  .SetLoops(3)
                  .OnStepComplete(Note("step"))
                  .OnComplete(Note("complete"))
                  .OnKill(Note("kill"));
    t.Complete();
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(calls, (Calls{"complete", "kill"}));

    calls.clear();
    value = 0;
    // Passing true reports the skipped loops, one step call for each of the three, before
    // OnComplete.
    Float(10, 1).SetLoops(3).OnStepComplete(Note("step")).OnComplete(Note("complete")).Complete(true);
    EXPECT_EQ(calls, (Calls{"step", "step", "step", "complete"}));

    value = 0;
    Tween forever = Float(10, 1).SetLoops(-1);
    tweens.Update(0.5f, 0.5f);
    // An endless tween has no end to jump to, so Complete leaves it playing at 5.
    forever.Complete();
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_TRUE(forever.IsActive());
    forever.Kill(true);  // ends where the current loop ends
    EXPECT_FLOAT_EQ(value, 10);
}

TEST_F(TweenTest, ByTargetKillsRewindsAndCompletesOnlyThatTarget) {
    struct Case {
        const char* Name;
        // Returns how many tweens the operation affected, which is 2 for the chest in each case.
        std::function<int(TweenManager&, const void*)> Op;
        float Expected;
        bool StillActive;
    };
    const Case cases[] = {
        {"kill", [](TweenManager& m, const void* t) { return m.KillTweensOf(t); }, 5, false},
        {"kill+complete", [](TweenManager& m, const void* t) { return m.KillTweensOf(t, true); }, 10, false},
        {"rewind", [](TweenManager& m, const void* t) { return m.RewindTweensOf(t); }, 0, true},
        {"reset", [](TweenManager& m, const void* t) { return m.ResetTweensOf(t); }, 0, false},
        {"complete", [](TweenManager& m, const void* t) { return m.CompleteTweensOf(t); }, 10, false},
    };
    // Only the addresses matter: targets are compared by identity, so two variables with equal
    // contents still count as different targets.
    const int chest = 0, coin = 0;
    for (const Case& c : cases) {
        float a = 0, b = 0, other = 0;
        Tween ta = Float(a, 10, 1).SetTarget(&chest);
        Float(b, 10, 1).SetTarget(&chest);
        Tween to = Float(other, 10, 1).SetTarget(&coin);
        tweens.Update(0.5f, 0.5f);
        EXPECT_TRUE(tweens.IsTweening(&chest));
        EXPECT_EQ(c.Op(tweens, &chest), 2) << c.Name;
        EXPECT_FLOAT_EQ(a, c.Expected) << c.Name;
        EXPECT_FLOAT_EQ(b, c.Expected) << c.Name;
        EXPECT_EQ(ta.IsActive(), c.StillActive) << c.Name;
        // Holds for the rewind case too, where the tweens are still active: a paused tween does
        // not count as tweening.
        EXPECT_FALSE(tweens.IsTweening(&chest)) << c.Name;
        EXPECT_FLOAT_EQ(other, 5) << c.Name;
        EXPECT_TRUE(to.IsPlaying()) << c.Name;
        // The tweens refer to variables local to this iteration, so none may survive it.
        tweens.KillAll();
    }
}

// A handle must recognise that its slot now belongs to another tween. If it did not, the delay,
// pause or kill sent through the old handle would hit the fresh tween, and its value would not
// reach 5.
TEST_F(TweenTest, StaleHandlesDoNothingEvenAfterTheirSlotIsReused) {
    Tween old = Float(10, 1);
    old.Kill();
    tweens.Update(0, 0);  // recycles the slot
    float other = 0;
    Tween fresh = Float(other, 10, 1);
    old.SetDelay(5).SetLoops(3).Pause();
    old.Kill();
    old.Complete();
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(other, 5);

    // A default handle refers to no tween, yet its calls can still be chained and its queries
    // return false or zero.
    Tween none;
    none.SetEase(Ease::InBack).Kill(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(none.Elapsed(), 0);
}

TEST_F(TweenTest, ObjectsFindTheTweenManagerOfTheirScene) {
    Scene served;
    served.SetService<TweenManager>(&tweens);
    Scene bare;
    EXPECT_EQ(SceneTweens(served.CreateObject("Served")), &tweens);
    // A scene without the service yields null, so callers have to check before creating tweens.
    EXPECT_EQ(SceneTweens(bare.CreateObject("Bare")), nullptr);
}

// ---- Callbacks that change tweens during Update -----------------------------------------------------------

TEST_F(TweenTest, CallbackKillingItsOwnTweenStopsItThere) {
    // Midway, and on the very update that reaches the end: no completion after the kill.
    for (float killAt : {5.0f, 10.0f}) {
        value = 0;
        calls.clear();
        // Declared before the assignment because the callback captures the handle by reference and
        // reads it later, once it refers to the new tween.
        Tween t;
        t = Float(10, 1).OnUpdate([&] {
            if (value >= killAt) {
                t.Kill();
            }
        });
        t.OnStepComplete(Note("step")).OnComplete(Note("complete")).OnKill(Note("kill"));
        Run(1.5f);
        EXPECT_FLOAT_EQ(value, killAt);
        EXPECT_EQ(calls, Calls{"kill"}) << killAt;
        EXPECT_FALSE(t.IsActive());
    }
}

// The first loop ends at 1 s and its callback rewinds, which also pauses. The rest of that update
// must not write a value or count the loop, and the remaining two seconds pass without effect.
TEST_F(TweenTest, CallbackRewindingItsOwnTweenStopsTheUpdate) {
    Tween t;
    t = Float(10, 1).SetLoops(3).OnStepComplete([&] { t.Rewind(); }).OnComplete(Note("complete"));
    Run(3);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(t.CompletedLoops(), 0);
    EXPECT_TRUE(calls.empty());
}

// A restart inside OnComplete has to cancel the automatic kill that would follow it. Plays end at
// 1 s and 2 s, so after 2.5 s the third is halfway at 5; it ends at 3 s without a restart, and
// OnKill runs that one time.
TEST_F(TweenTest, CallbackRestartingItsOwnTweenKeepsItAlive) {
    int plays = 0;
    Tween t;
    t = Float(10, 1).OnComplete([&] {
        if (++plays < 3) {
            t.Restart();
        }
    });
    t.OnKill(Note("kill"));
    Run(2.5f);
    EXPECT_EQ(plays, 2);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FLOAT_EQ(value, 5);
    Run(1);
    EXPECT_EQ(plays, 3);
    EXPECT_EQ(calls, Calls{"kill"});
}

TEST_F(TweenTest, CallbacksMayKillCreateAndCompleteOtherTweens) {
    float a = 0, b = 0, c = 0, made = 0;
    Tween ta, tb, tc;
    ta = Float(a, 10, 1).OnUpdate([&] {
        tb.Kill();  // later in the update order: it does not move this frame
        if (a >= 5) {
            tc.Complete();
        }
    });
    tb = Float(b, 10, 1).OnKill(Note("b.kill"));
    tc = Float(c, 10, 1).OnUpdate([&] {
        ta.Kill();  // earlier in the order: it already moved this frame
        // Adding a tween while the manager is walking its tweens must not disturb the walk. The
        // new one counts as active at once but first moves on the next update.
        Float(made, 10, 1);
    });
    tc.OnComplete(Note("c.complete"));
    tweens.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(a, 2.5f);
    EXPECT_EQ(b, 0);
    EXPECT_FLOAT_EQ(c, 2.5f);
    EXPECT_EQ(made, 0);  // made during the update: runs from the next one
    EXPECT_FALSE(ta.IsActive());
    EXPECT_EQ(calls, Calls{"b.kill"});
    // The third tween and the newly made one; the first two were killed during this update.
    EXPECT_EQ(tweens.ActiveCount(), 2u);
    tweens.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(made, 2.5f);
    EXPECT_FLOAT_EQ(c, 5);
}

// Complete is called from within the update that is still advancing the tween. That update must
// then stop, or it would overwrite the end value or complete the tween a second time.
TEST_F(TweenTest, CallbackCompletingItsOwnTweenCompletesOnce) {
    Tween t;
    t = Float(10, 1).OnUpdate([&] { t.Complete(); }).OnComplete(Note("complete")).OnKill(Note("kill"));
    tweens.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(calls, (Calls{"complete", "kill"}));
}

TEST_F(TweenTest, KillAllFromACallbackEndsEveryTween) {
    float other = 0;
    Float(10, 1).OnUpdate([&] { tweens.KillAll(); });
    Float(other, 10, 1).OnKill(Note("other.kill"));
    tweens.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    // The second tween is killed before its turn, so it never moves, but its OnKill still runs.
    EXPECT_EQ(other, 0);
    EXPECT_EQ(calls, Calls{"other.kill"});
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, UpdateFromInsideACallbackIsRefused) {
    // The counter covers the whole process, so the test compares against the count taken
    // beforehand.
    const uint64_t warnings = Log::Count(LogLevel::Warning);
    Float(10, 1).OnUpdate([&] { tweens.Update(1, 1); });
    tweens.Update(0.25f, 0.25f);
    // The nested call would have added a full second; the value stays where the outer quarter
    // second put it.
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1);
}

TEST_F(TweenTest, ThrowingCallbacksAreLoggedAndKillTheirTween) {
    auto sink = std::make_shared<MemoryLogSink>();
    Log::AddSink(sink);
    struct Case {
        const char* Where;
        std::function<void(Tween&, float&)> Arm;
    };
    const auto boom = [] { throw std::runtime_error("boom"); };
    const Case cases[] = {
        {"OnStart", [&](Tween& t, float&) { t.OnStart(boom); }},
        {"OnUpdate", [&](Tween& t, float&) { t.OnUpdate(boom); }},
        {"OnComplete", [&](Tween& t, float&) { t.SetEase(Ease::Linear).OnComplete(boom); }},
        {"setter",
         [&](Tween& t, float& v) {
             // Replaces the handle, so the OnKill added after arming belongs to the tween whose
             // setter throws. The tween made by Float keeps running and finishes normally.
             t = tweens.To([&v] { return v; }, [](float) { throw std::runtime_error("boom"); }, 1.0f, 0.25f);
         }},
    };
    for (const Case& c : cases) {
        float broken = 0, fine = 0;
        // The duration equals the single update below, so starting, updating and completing all
        // happen in it and whichever callback is armed gets its chance to throw.
        Tween t = Float(broken, 10, 0.25f);
        c.Arm(t, broken);
        t.OnKill(Note(std::string(c.Where) + ".kill"));
        Tween other = Float(fine, 10, 1);
        const uint64_t errors = Log::Count(LogLevel::Error);
        tweens.Update(0.25f, 0.25f);
        EXPECT_FALSE(t.IsActive()) << c.Where;
        EXPECT_EQ(Log::Count(LogLevel::Error), errors + 1) << c.Where;
        // A throw must not cut the update short: the tween after the broken one still moves by its
        // quarter second.
        EXPECT_FLOAT_EQ(fine, 2.5f) << c.Where;
        EXPECT_TRUE(other.IsActive()) << c.Where;
        tweens.KillAll();
    }
    std::vector<LogRecord> lines;
    sink->Read(0, lines);
    // Removed before the assertion, which leaves the test at once on failure and would otherwise
    // keep the sink registered for later tests.
    Log::RemoveSink(sink.get());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().Text.find("boom"), std::string::npos);
    // OnKill still runs on the broken tween so that clean-up code is not skipped.
    EXPECT_EQ(calls, (Calls{"OnStart.kill", "OnUpdate.kill", "OnComplete.kill", "setter.kill"}));
}

}  // namespace
}  // namespace engine::tween
