/*
 * Drives the haptics code with a hand-stepped clock and a device that logs rumble calls, then
 * checks which bursts come out, how strong they are and when. A test asks for a pulse with Play or
 * Vibrate between frames; stepping the clock and calling Advance then lets the later bursts of its
 * pattern fall due. What reached the device is read from the shared log, and what was asked for
 * from the record that Pulses and PulseCount give. The pattern tables are also checked on their
 * own, and the last test goes through a whole headless engine and its automation command.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/haptics/Haptics.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "support/EngineModules.h"

namespace engine::haptics {
namespace {

// A rumble device that writes down what it is asked to play, and when (real milliseconds of its clock).
class RecordingDevice : public RumbleDevice {
public:
    struct Played {
        double AtMs;
        RumbleStep Step;
    };
    RecordingDevice(const Clock& clock, std::vector<Played>& played, bool connected = true)
        : _clock(clock), _played(played), _connected(connected) {}

    // The empty name goes with a Rumble that refuses; Haptics is expected to report such a device
    // as "none".
    std::string Name() override { return _connected ? "Test Pad" : ""; }
    bool Rumble(float low, float high, int durationMs) override {
        if (!_connected) {
            return false;
        }
        // A device is told strengths and a length but no start time, so the step's own AtMs is
        // filled with 0 and the moment of the call goes into Played::AtMs. Comparing Step.AtMs
        // with a pattern would therefore be wrong for later bursts.
        _played.push_back({_clock.UnscaledTime() * 1000.0, {0, low, high, durationMs}});
        return true;
    }

private:
    // Held by reference, so the clock and the log must outlive the device.
    const Clock& _clock;
    std::vector<Played>& _played;
    bool _connected;
};

// Haptics on a clock of its own, advanced a frame at a time as the engine does (1/64 s frames keep the
// clock's sums exact).
class HapticsOnDevice : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 64.0;

    // Replaces the former Haptics, so the pulse record and count start afresh. The clock and the
    // played log carry over, which is why a test that connects repeatedly clears the log itself.
    void Connect(bool connected = true) {
        haptics =
            std::make_unique<Haptics>(clock, std::make_unique<RecordingDevice>(clock, played, connected));
    }
    void Frame() {
        // The clock moves first so that Advance judges due bursts against the new frame's time;
        // the other way round they would be judged against the time of the frame before.
        clock.BeginFrame(kFrame);
        haptics->Advance();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }

    // The order matters: haptics is declared last and so destroyed first, while the clock and the
    // log its device refers to still exist.
    Clock clock;
    std::vector<RecordingDevice::Played> played;
    std::unique_ptr<Haptics> haptics;
};

// The empty optional stands for the plain vibration, which has no HapticTypes value and is asked
// for through Vibrate.
const std::optional<HapticTypes> kEveryKind[] = {
    HapticTypes::Selection,   HapticTypes::Success,      HapticTypes::Warning,     HapticTypes::Failure,
    HapticTypes::LightImpact, HapticTypes::MediumImpact, HapticTypes::HeavyImpact, std::nullopt};

TEST_F(HapticsOnDevice, EveryKindReachesTheDeviceBurstByBurstOnTime) {
    for (std::optional<HapticTypes> kind : kEveryKind) {
        const std::string name = HapticPulse{kind}.KindName();
        SCOPED_TRACE(name);
        Connect();
        played.clear();
        Frame();
        // Read after a frame has begun and before the pulse is asked for, so it is the zero point
        // that the pattern's AtMs offsets count from.
        const double startMs = clock.UnscaledTime() * 1000.0;
        kind ? haptics->Play(*kind) : haptics->Vibrate();
        Frames(40);  // 0.625 s: longer than any pattern

        std::span<const RumbleStep> pattern = Haptics::Pattern(kind);
        // Must stop the test on a mismatch, since the loop below indexes played by positions in
        // the pattern.
        ASSERT_EQ(played.size(), pattern.size());
        for (size_t i = 0; i < pattern.size(); ++i) {
            // Bursts can only come out on frame boundaries, 15.625 ms apart. One due at 100 ms
            // would come out in the seventh frame, at 109.375 ms, which makes it 9.375 ms late and
            // within the limit.
            const double late = played[i].AtMs - startMs - pattern[i].AtMs;
            EXPECT_GE(late, 0.0) << "burst " << i << " early";
            EXPECT_LT(late, kFrame * 1000.0) << "burst " << i << " more than a frame late";
            EXPECT_EQ(played[i].Step.Low, pattern[i].Low);
            EXPECT_EQ(played[i].Step.High, pattern[i].High);
            EXPECT_EQ(played[i].Step.DurationMs, pattern[i].DurationMs);
        }
        ASSERT_EQ(haptics->Pulses().size(), 1u);
        EXPECT_TRUE(haptics->Pulses().front().Rumbled);
        EXPECT_EQ(haptics->Pulses().front().KindName(), name);
    }
}

// The patterns keep their meaning: impacts grow from light to heavy, the notifications are rhythms of taps,
// a selection is the faintest tick and the plain vibration the longest buzz.
TEST(HapticPatterns, ReadAsTheirNames) {
    // Takes the first burst alone and adds Low and High, so patterns that split their force
    // differently can still be compared.
    auto strength = [](std::optional<HapticTypes> type) {
        const RumbleStep& s = Haptics::Pattern(type).front();
        return s.Low + s.High;
    };
    EXPECT_LT(strength(HapticTypes::LightImpact), strength(HapticTypes::MediumImpact));
    EXPECT_LT(strength(HapticTypes::MediumImpact), strength(HapticTypes::HeavyImpact));
    EXPECT_EQ(Haptics::Pattern(HapticTypes::Success).size(), 2u);
    EXPECT_EQ(Haptics::Pattern(HapticTypes::Warning).size(), 2u);
    EXPECT_EQ(Haptics::Pattern(HapticTypes::Failure).size(), 3u);
    // The end of the last burst, counted from the pulse's start: a last burst at 100 ms that runs
    // for 50 ms gives 150. This relies on the bursts being in time order, which is checked below.
    auto length = [](std::optional<HapticTypes> type) {
        const RumbleStep& last = Haptics::Pattern(type).back();
        return last.AtMs + last.DurationMs;
    };
    for (std::optional<HapticTypes> kind : kEveryKind) {
        SCOPED_TRACE(HapticPulse{kind}.KindName());
        std::span<const RumbleStep> pattern = Haptics::Pattern(kind);
        EXPECT_EQ(pattern.front().AtMs, 0);
        EXPECT_TRUE(std::is_sorted(pattern.begin(), pattern.end(),
                                   [](const RumbleStep& a, const RumbleStep& b) { return a.AtMs < b.AtMs; }));
        // An empty optional differs from any value, so the plain vibration is compared here too;
        // just Selection is skipped, as it can't be weaker than itself.
        if (kind != HapticTypes::Selection) {
            EXPECT_LT(strength(HapticTypes::Selection), strength(kind));
        }
        if (kind) {
            EXPECT_LT(length(kind), length(std::nullopt));
        }
    }
}

TEST_F(HapticsOnDevice, ANewPulseCutsThePatternStillPlayingShort) {
    Connect();
    Frame();
    haptics->Play(HapticTypes::Failure);
    // One frame is enough for the first Failure burst to come out, but the others are still to
    // come. If the new pulse did not drop them, the 40 frames below would bring two more and
    // played would hold four entries instead of two.
    Frame();
    haptics->Play(HapticTypes::LightImpact);
    Frames(40);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].Step.DurationMs, Haptics::Pattern(HapticTypes::Failure).front().DurationMs);
    EXPECT_EQ(played[1].Step.DurationMs, Haptics::Pattern(HapticTypes::LightImpact).front().DurationMs);
    // Cutting a pattern short does not take its pulse out of the count.
    EXPECT_EQ(haptics->PulseCount(), 2u);
}

TEST_F(HapticsOnDevice, WithoutAConnectedControllerPulsesAreRecordedOnly) {
    Connect(false);
    Frame();
    haptics->Play(HapticTypes::Success);
    Frames(20);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(haptics->DeviceName(), "none");
    ASSERT_EQ(haptics->Pulses().size(), 1u);
    // The device's Rumble returned false, and the record keeps that answer.
    EXPECT_FALSE(haptics->Pulses().front().Rumbled);
}

TEST(HapticsRecord, KeepsTheLatestPulsesAndCountsThemAll) {
    Clock clock;
    Haptics haptics(clock);
    // Ten more than are kept. BeginFrame runs before each Play, so the first pulse carries frame 1
    // and the ten oldest, frames 1 to 10, drop out. Were 100 kept, 110 would be played and frames
    // 11 to 110 would remain.
    const size_t total = Haptics::kKeptPulses + 10;
    for (size_t i = 0; i < total; ++i) {
        clock.BeginFrame(1.0 / 60.0);
        haptics.Play(i % 2 ? HapticTypes::MediumImpact : HapticTypes::LightImpact);
    }
    EXPECT_EQ(haptics.PulseCount(), total);
    ASSERT_EQ(haptics.Pulses().size(), Haptics::kKeptPulses);
    EXPECT_EQ(haptics.Pulses().front().Frame, 11u);
    EXPECT_EQ(haptics.Pulses().back().Frame, total);
    EXPECT_EQ(haptics.DeviceName(), "none");
}

// In a headless engine the module records what it would play, at the frame it was asked in, and answers
// `get haptics`.
TEST(HapticsModule, HeadlessEngineRecordsPulsesWithTheirFrames) {
    testing_support::ModularEngine engine;
    auto* haptics = engine.GetScene().GetService<Haptics>();
    ASSERT_NE(haptics, nullptr);
    engine.Frame(1.0 / 60.0);
    engine.Frame(1.0 / 60.0);
    // Asked for after the second frame and before the third, so it is recorded with frame 2; the
    // Vibrate below likewise gets frame 3.
    haptics->Play(HapticTypes::MediumImpact);
    engine.Frame(1.0 / 60.0);
    haptics->Vibrate();

    Json answer = *engine.GetAutomation().Execute("get haptics");
    EXPECT_EQ(answer["ok"], true) << answer.dump();
    EXPECT_EQ(answer["device"], "none");
    EXPECT_EQ(answer["count"], 2);
    EXPECT_EQ(answer["pulses"], Json::parse(R"([{"kind":"MediumImpact","frame":2,"rumbled":false},
                                                 {"kind":"Vibrate","frame":3,"rumbled":false}])"));
}

}  // namespace
}  // namespace engine::haptics
