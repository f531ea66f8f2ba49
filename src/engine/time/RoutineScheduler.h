#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "engine/time/Clock.h"
#include "engine/time/RoutineHandle.h"
#include "engine/time/WaitNode.h"

namespace engine {

class Routine;

namespace detail {
enum class WaitStep { Frame, EndOfFrame };
struct SchedulerAccess;
}  // namespace detail

/// Runs the engine's routines and resumes every routine and task wait at its point of the frame: next-frame,
/// wait-seconds, wait-until and task delays in ResumeFrame (step 4), end-of-frame waits in ResumeEndOfFrame
/// (step 8). Waits resume in the order they began; a wait that begins during a resume step is first checked
/// at the next one.
///
/// Stopping a routine destroys its coroutine frame (locals' destructors run) and the frames of the routines
/// it awaits. A stop asked for while routines or tasks are running (from inside any of them, even the routine
/// itself) takes effect as soon as the running code reaches its next suspension point; the stopped routine
/// never resumes. Destroying the scheduler stops every routine and cancels every task still waiting on it.
class RoutineScheduler {
public:
    /// `clock` is the clock waits are measured on; without one, the scheduler learns it from ResumeFrame and
    /// waits begun before the first ResumeFrame count from that frame. The clock must outlive the scheduler.
    explicit RoutineScheduler(const Clock* clock = nullptr) : _clock(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Sets the clock waits are measured on.
    void SetClock(const Clock* clock) { _clock = clock; }

    /// Runs the routine at once until its first suspension and keeps it running; `owner` groups routines for
    /// StopAll. Returns an invalid handle for an empty routine.
    RoutineHandle Start(Routine routine, const void* owner = nullptr);
    /// True while the routine has neither finished nor been stopped.
    bool IsRunning(RoutineHandle handle) const;
    /// Stops a running routine; does nothing for finished, stopped or invalid handles.
    void Stop(RoutineHandle handle);
    /// Stops every running routine started with this owner.
    void StopAll(const void* owner);
    /// Routines neither finished nor stopped.
    size_t RunningCount() const;

    /// Frame step 4: resumes next-frame, wait-seconds and wait-until waits and task delays that are due.
    void ResumeFrame(const Clock& clock);
    /// Frame step 8: resumes end-of-frame waits.
    void ResumeEndOfFrame();

private:
    friend struct detail::SchedulerAccess;

    struct Slot {
        std::coroutine_handle<> Frame;
        const void* Owner = nullptr;
        uint32_t Generation = 1;
        bool StopRequested = false;
    };

    bool Enqueue(detail::WaitNode& node, detail::WaitStep step);
    void Finished(RoutineHandle handle);
    void Destroy(uint32_t index);
    void ProcessPendingStops();
    void ResumeList(detail::WaitList& list);
    void CancelWaits(detail::WaitList& list);
    detail::FrameTimes Now() const;

    const Clock* _clock;
    std::vector<Slot> _slots;
    std::vector<uint32_t> _freeSlots;
    std::vector<RoutineHandle> _pendingStops;
    detail::WaitList _frameWaits;
    detail::WaitList _endOfFrameWaits;
    uint64_t _nextSequence = 1;
    int _depth = 0;  // scheduler calls on the stack that run routine or task code
    bool _resuming = false;
    bool _closing = false;
};

namespace detail {

/// Logs an exception that escaped a routine or a detached task ("Exception in <where>: <what>"); a
/// cancellation is not logged.
void LogEscapedException(const char* where, std::exception_ptr exception);

/// The awaiters' and promises' way into the scheduler.
struct SchedulerAccess {
    /// Links a wait into the list for its step; false if the scheduler is shutting down.
    static bool Enqueue(RoutineScheduler& scheduler, WaitNode& node, WaitStep step) {
        return scheduler.Enqueue(node, step);
    }
    /// A started routine reached its end: frees its slot and destroys its frame.
    static void Finished(RoutineScheduler& scheduler, RoutineHandle handle) { scheduler.Finished(handle); }
};

}  // namespace detail
}  // namespace engine
