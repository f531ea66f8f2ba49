#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <type_traits>
#include <utility>

#include "engine/time/CancellationToken.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/WaitAwaiter.h"

namespace engine {

/// A resumable routine: a coroutine that runs a little each frame on the RoutineScheduler. It starts when
/// handed to RoutineScheduler::Start or when another routine awaits it (`co_await Other();`: the other
/// routine runs at once, and the caller resumes right after it ends, in the same step; an exception it lets
/// escape is rethrown in the caller). Move-only; an unstarted routine dropped on the floor never runs.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _frame = std::exchange(other._frame, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    /// Awaiting a routine from another routine runs it as part of the caller.
    auto operator co_await() &&;

private:
    friend class RoutineScheduler;
    explicit Routine(Handle frame) : _frame(frame) {}
    Handle Release() { return std::exchange(_frame, {}); }
    void Reset() {
        if (_frame) {
            std::exchange(_frame, {}).destroy();
        }
    }

    Handle _frame;
};

struct Routine::promise_type {
    RoutineScheduler* Scheduler = nullptr;
    RoutineHandle Self;
    std::coroutine_handle<> Caller;  // the routine awaiting this one; empty for a started routine
    std::exception_ptr Exception;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle frame) noexcept;
        void await_resume() const noexcept {}
    };

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception();
    detail::WaitContext Context() const { return {Scheduler, Self}; }
};

namespace detail {

/// Runs an awaited routine as part of the awaiting one; owns its frame, so destroying the caller's frame
/// destroys the callee's too.
class RoutineAwaiter {
public:
    explicit RoutineAwaiter(Routine::Handle callee) : _callee(callee) {}
    RoutineAwaiter(const RoutineAwaiter&) = delete;
    RoutineAwaiter& operator=(const RoutineAwaiter&) = delete;
    ~RoutineAwaiter() {
        if (_callee) {
            _callee.destroy();
        }
    }

    bool await_ready() const noexcept { return !_callee; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> caller) {
        static_assert(std::is_same_v<Promise, Routine::promise_type>,
                      "only a routine can await a routine; a task can await tasks and waits");
        Routine::promise_type& callee = _callee.promise();
        callee.Scheduler = caller.promise().Scheduler;
        callee.Self = caller.promise().Self;
        callee.Caller = caller;
        return _callee;
    }
    void await_resume() const {
        if (_callee && _callee.promise().Exception) {
            std::rethrow_exception(_callee.promise().Exception);
        }
    }

private:
    Routine::Handle _callee;
};

}  // namespace detail

inline auto Routine::operator co_await() && {
    return detail::RoutineAwaiter(Release());
}

/// Waits until step 4 of the next frame.
struct NextFrame {
    detail::NextFrameAwaiter operator co_await() const { return detail::NextFrameAwaiter(); }
};

/// Waits until this frame's end-of-frame step (step 8), or the next frame's if that step has begun.
struct EndOfFrame {
    detail::EndOfFrameAwaiter operator co_await() const { return detail::EndOfFrameAwaiter(); }
};

/// Waits until `Seconds` of scaled time have passed: resumes at the first step 4 at which they have. At time
/// scale 0 it never resumes.
struct WaitSeconds {
    double Seconds = 0;
    detail::SecondsAwaiter operator co_await() const { return detail::SecondsAwaiter(Seconds, false); }
};

/// Waits until `Seconds` of real time have passed, whatever the time scale.
struct WaitSecondsRealtime {
    double Seconds = 0;
    detail::SecondsAwaiter operator co_await() const { return detail::SecondsAwaiter(Seconds, true); }
};

/// Waits until the predicate returns true: checked at once, then at each step 4. A cancelled token ends
/// the wait with TaskCanceledException. A task (which has no scheduler of its own) names the scheduler.
template <std::predicate Predicate>
class WaitUntil {
public:
    explicit WaitUntil(Predicate predicate, CancellationToken token = {})
        : _predicate(std::move(predicate)), _token(std::move(token)) {}
    WaitUntil(RoutineScheduler& scheduler, Predicate predicate, CancellationToken token = {})
        : _predicate(std::move(predicate)), _token(std::move(token)), _scheduler(&scheduler) {}
    detail::ConditionAwaiter<Predicate, true> operator co_await() && {
        return detail::ConditionAwaiter<Predicate, true>(std::move(_predicate), std::move(_token),
                                                         _scheduler);
    }

private:
    Predicate _predicate;
    CancellationToken _token;
    RoutineScheduler* _scheduler = nullptr;
};

/// Waits while the predicate returns true: checked at once, then at each step 4.
template <std::predicate Predicate>
class WaitWhile {
public:
    explicit WaitWhile(Predicate predicate, CancellationToken token = {})
        : _predicate(std::move(predicate)), _token(std::move(token)) {}
    WaitWhile(RoutineScheduler& scheduler, Predicate predicate, CancellationToken token = {})
        : _predicate(std::move(predicate)), _token(std::move(token)), _scheduler(&scheduler) {}
    detail::ConditionAwaiter<Predicate, false> operator co_await() && {
        return detail::ConditionAwaiter<Predicate, false>(std::move(_predicate), std::move(_token),
                                                          _scheduler);
    }

private:
    Predicate _predicate;
    CancellationToken _token;
    RoutineScheduler* _scheduler = nullptr;
};

}  // namespace engine
