#pragma once
// Slow motion: the game's time scale eased from one value to another over a stretch of real time.

#include "engine/time/Routine.h"
#include "engine/time/RoutineHandle.h"

namespace engine {
class Clock;
}

namespace game {

class ICoroutineRunner;

/// Ramps the engine's time scale by a routine that advances once per frame. A plain service, created once by
/// the entry point, which runs its routines; no rule of the game asks for slow motion yet.
class SlowMotionService {
public:
    SlowMotionService(ICoroutineRunner& runner, engine::Clock& clock);
    SlowMotionService(const SlowMotionService&) = delete;
    SlowMotionService& operator=(const SlowMotionService&) = delete;

    /// Sets the time scale to `start` at once, then once a frame to start + (end - start) * n while the
    /// ramp's progress n, which grows by the frame's real time / `time`, has not passed 1. The last value set
    /// is that of the last n not above 1, so `end` itself is reached only when a frame lands on n = 1.
    engine::RoutineHandle StartSlowMotion(float start, float end, float time);

private:
    engine::Routine SlowMotion(float start, float end, float time);

    ICoroutineRunner& _runner;
    engine::Clock& _clock;
};

}  // namespace game
