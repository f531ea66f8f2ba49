/*
 * Drives a linear time-scale ramp as a coroutine, measuring progress in unscaled time so that the
 * ramp's length does not depend on the scale it is changing.
 */
#include "game/services/SlowMotionService.h"

#include <algorithm>

#include "engine/time/Clock.h"
#include "game/core/ICoroutineRunner.h"

namespace game {

SlowMotionService::SlowMotionService(ICoroutineRunner& runner, engine::Clock& clock)
    : _runner(runner), _clock(clock) {}

engine::RoutineHandle SlowMotionService::StartSlowMotion(float start, float end, float time) {
    return _runner.StartCoroutine(SlowMotion(start, end, time));
}

engine::Routine SlowMotionService::SlowMotion(float start, float end, float time) {
    _clock.SetTimeScale(start);
    float n = 0;
    // With a time of 1 and frames of 0.4 s, n runs 0, 0.4, 0.8 and the loop ends at 1.2.
    while (n <= 1) {
        _clock.SetTimeScale(start + (end - start) * std::clamp(n, 0.0f, 1.0f));
        n += _clock.UnscaledDeltaTime() / time;
        co_await engine::NextFrame{};
    }
}

}  // namespace game
