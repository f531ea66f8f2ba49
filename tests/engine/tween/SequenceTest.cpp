/*
 * Plays sequences on a hand-driven clock and checks where their tweens stand, when callbacks fire
 * and who owns what. Tests build a sequence from linear tweens on the fixture's x, y and z,
 * advance it with Run, then compare the floats and the log of names in calls. A sequence must be
 * built before its first update, since later additions are refused. Once added, a tween follows
 * its sequence's clock and is no longer counted as active on its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/tween/Tween.h"

namespace engine::tween {
namespace {

using Calls = std::vector<std::string>;

class SequenceTest : public ::testing::Test {
protected:
    Tween To(float& target, float end, float duration) {
        // The getter matters as much as the setter: a tween takes its start value from it when it
        // begins, which lets chained tweens carry on from one another. The target is held by
        // reference and must outlive the tween.
        return tweens.To([&target] { return target; }, [&target](float v) { target = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    Tween X(float end, float duration = 1) { return To(x, end, duration); }
    Tween Y(float end, float duration = 1) { return To(y, end, duration); }
    std::function<void()> Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
    // Advances in small equal steps so that callbacks and tween borders are met as in real frames.
    // The step count is rounded, so seconds should be a multiple of step: 0.75 gives 3 steps, but
    // 0.3 gives only 1. The default 0.25 is exact in binary, so the summed time does not drift.
    void Run(float seconds, float step = 0.25f) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / step)); ++i) {
            tweens.Update(step, step);
        }
    }

    TweenManager tweens;
    float x = 0, y = 0, z = 0;
    Calls calls;
};

// The second tween must start from 10, not from the 0 that x held when it was made: at 1.5 s it is
// halfway from 10 to 20, so x is 15.
TEST_F(SequenceTest, AppendedTweensPlayInTurnFromWhereThePreviousOneLeftOff) {
    Sequence s = tweens.Sequence();
    s.Append(X(10)).Append(X(20));
    EXPECT_FLOAT_EQ(s.Duration(), 2);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    const std::pair<float, float> expected[] = {{0.5f, 5}, {1.0f, 10}, {1.5f, 15}, {2.0f, 20}};
    float now = 0;
    for (auto [time, value] : expected) {
        Run(time - now);
        now = time;
        EXPECT_FLOAT_EQ(x, value) << "at " << time;
    }
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Y joins at 0, where X starts, and z runs from 0.5 to 1.5, which sets the length. At 1.0 s z is
// therefore halfway to 2.
TEST_F(SequenceTest, JoinStartsWithThePreviousTweenAndInsertAtItsTime) {
    Sequence s = tweens.Sequence();
    s.Append(X(10)).Join(Y(4)).Insert(0.5f, To(z, 2, 1));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(y, 2);
    EXPECT_EQ(z, 0);
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 4);
    EXPECT_FLOAT_EQ(z, 1);
    Run(0.5f);
    EXPECT_FLOAT_EQ(z, 2);
}

// In s, x rises from 0 to 1 s, rests until 1.5 and falls until 2.5. The prepended interval shifts
// the tween already in late, so y runs from 0.5 to 1.5 and stands at 0.75 * 4 = 3 after 1.25 s.
TEST_F(SequenceTest, IntervalsLeaveGaps) {
    Sequence s = tweens.Sequence();
    s.Append(X(10)).AppendInterval(0.5f).Append(X(0));
    Sequence late = tweens.Sequence();
    late.Append(Y(4)).PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    EXPECT_FLOAT_EQ(late.Duration(), 1.5f);
    Run(0.5f);
    EXPECT_EQ(y, 0);
    Run(0.75f);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 3);
    Run(0.75f);
    EXPECT_FLOAT_EQ(x, 5);
}

TEST_F(SequenceTest, CallbacksRunInTimelineOrder) {
    Sequence s = tweens.Sequence();
    s.AppendCallback(Note("cb0"))
        .Append(X(10).OnStart(Note("a.start")).OnComplete(Note("a.complete")))
        .AppendCallback(Note("cb1"))
        .Append(X(20).OnStart(Note("b.start")).OnComplete(Note("b.complete")))
        .InsertCallback(1.5f, Note("cb1.5"))
        .OnStart(Note("s.start"))
        .OnComplete(Note("s.complete"))
        .OnKill(Note("s.kill"));
    // The lists are cumulative because calls is not cleared between frames. At 1.0 s three things
    // fall together and must come in this order: the end of a, the callback placed there, then the
    // start of b. The callback inserted at 1.5 runs before b completes although it was added after
    // b.
    const std::pair<float, Calls> frames[] = {
        {0.5f, {"s.start", "cb0", "a.start"}},
        {1.0f, {"s.start", "cb0", "a.start", "a.complete", "cb1", "b.start"}},
        {1.5f, {"s.start", "cb0", "a.start", "a.complete", "cb1", "b.start", "cb1.5"}},
        {2.0f,
         {"s.start", "cb0", "a.start", "a.complete", "cb1", "b.start", "cb1.5", "b.complete", "s.complete",
          "s.kill"}},
    };
    for (const auto& [time, expected] : frames) {
        tweens.Update(0.5f, 0.5f);
        EXPECT_EQ(calls, expected) << "at " << time;
    }
}

struct SequenceLoopCase {
    LoopType Type;
    float Time;
    float Expected;
};

// A pass that ends exactly on a frame shows its end value: Restart at 2.0 gives 20, and only later
// time starts from 0 again. Yoyo at 2.5 is half a second into the way back, at timeline position
// 1.5, hence 15.
TEST_F(SequenceTest, LoopsApplyToTheWholeSequence) {
    // Two passes over x: 0 -> 10 -> 20, one second each.
    const SequenceLoopCase cases[] = {
        {LoopType::Restart, 2.0f, 20}, {LoopType::Restart, 2.5f, 5}, {LoopType::Restart, 3.5f, 15},
        {LoopType::Restart, 4.0f, 20}, {LoopType::Yoyo, 2.5f, 15},   {LoopType::Yoyo, 3.5f, 5},
        {LoopType::Yoyo, 4.0f, 0},
    };
    for (const SequenceLoopCase& c : cases) {
        // Tweens start from the current value, so x left over from the case before would shift the
        // result.
        x = 0;
        Sequence s = tweens.Sequence();
        s.Append(X(10)).Append(X(20)).SetLoops(2, c.Type);
        Run(c.Time);
        EXPECT_FLOAT_EQ(x, c.Expected) << static_cast<int>(c.Type) << " at " << c.Time;
        // Some cases stop in the middle of a pass, and a sequence still running would write to x
        // during the next one.
        tweens.KillAll();
    }
}

TEST_F(SequenceTest, CallbacksRunOnEveryPass) {
    int atStart = 0, atEnd = 0, middle = 0;
    Sequence restart = tweens.Sequence();
    restart.AppendCallback([&] { ++atStart; }).Append(X(10)).AppendCallback([&] { ++atEnd; }).SetLoops(3);
    Sequence yoyo = tweens.Sequence();
    yoyo.Append(Y(10)).InsertCallback(0.5f, [&] { ++middle; }).SetLoops(2, LoopType::Yoyo);
    Run(3);
    EXPECT_EQ(atStart, 3);
    EXPECT_EQ(atEnd, 3);
    EXPECT_EQ(middle, 2);  // once on the way out, once on the way back
}

// The inner sequence fills the first two seconds as one block, so x returns to 0 from 2 to 3 s. At
// 1.5 s y is halfway to 4.
TEST_F(SequenceTest, SequencesNestAndOwnTheirTweens) {
    Sequence inner = tweens.Sequence();
    inner.Append(X(10)).Append(Y(4));
    Sequence outer = tweens.Sequence();
    outer.Append(inner).Append(X(0));
    EXPECT_FLOAT_EQ(outer.Duration(), 3);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    inner.Pause();  // the outer sequence is in charge: ignored
    Run(1.5f);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 2);
    Run(1);
    EXPECT_FLOAT_EQ(x, 5);
    Run(0.5f);
    EXPECT_EQ(x, 0);
    EXPECT_FALSE(inner.IsActive());
    EXPECT_FALSE(outer.IsActive());
}

// The killed part keeps the value it had, 2 after half of the way to 4, while the rest of the
// timeline holds its timing and the callback still fires at 1 s.
TEST_F(SequenceTest, KillingANestedTweenDropsOnlyThatPart) {
    Tween rise = Y(4);
    Sequence s = tweens.Sequence();
    s.Append(X(10)).Join(rise).AppendCallback(Note("done"));
    Run(0.5f);
    rise.Kill();
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 2);
    EXPECT_EQ(calls, Calls{"done"});
}

// The paused second does not count. The timeline stands at 0.5 when Play is called, so one more
// second brings it to 1.5, halfway through the tween.
TEST_F(SequenceTest, NestedTweensWaitForTheirSequence) {
    Tween t = X(10);
    Sequence s = tweens.Sequence();
    s.AppendInterval(1).Append(t);
    Run(0.5f);
    EXPECT_EQ(x, 0);
    s.Pause();
    Run(1);
    EXPECT_EQ(x, 0);
    EXPECT_TRUE(t.IsActive());
    s.Play();
    Run(1);
    EXPECT_FLOAT_EQ(x, 5);
}

// A plain kill leaves x where it was, at 5. A completing kill first places everything at the end
// and reports completion. In both cases the owned tweens report their kill in timeline order,
// before the sequence does.
TEST_F(SequenceTest, KillingASequenceKillsWhatItOwns) {
    struct Case {
        bool Complete;
        float Expected;
        Calls ExpectedCalls;
    };
    for (const Case& c : {Case{false, 5, {"a.kill", "b.kill", "s.kill"}},
                          Case{true, 20, {"s.complete", "a.kill", "b.kill", "s.kill"}}}) {
        x = 0;
        calls.clear();
        Tween a = X(10).OnKill(Note("a.kill"));
        Tween b = X(20).OnKill(Note("b.kill"));
        Sequence s = tweens.Sequence();
        s.Append(a).Append(b).OnComplete(Note("s.complete")).OnKill(Note("s.kill"));
        Run(0.5f);
        s.Kill(c.Complete);
        EXPECT_FLOAT_EQ(x, c.Expected);
        EXPECT_EQ(calls, c.ExpectedCalls);
        EXPECT_FALSE(a.IsActive());
        EXPECT_FALSE(b.IsActive());
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(SequenceTest, RewindPutsEverythingBackAndReplaysCallbacks) {
    Sequence s = tweens.Sequence();
    s.AppendCallback(Note("cb0")).Append(X(10).OnStart(Note("a.start"))).Append(X(20)).Join(Y(4));
    s.SetAutoKill(false);
    Run(1.5f);
    EXPECT_FLOAT_EQ(x, 15);
    EXPECT_FLOAT_EQ(y, 2);
    // Rewind also pauses, which is why the next second of updates changes nothing until Play.
    // Start callbacks are armed again, so cb0 and a.start appear twice in the log.
    s.Rewind();
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(s.IsPlaying());
    Run(1);
    EXPECT_EQ(x, 0);
    s.Play();
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_EQ(calls, (Calls{"cb0", "a.start", "cb0", "a.start"}));
}

// A jump must leave tweens before the position at their end and those after it at their start.
// Going back from 1.5 to 0.5 therefore returns y to 0, because its tween begins at 1. Auto-kill is
// off so the handle can still answer IsComplete at the end.
TEST_F(SequenceTest, CompleteAndGotoPlaceEveryTween) {
    Sequence s = tweens.Sequence();
    s.Append(X(10)).Append(X(20)).Join(Y(4)).AppendCallback(Note("cb")).SetAutoKill(false);
    s.Goto(1.5f);
    EXPECT_FLOAT_EQ(x, 15);
    EXPECT_FLOAT_EQ(y, 2);
    EXPECT_FALSE(s.IsPlaying());
    s.Goto(0.5f);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_EQ(y, 0);
    s.Complete();
    EXPECT_FLOAT_EQ(x, 20);
    EXPECT_FLOAT_EQ(y, 4);
    EXPECT_TRUE(s.IsComplete());
    EXPECT_TRUE(calls.empty());  // the timeline's own callbacks are skipped on a jump
}

// The sequence's ease bends its clock, and the inner tween stays linear: 1 s of 2 gives 0.5,
// squared 0.25, which is 0.5 s on the timeline and x = 5.
TEST_F(SequenceTest, DelayAndEaseApplyToTheWholeTimeline) {
    Sequence s = tweens.Sequence();
    s.Append(X(20, 2)).SetDelay(0.5f).SetEase(Ease::InQuad);
    Run(0.5f);
    EXPECT_EQ(x, 0);
    Run(1);
    EXPECT_FLOAT_EQ(x, 5);  // a quarter of the timeline after half the time
}

// An addition that is refused leaves the length unchanged and does no harm to the tween. The
// length of 2 is one second of y plus a single pass of z; the tween, interval and callback that
// come after the first update add nothing.
TEST_F(SequenceTest, SequenceIsBuiltBeforeItStarts) {
    Tween ran = X(10);
    Run(0.25f);
    Sequence s = tweens.Sequence();
    s.Append(ran);  // already played on its own
    EXPECT_FLOAT_EQ(s.Duration(), 0);
    Tween nested = Y(4);
    s.Append(nested);
    Sequence other = tweens.Sequence();
    other.Append(nested);  // already in a sequence
    EXPECT_FLOAT_EQ(other.Duration(), 0);
    s.Append(To(z, 1, 1).SetLoops(-1));  // infinite loops play once inside a sequence
    EXPECT_FLOAT_EQ(s.Duration(), 2);
    Run(0.25f);
    Tween late = To(z, 5, 1);
    s.Append(late).AppendInterval(3).AppendCallback(Note("late"));
    EXPECT_FLOAT_EQ(s.Duration(), 2);
    EXPECT_TRUE(late.IsActive());  // still runs on its own
}

// The callback sits at 1 s, exactly where the second tween would begin, so the kill has to stop
// the rest of that same update, or x would move on from 10.
TEST_F(SequenceTest, TimelineCallbackMayKillItsSequence) {
    Sequence s = tweens.Sequence();
    s.Append(X(10)).AppendCallback([&] { s.Kill(); }).Append(X(20));
    Run(1.5f);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FALSE(s.IsActive());
}

// The exception must not leave Update. It ends the sequence through the normal kill, so OnKill
// still runs, and costs one log entry.
TEST_F(SequenceTest, ThrowingTimelineCallbackKillsTheSequence) {
    // The count covers the whole process, so only the difference says anything about this test.
    const uint64_t errors = Log::Count(LogLevel::Error);
    Sequence s = tweens.Sequence();
    s.Append(X(10)).AppendCallback([] { throw std::runtime_error("broken reward"); }).Append(X(20));
    s.OnKill(Note("s.kill"));
    Run(1.5f);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Log::Count(LogLevel::Error), errors + 1);
    EXPECT_EQ(calls, Calls{"s.kill"});
}

}  // namespace
}  // namespace engine::tween
