#pragma once
// Haptic feedback: short rumble patterns named by what they mean (a selection tick, a success, a light or a
// heavy impact) and the plain long vibration of a phone. The patterns play on a rumble device (a game
// controller through SDL) when one is connected; every pulse asked for is recorded, with its frame, so tests
// and the automation driver see what the player would have felt.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace engine {

class Clock;

namespace haptics {

/// The named haptic patterns, numbered as the platforms' haptics interfaces number them.
enum class HapticTypes {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};

/// One burst of a pattern: both motors at these strengths (0..1) for `DurationMs`, starting `AtMs` after the
/// pattern starts. The low-frequency motor thumps, the high-frequency one buzzes.
struct RumbleStep {
    int AtMs = 0;
    float Low = 0;
    float High = 0;
    int DurationMs = 0;

    bool operator==(const RumbleStep&) const = default;
};

/// What plays rumbles. The SDL game controller is the real one; tests supply their own.
class RumbleDevice {
public:
    virtual ~RumbleDevice() = default;
    /// The connected device's name, or "" when there is none (a device may look for one here).
    virtual std::string Name() = 0;
    /// Plays one rumble, replacing any still running; false when no device took it.
    virtual bool Rumble(float low, float high, int durationMs) = 0;
};

/// A pulse asked for: its pattern (none: the plain vibration), the frame it was asked in, and whether a
/// device rumbled its first burst.
struct HapticPulse {
    std::optional<HapticTypes> Type;
    uint64_t Frame = 0;
    bool Rumbled = false;

    /// "LightImpact" ..., or "Vibrate" for the plain vibration.
    std::string KindName() const;
};

/// Plays the patterns and keeps the record of pulses. A new pulse cuts short the pattern still playing, as a
/// phone's haptic engine does. Bursts after a pattern's first play from `Advance`, on real (unscaled) time,
/// so they keep their rhythm while the game is paused or slowed.
class Haptics {
public:
    /// The most recent pulses kept for `Pulses()`; `PulseCount()` counts them all.
    static constexpr size_t kKeptPulses = 512;

    /// `device` null: pulses are recorded only (headless runs).
    explicit Haptics(const Clock& clock, std::unique_ptr<RumbleDevice> device = nullptr);

    /// Plays a named pattern.
    void Play(HapticTypes type);
    /// Plays the plain device vibration (a long, strong buzz).
    void Vibrate();
    /// Plays the bursts of the current pattern that are due by the clock's real time.
    void Advance();

    /// The rumble device's name, or "none" when no device is connected (or none is used).
    std::string DeviceName();
    /// The most recent pulses, oldest first.
    const std::deque<HapticPulse>& Pulses() const { return _pulses; }
    uint64_t PulseCount() const { return _pulseCount; }
    /// `device`, `count` and `pulses` ([{kind, frame, rumbled}]) for the automation driver.
    Json Describe();

    /// The bursts of a pattern (none: the plain vibration), in time order, the first at 0 ms.
    static std::span<const RumbleStep> Pattern(std::optional<HapticTypes> type);

private:
    void Start(std::optional<HapticTypes> type);

    const Clock& _clock;
    std::unique_ptr<RumbleDevice> _device;
    std::deque<HapticPulse> _pulses;
    uint64_t _pulseCount = 0;
    // The pattern playing: its bursts, the next one due and when it started (real seconds).
    std::span<const RumbleStep> _playing;
    size_t _next = 0;
    double _startedAt = 0;
};

}  // namespace haptics
}  // namespace engine
