#pragma once
// Scheduler internals shared by the routine and task awaiters; not for game code.

#include <coroutine>
#include <cstdint>
#include <exception>

#include "engine/time/RoutineHandle.h"

namespace engine {

class RoutineScheduler;

namespace detail {

/// The clock readings a wait is measured against.
struct FrameTimes {
    uint64_t Frame = 0;
    double Time = 0;
    double UnscaledTime = 0;
};

/// Where an awaiting coroutine runs: the scheduler its waits go to, and the routine it belongs to (invalid
/// for tasks).
struct WaitContext {
    RoutineScheduler* Scheduler = nullptr;
    RoutineHandle Routine;
};

/// Links of an intrusive, circular, doubly linked list.
struct WaitLink {
    WaitLink* Prev = nullptr;
    WaitLink* Next = nullptr;

    bool IsLinked() const { return Prev != nullptr; }
    void LinkBefore(WaitLink& position) {
        Prev = position.Prev;
        Next = &position;
        position.Prev->Next = this;
        position.Prev = this;
    }
    void Unlink() {
        if (Prev) {
            Prev->Next = Next;
            Next->Prev = Prev;
            Prev = Next = nullptr;
        }
    }
};

/// The waits of one frame step, in the order they began.
struct WaitList {
    WaitLink Head;

    WaitList() { Head.Prev = Head.Next = &Head; }
    WaitList(const WaitList&) = delete;
    WaitList& operator=(const WaitList&) = delete;
    bool IsEmpty() const { return Head.Next == &Head; }
};

/// One suspended coroutine's wait. It lives inside the awaiter, so inside the coroutine frame, and unlinks
/// itself when that frame is destroyed: stopping a routine needs no bookkeeping beyond destroying it.
class WaitNode : public WaitLink {
public:
    WaitNode() = default;
    WaitNode(const WaitNode&) = delete;
    WaitNode& operator=(const WaitNode&) = delete;

    /// Asked at each resume step once the wait has begun; true resumes the coroutine.
    virtual bool IsReady(const FrameTimes& now) = 0;

    std::coroutine_handle<> Handle;
    RoutineHandle Routine;
    uint64_t Sequence = 0;
    bool Stamped = false;  // false until the scheduler knows the clock the wait began on
    FrameTimes Start;
    bool Canceled = false;
    std::exception_ptr Error;

protected:
    ~WaitNode() { Unlink(); }
};

}  // namespace detail
}  // namespace engine
