/*
 * Decides what follows when a routine's body ends: an awaited one hands control, and any
 * exception, to its caller, while a started one is reported to its scheduler.
 */
#include "engine/time/Routine.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle frame) noexcept {
    promise_type& promise = frame.promise();
    if (promise.Caller) {
        // A routine stopped from inside itself ends here, before its caller runs again.
        if (promise.Scheduler && !promise.Scheduler->IsRunning(promise.Self)) {
            return std::noop_coroutine();
        }
        return promise.Caller;
    }
    if (promise.Scheduler) {
        // This can destroy the frame, so the promise must not be touched afterwards.
        detail::SchedulerAccess::Finished(*promise.Scheduler, promise.Self);
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    if (Caller) {
        Exception = std::current_exception();
        return;
    }
    detail::LogEscapedException("routine", std::current_exception());
}

}  // namespace engine
