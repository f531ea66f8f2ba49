#pragma once

#include <cstdint>

namespace engine {

class RoutineScheduler;

/// The engine's clocks: scaled and unscaled frame time, the time scale and the fixed step that physics and
/// fixed-step components run on. The engine begins each frame with the real time that passed, then drains
/// the fixed steps that scaled time asks for.
///
/// While a fixed step runs, DeltaTime() and Time() report the fixed step's values (FixedDeltaTime() and
/// FixedTime()), so code shared between the fixed and the per-frame step sees its own step's time.
class Clock {
public:
    /// SleepTimeout(): the screen never dims.
    static constexpr int NeverSleep = -1;
    /// SleepTimeout(): the platform's own setting decides.
    static constexpr int SystemSleepSetting = -2;
    /// TargetFrameRate(): the platform's default rate.
    static constexpr int PlatformFrameRate = -1;

    /// Starts a frame that took `unscaledDelta` seconds of real time (negative or NaN counts as 0).
    void BeginFrame(double unscaledDelta);

    /// Seconds of scaled time in this frame (the fixed step while one runs).
    float DeltaTime() const;
    /// Seconds of real time in this frame.
    float UnscaledDeltaTime() const { return static_cast<float>(_unscaledDelta); }
    /// Scaled seconds since the clock started (the fixed clock while a fixed step runs).
    double Time() const { return _inFixedStep ? _fixedTime : _time; }
    /// Real seconds since the clock started.
    double UnscaledTime() const { return _unscaledTime; }
    /// Frames begun so far.
    uint64_t FrameCount() const { return _frameCount; }

    float TimeScale() const { return static_cast<float>(_timeScale); }
    /// Sets how fast scaled time runs; negative values clamp to 0, which stops scaled time and fixed steps.
    void SetTimeScale(float scale);

    /// Length of one fixed step in seconds (0.02 by default).
    float FixedDeltaTime() const { return static_cast<float>(_fixedDelta); }
    /// Sets the fixed step length; values below a tenth of a millisecond clamp to it.
    void SetFixedDeltaTime(double seconds);
    /// Most scaled time one frame may turn into fixed steps; the rest of a longer frame is dropped.
    float MaximumDeltaTime() const { return static_cast<float>(_maximumDelta); }
    void SetMaximumDeltaTime(double seconds);

    /// Ends the fixed step in progress, if any, and starts the next one if scaled time owes one. The engine
    /// calls it in a loop: `while (clock.NextFixedStep()) { ... }`.
    bool NextFixedStep();
    /// True between a NextFixedStep() that returned true and the next call.
    bool InFixedStep() const { return _inFixedStep; }
    /// Scaled seconds covered by the fixed steps run so far.
    double FixedTime() const { return _fixedTime; }

    /// Frame rate the window layer aims for (PlatformFrameRate = platform default).
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }
    /// Screen dimming timeout the window layer applies (NeverSleep, SystemSleepSetting or seconds).
    int SleepTimeout() const { return _sleepTimeout; }
    void SetSleepTimeout(int seconds) { _sleepTimeout = seconds; }

private:
    friend class RoutineScheduler;  // waits measure frame time, even when they begin inside a fixed step

    double _unscaledDelta = 0;
    double _delta = 0;
    double _time = 0;
    double _unscaledTime = 0;
    uint64_t _frameCount = 0;
    double _timeScale = 1;

    double _fixedDelta = 0.02;
    double _maximumDelta = 0.3333333;
    double _accumulator = 0;
    double _fixedTime = 0;
    int _stepsThisFrame = 0;
    bool _inFixedStep = false;

    int _targetFrameRate = PlatformFrameRate;
    int _sleepTimeout = SystemSleepSetting;
};

}  // namespace engine
