#pragma once
// The awaiters behind NextFrame, WaitSeconds, EndOfFrame, WaitUntil, Delay and Yield; not for game code.

#include <coroutine>
#include <stdexcept>
#include <utility>

#include "engine/time/CancellationToken.h"
#include "engine/time/RoutineScheduler.h"

namespace engine::detail {

/// True once `elapsed` reaches `seconds`. Durations often come from floats, good to about seven digits, and
/// frame times are sums of binary fractions, so a hair short of the target counts as reached.
inline bool Reached(double elapsed, double seconds) {
    return elapsed + 1e-6 * (1.0 + seconds) >= seconds;
}

/// Base of the scheduler's awaiters: suspends into its step's wait list and, when resumed, throws what the
/// wait ended with (an exception from a condition, or TaskCanceledException).
class WaitAwaiter : public WaitNode {
public:
    /// `scheduler` is the one to wait on; without one, the awaiting routine's own scheduler.
    explicit WaitAwaiter(WaitStep step, CancellationToken token = {}, RoutineScheduler* scheduler = nullptr)
        : _step(step), _token(std::move(token)), _scheduler(scheduler) {}

    bool await_ready() { return CheckCanceled(); }
    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle) {
        return Suspend(handle, handle.promise().Context());
    }
    void await_resume() const {
        if (Error) {
            std::rethrow_exception(Error);
        }
        if (Canceled) {
            throw TaskCanceledException();
        }
    }

protected:
    ~WaitAwaiter() = default;

    bool CheckCanceled() {
        if (_token.IsCancellationRequested()) {
            Canceled = true;
        }
        return Canceled;
    }

private:
    bool Suspend(std::coroutine_handle<> handle, WaitContext context) {
        if (_scheduler) {
            context.Scheduler = _scheduler;
        }
        if (!context.Scheduler) {
            throw std::logic_error("a task waited without a scheduler (give Delay and Yield the scheduler)");
        }
        Handle = handle;
        Routine = context.Routine;
        if (!SchedulerAccess::Enqueue(*context.Scheduler, *this, _step)) {
            Canceled = true;  // the scheduler is shutting down
            return false;
        }
        return true;
    }

    WaitStep _step;
    CancellationToken _token;
    RoutineScheduler* _scheduler;
};

/// Resumes at step 4 of a later frame than the one the wait began in.
class NextFrameAwaiter final : public WaitAwaiter {
public:
    explicit NextFrameAwaiter(CancellationToken token = {}, RoutineScheduler* scheduler = nullptr)
        : WaitAwaiter(WaitStep::Frame, std::move(token), scheduler) {}
    bool IsReady(const FrameTimes& now) override { return CheckCanceled() || now.Frame > Start.Frame; }
};

/// Resumes at the next end-of-frame step.
class EndOfFrameAwaiter final : public WaitAwaiter {
public:
    EndOfFrameAwaiter() : WaitAwaiter(WaitStep::EndOfFrame) {}
    bool IsReady(const FrameTimes&) override { return true; }
};

/// Resumes at the first step 4 at which the scaled (or real) time since the wait began reaches `seconds`.
class SecondsAwaiter final : public WaitAwaiter {
public:
    SecondsAwaiter(double seconds, bool unscaled, CancellationToken token = {},
                   RoutineScheduler* scheduler = nullptr)
        : WaitAwaiter(WaitStep::Frame, std::move(token), scheduler), _seconds(seconds), _unscaled(unscaled) {}
    bool IsReady(const FrameTimes& now) override {
        double elapsed = _unscaled ? now.UnscaledTime - Start.UnscaledTime : now.Time - Start.Time;
        return CheckCanceled() || Reached(elapsed, _seconds);
    }

private:
    double _seconds;
    bool _unscaled;
};

/// Resumes once the predicate returns `Until` (true for wait-until, false for wait-while): checked at
/// once, then at each step 4.
template <class Predicate, bool Until>
class ConditionAwaiter final : public WaitAwaiter {
public:
    ConditionAwaiter(Predicate predicate, CancellationToken token, RoutineScheduler* scheduler = nullptr)
        : WaitAwaiter(WaitStep::Frame, std::move(token), scheduler), _predicate(std::move(predicate)) {}

    bool await_ready() { return CheckCanceled() || Holds(); }
    bool IsReady(const FrameTimes&) override { return CheckCanceled() || Holds(); }

private:
    bool Holds() { return static_cast<bool>(_predicate()) == Until; }

    Predicate _predicate;
};

}  // namespace engine::detail
