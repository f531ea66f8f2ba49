#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/time/CancellationToken.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/WaitAwaiter.h"

namespace engine {

template <class T = void>
class Task;

namespace detail {

enum class TaskStatus : uint8_t { Running, Succeeded, Canceled, Faulted };

/// What a task resumes when it ends: the task or routine awaiting it.
struct TaskContinuation {
    std::coroutine_handle<> Handle;
    RoutineScheduler* Scheduler = nullptr;
    RoutineHandle Routine;

    /// A routine stopped while it awaited the task must not run again.
    bool IsBlocked() const { return Routine.IsValid() && Scheduler && !Scheduler->IsRunning(Routine); }
};

/// The part of a task's promise that does not depend on its result type.
class TaskPromiseBase {
public:
    TaskStatus Status = TaskStatus::Running;
    std::exception_ptr Exception;
    TaskContinuation Continuation;
    bool Detached = false;
    bool Observed = false;  // the result or exception was read; a fault nobody read is logged

    std::suspend_never initial_suspend() const noexcept { return {}; }
    void unhandled_exception() {
        try {
            throw;
        } catch (const TaskCanceledException&) {
            Status = TaskStatus::Canceled;
        } catch (...) {
            Status = TaskStatus::Faulted;
            Exception = std::current_exception();
        }
    }
    /// A task has no scheduler of its own: its waits name theirs (Delay, Yield).
    WaitContext Context() const { return {}; }

    /// Logs the exception of a faulted task that nobody observed.
    void ReportIfUnobserved() const {
        if (Status == TaskStatus::Faulted && !Observed) {
            LogEscapedException("task", Exception);
        }
    }

    /// At the end: resumes the awaiter, or frees a detached task's frame.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> frame) noexcept {
            TaskPromiseBase& promise = frame.promise();
            if (promise.Continuation.Handle) {
                TaskContinuation next = std::exchange(promise.Continuation, {});
                return next.IsBlocked() ? std::noop_coroutine() : next.Handle;
            }
            if (promise.Detached) {
                promise.ReportIfUnobserved();
                frame.destroy();
            }
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }

    /// Throws the task's exception or TaskCanceledException unless it succeeded.
    void ThrowIfNotSucceeded() {
        switch (Status) {
            case TaskStatus::Running:
                throw std::logic_error("the task has not completed yet");
            case TaskStatus::Canceled:
                throw TaskCanceledException();
            case TaskStatus::Faulted:
                Observed = true;
                std::rethrow_exception(Exception);
            case TaskStatus::Succeeded:
                break;
        }
    }
};

template <class T>
class TaskPromise : public TaskPromiseBase {
public:
    template <class U>
    void return_value(U&& value) {
        Value.emplace(std::forward<U>(value));
        Status = TaskStatus::Succeeded;
    }
    std::optional<T> Value;
};

template <>
class TaskPromise<void> : public TaskPromiseBase {
public:
    void return_void() { Status = TaskStatus::Succeeded; }
};

/// Awaits a task from a task or a routine; takes the result by move when the task was a temporary.
template <class T, bool MoveResult>
class TaskAwaiter {
public:
    using Handle = std::coroutine_handle<typename Task<T>::promise_type>;

    explicit TaskAwaiter(Handle task) : _task(task) {}
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;
    ~TaskAwaiter() {
        // The awaiting coroutine was destroyed while the task still ran: the task must not resume it.
        if (_task && !_task.done() && _task.promise().Continuation.Handle == _awaiting) {
            _task.promise().Continuation = {};
        }
    }

    bool await_ready() const noexcept { return !_task || _task.done(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> awaiting) {
        WaitContext context = awaiting.promise().Context();
        _awaiting = awaiting;
        _task.promise().Continuation = {awaiting, context.Scheduler, context.Routine};
    }
    T await_resume() {
        if (!_task) {
            throw std::logic_error("awaited an empty task");
        }
        auto& promise = _task.promise();
        promise.Observed = true;
        promise.ThrowIfNotSucceeded();
        if constexpr (!std::is_void_v<T>) {
            if constexpr (MoveResult || !std::is_copy_constructible_v<T>) {
                return std::move(*promise.Value);
            } else {
                return *promise.Value;
            }
        }
    }

private:
    Handle _task;
    std::coroutine_handle<> _awaiting;
};

}  // namespace detail

/// Asynchronous game work as a coroutine: it starts at once and runs until its first suspension, then goes
/// on as its awaits complete. `co_await task` in another task or a routine gives its result or rethrows its
/// exception; awaiting a cancelled task cancels the awaiter too, quietly. Await a task once.
///
/// The task's frame lives until the task ends, whatever happens to this handle: destroying the handle (or
/// calling Forget) while the task runs detaches it. A detached task's exception goes to the log, as does the
/// exception of a faulted task whose handle is dropped before anyone read it; a cancellation never does.
/// Waits inside tasks name the scheduler they wait on (Delay, Yield).
template <class T>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::TaskPromise<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Forget();
            _frame = std::exchange(other._frame, {});
        }
        return *this;
    }
    ~Task() { Forget(); }

    /// True once the task ended in any way: succeeded, cancelled or faulted. False for an empty handle.
    bool IsCompleted() const { return _frame && _frame.promise().Status != detail::TaskStatus::Running; }
    bool IsCanceled() const { return _frame && _frame.promise().Status == detail::TaskStatus::Canceled; }
    bool IsFaulted() const { return _frame && _frame.promise().Status == detail::TaskStatus::Faulted; }

    /// The result of a completed task; rethrows its exception, throws TaskCanceledException if it was
    /// cancelled and std::logic_error if it has not completed.
    T Result() {
        if (!_frame) {
            throw std::logic_error("the task handle is empty");
        }
        auto& promise = _frame.promise();
        promise.ThrowIfNotSucceeded();
        promise.Observed = true;
        if constexpr (!std::is_void_v<T>) {
            if constexpr (std::is_copy_constructible_v<T>) {
                return *promise.Value;
            } else {
                return std::move(*promise.Value);
            }
        }
    }

    /// Lets the task run on without this handle; the handle becomes empty.
    void Forget() {
        if (!_frame) {
            return;
        }
        Handle frame = std::exchange(_frame, {});
        if (frame.done()) {
            frame.promise().ReportIfUnobserved();
            frame.destroy();
        } else {
            frame.promise().Detached = true;
        }
    }

    detail::TaskAwaiter<T, false> operator co_await() & { return detail::TaskAwaiter<T, false>(_frame); }
    detail::TaskAwaiter<T, true> operator co_await() && { return detail::TaskAwaiter<T, true>(_frame); }

private:
    explicit Task(Handle frame) : _frame(frame) {}

    Handle _frame;
};

/// Waits `seconds` of scaled time (real time if `unscaled`) on `scheduler`: resumes at the first step 4 at
/// which they have passed. A token cancelled before the wait ends it at once; one cancelled during the wait
/// ends it at the next step 4. Either way the awaiting task ends as cancelled (TaskCanceledException).
class Delay {
public:
    Delay(RoutineScheduler& scheduler, float seconds, CancellationToken token = {}, bool unscaled = false)
        : _scheduler(&scheduler), _seconds(seconds), _token(std::move(token)), _unscaled(unscaled) {}
    detail::SecondsAwaiter operator co_await() && {
        return detail::SecondsAwaiter(_seconds, _unscaled, std::move(_token), _scheduler);
    }

private:
    RoutineScheduler* _scheduler;
    double _seconds;
    CancellationToken _token;
    bool _unscaled;
};

/// Waits until step 4 of the next frame of `scheduler`.
class Yield {
public:
    explicit Yield(RoutineScheduler& scheduler) : _scheduler(&scheduler) {}
    detail::NextFrameAwaiter operator co_await() const { return detail::NextFrameAwaiter({}, _scheduler); }

private:
    RoutineScheduler* _scheduler;
};

}  // namespace engine
