#pragma once
// Runs resumable routines that advance once per frame on the main thread. The entry point implements it on
// its scene object, so routines of services and systems stop with the scene.

#include "engine/time/Routine.h"
#include "engine/time/RoutineHandle.h"

namespace game {

class ICoroutineRunner {
public:
    virtual ~ICoroutineRunner() = default;
    /// Starts the routine (it runs at once up to its first wait) and returns its handle.
    virtual engine::RoutineHandle StartCoroutine(engine::Routine routine) = 0;
    /// Stops the routine; a finished or unknown handle is ignored.
    virtual void StopCoroutine(engine::RoutineHandle handle) = 0;
};

}  // namespace game
