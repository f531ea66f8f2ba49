/*
 * Feeds a Clock made-up frame lengths and checks the scaled, unscaled and fixed time it reports. A
 * frame starts with BeginFrame, after which NextFixedStep is called until it returns false, each
 * true being one fixed step to run. Time that does not fill a step carries over to later frames,
 * except after a frame long enough to hit the catch-up cap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/time/Clock.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Runs to the final false on purpose: that call is also what takes the clock out of the fixed step
// and back to frame time.
int DrainFixedSteps(Clock& clock) {
    int steps = 0;
    while (clock.NextFixedStep()) {
        ++steps;
    }
    return steps;
}

TEST(Clock, ScaledAndUnscaledTimeAdvancePerFrame) {
    Clock clock;
    for (int i = 0; i < 3; ++i) {
        clock.BeginFrame(kFrame);
    }
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 1.0f / 60.0f);
    EXPECT_NEAR(clock.Time(), 3 * kFrame, 1e-12);

    clock.SetTimeScale(0.5f);
    clock.BeginFrame(kFrame);
    clock.BeginFrame(kFrame);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 1.0f / 120.0f);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 1.0f / 60.0f);
    // Only the two frames begun after the scale change count half: 3 + 2 * 0.5 = 4 frames of
    // scaled time against 5 unscaled.
    EXPECT_NEAR(clock.Time(), 3 * kFrame + 2 * kFrame / 2, 1e-12);
    EXPECT_NEAR(clock.UnscaledTime(), 5 * kFrame, 1e-12);
    EXPECT_EQ(clock.FrameCount(), 5u);
}

TEST(Clock, TimeScaleZeroStopsScaledTimeAndFixedSteps) {
    Clock clock;
    clock.SetTimeScale(0);
    int steps = 0;
    for (int i = 0; i < 60; ++i) {
        clock.BeginFrame(kFrame);
        steps += DrainFixedSteps(clock);
    }
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(clock.Time(), 0.0);
    EXPECT_EQ(clock.DeltaTime(), 0.0f);
    EXPECT_NEAR(clock.UnscaledTime(), 1.0, 1e-9);
    EXPECT_EQ(clock.FixedTime(), 0.0);
}

TEST(Clock, NegativeTimeScaleAndBadDeltasCountAsZero) {
    Clock clock;
    clock.SetTimeScale(-2);
    EXPECT_EQ(clock.TimeScale(), 0.0f);

    clock.SetTimeScale(1);
    // A NaN or an infinity added once would stay in the running totals for good, so such a frame
    // adds no time, yet it still counts as a frame.
    for (double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        clock.BeginFrame(bad);
        EXPECT_EQ(clock.UnscaledDeltaTime(), 0.0f) << bad;
        EXPECT_FALSE(clock.NextFixedStep()) << bad;
    }
    EXPECT_EQ(clock.UnscaledTime(), 0.0);
    EXPECT_EQ(clock.FrameCount(), 3u);
}

// One run of equal frames. ExpectedSteps is Frames * FrameSeconds * TimeScale / FixedStep, so
// HalfSpeed gives 120 / 60 * 0.5 / 0.02 = 50.
struct FixedStepCase {
    const char* Name;
    double FrameSeconds;
    int Frames;
    float TimeScale;
    double FixedStep;
    int ExpectedSteps;
};

class ClockFixedSteps : public ::testing::TestWithParam<FixedStepCase> {};

TEST_P(ClockFixedSteps, RunAsManyStepsAsScaledTimeAsks) {
    const FixedStepCase& c = GetParam();
    Clock clock;
    clock.SetTimeScale(c.TimeScale);
    clock.SetFixedDeltaTime(c.FixedStep);
    int steps = 0;
    for (int i = 0; i < c.Frames; ++i) {
        clock.BeginFrame(c.FrameSeconds);
        steps += DrainFixedSteps(clock);
    }
    EXPECT_EQ(steps, c.ExpectedSteps);
    EXPECT_NEAR(clock.FixedTime(), c.ExpectedSteps * c.FixedStep, 1e-6);
}

// The totals are exact multiples of the step, where a rounding error would gain or lose one. The
// one-hour case lets such errors pile up over 216000 frames: 3600 s / 0.02 s = 180000 steps.
INSTANTIATE_TEST_SUITE_P(Rates, ClockFixedSteps,
                         ::testing::Values(FixedStepCase{"At60For1s", kFrame, 60, 1, 0.02, 50},
                                           FixedStepCase{"At60For1h", kFrame, 216000, 1, 0.02, 180000},
                                           FixedStepCase{"At30", 1.0 / 30, 30, 1, 0.02, 50},
                                           FixedStepCase{"At144", 1.0 / 144, 144, 1, 0.02, 50},
                                           FixedStepCase{"FrameEqualsStep", 0.02, 500, 1, 0.02, 500},
                                           FixedStepCase{"DoubleSpeed", kFrame, 60, 2, 0.02, 100},
                                           FixedStepCase{"HalfSpeed", kFrame, 120, 0.5f, 0.02, 50},
                                           FixedStepCase{"StepOfOneFrame", kFrame, 600, 1, kFrame, 600},
                                           FixedStepCase{"HundredHertzStep", kFrame, 60, 1, 0.01, 100}),
                         [](const auto& info) { return std::string(info.param.Name); });

// After n frames n * 5 / 6 steps are due, rounded down: 0, 1, 2, 3, 4, 5 and then 5 again, so
// frame 7 runs none.
TEST(Clock, FixedStepsAt60FollowAFiveInSixPattern) {
    Clock clock;
    std::vector<int> perFrame;
    for (int i = 0; i < 12; ++i) {
        clock.BeginFrame(kFrame);
        perFrame.push_back(DrainFixedSteps(clock));
    }
    // The sixth frame lands exactly on a step boundary (0.1 s) and must count it.
    EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}));
}

TEST(Clock, CatchUpIsCappedAndTheExcessDropped) {
    Clock clock;
    clock.BeginFrame(1.0);
    EXPECT_EQ(DrainFixedSteps(clock), 16);  // 0.333 s worth of 0.02 s steps
    EXPECT_NEAR(clock.FixedTime(), 0.32, 1e-9);
    clock.BeginFrame(kFrame);
    // The 0.0133 s left over after 16 steps is dropped as well. Had it been kept, this frame would
    // reach 0.03 s and run a step; from zero it takes two frames, 0.0333 s, to get one.
    EXPECT_EQ(DrainFixedSteps(clock), 0);
    clock.BeginFrame(kFrame);
    EXPECT_EQ(DrainFixedSteps(clock), 1);
}

// Within a fixed step DeltaTime and Time give the step's values, and after the last one the
// frame's again. A 0.05 s frame holds steps ending at 0.02 and 0.04, with 0.01 s left over.
TEST(Clock, FixedStepReportsItsOwnTime) {
    Clock clock;
    clock.BeginFrame(0.05);
    std::vector<double> times;
    while (clock.NextFixedStep()) {
        EXPECT_TRUE(clock.InFixedStep());
        EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.02f);
        times.push_back(clock.Time());
    }
    EXPECT_FALSE(clock.InFixedStep());
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 0.02, 1e-12);
    EXPECT_NEAR(times[1], 0.04, 1e-12);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.05f);
    EXPECT_NEAR(clock.Time(), 0.05, 1e-12);
}

}  // namespace
}  // namespace engine
