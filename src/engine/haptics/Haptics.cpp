/*
 * Turns a request for haptic feedback into timed bursts on a rumble device and keeps a record of
 * recent requests. Play and Vibrate both go through Start, which looks up the pattern, sends its
 * first burst at once and remembers the rest; Advance then sends later bursts as unscaled time
 * reaches their offsets, so it has to be called regularly while a pattern runs. The remembered
 * pattern is a span over the constant tables below, which live as long as the program.
 */
#include "engine/haptics/Haptics.h"

#include <array>

#include "engine/time/Clock.h"

namespace engine::haptics {
namespace {

// The patterns, shaped after the phones' haptic set: a selection is a faint tick, the impacts grow from a
// light tap to a heavy thump, the notifications are rhythms of two or three taps.
constexpr std::array kSelection{RumbleStep{0, 0.0f, 0.30f, 15}};
// The first tap ends at 40 ms and the second starts at 110, leaving 70 ms of silence between them.
// A burst replaces one still running, so the offsets must leave room for the gap.
constexpr std::array kSuccess{RumbleStep{0, 0.0f, 0.45f, 40}, RumbleStep{110, 0.55f, 0.90f, 60}};
constexpr std::array kWarning{RumbleStep{0, 0.50f, 0.60f, 60}, RumbleStep{150, 0.50f, 0.60f, 60}};
constexpr std::array kFailure{RumbleStep{0, 0.70f, 0.80f, 60}, RumbleStep{120, 0.70f, 0.80f, 60},
                              RumbleStep{240, 0.90f, 1.00f, 90}};
constexpr std::array kLightImpact{RumbleStep{0, 0.15f, 0.45f, 30}};
constexpr std::array kMediumImpact{RumbleStep{0, 0.45f, 0.70f, 45}};
constexpr std::array kHeavyImpact{RumbleStep{0, 0.85f, 1.00f, 60}};
// A phone's plain vibration: both motors flat out for 0.4 s.
constexpr std::array kVibrate{RumbleStep{0, 1.0f, 1.0f, 400}};

}  // namespace

std::string HapticPulse::KindName() const {
    if (!Type) {
        return "Vibrate";
    }
    switch (*Type) {
        case HapticTypes::Selection:
            return "Selection";
        case HapticTypes::Success:
            return "Success";
        case HapticTypes::Warning:
            return "Warning";
        case HapticTypes::Failure:
            return "Failure";
        case HapticTypes::LightImpact:
            return "LightImpact";
        case HapticTypes::MediumImpact:
            return "MediumImpact";
        case HapticTypes::HeavyImpact:
            return "HeavyImpact";
    }
    // A value outside the enum is named by its number, so a cast 9 reads "9".
    return std::to_string(static_cast<int>(*Type));
}

Haptics::Haptics(const Clock& clock, std::unique_ptr<RumbleDevice> device)
    : _clock(clock), _device(std::move(device)) {}

std::span<const RumbleStep> Haptics::Pattern(std::optional<HapticTypes> type) {
    if (!type) {
        return kVibrate;
    }
    switch (*type) {
        case HapticTypes::Selection:
            return kSelection;
        case HapticTypes::Success:
            return kSuccess;
        case HapticTypes::Warning:
            return kWarning;
        case HapticTypes::Failure:
            return kFailure;
        case HapticTypes::LightImpact:
            return kLightImpact;
        case HapticTypes::MediumImpact:
            return kMediumImpact;
        case HapticTypes::HeavyImpact:
            return kHeavyImpact;
    }
    return kLightImpact;  // a number outside the set plays the lightest tap
}

void Haptics::Play(HapticTypes type) {
    Start(type);
}

void Haptics::Vibrate() {
    Start(std::nullopt);
}

void Haptics::Start(std::optional<HapticTypes> type) {
    HapticPulse pulse{type, _clock.FrameCount(), false};
    // Dropped before the device is tried, so a refused pulse leaves no bursts of the old pattern
    // for Advance to send.
    _playing = {};
    if (_device) {
        std::span<const RumbleStep> pattern = Pattern(type);
        const RumbleStep& first = pattern.front();
        pulse.Rumbled = _device->Rumble(first.Low, first.High, first.DurationMs);
        // The rest of the pattern follows only on a device that took its first burst.
        if (pulse.Rumbled) {
            _playing = pattern;
            // Burst 0 has just been sent; for a one-burst pattern this is already the end, and
            // Advance finds nothing to do.
            _next = 1;
            _startedAt = _clock.UnscaledTime();
        }
    }
    _pulses.push_back(pulse);
    if (_pulses.size() > kKeptPulses) {
        _pulses.pop_front();
    }
    // Goes on past the kept ones: after 600 requests the deque holds 512 pulses and this reads
    // 600.
    ++_pulseCount;
}

void Haptics::Advance() {
    if (!_device) {
        return;
    }
    const double elapsedMs = (_clock.UnscaledTime() - _startedAt) * 1000.0;
    // A slow frame can make several bursts due: at 250 ms into Failure, those at 120 and 240 can
    // both go out in one call, in order.
    while (_next < _playing.size() && _playing[_next].AtMs <= elapsedMs) {
        const RumbleStep& step = _playing[_next++];
        _device->Rumble(step.Low, step.High, step.DurationMs);
    }
}

std::string Haptics::DeviceName() {
    std::string name = _device ? _device->Name() : std::string();
    return name.empty() ? "none" : name;
}

Json Haptics::Describe() {
    Json pulses = Json::array();
    for (const HapticPulse& pulse : _pulses) {
        pulses.push_back(
            Json{{"kind", pulse.KindName()}, {"frame", pulse.Frame}, {"rumbled", pulse.Rumbled}});
    }
    return Json{{"device", DeviceName()}, {"count", _pulseCount}, {"pulses", std::move(pulses)}};
}

}  // namespace engine::haptics
