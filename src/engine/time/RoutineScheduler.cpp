/*
 * Keeps each started coroutine in a reusable slot and resumes suspended work from two linked wait
 * lists, one per resume step. Start runs a frame to its first suspension; waits then enter a list
 * through Enqueue, and ResumeList takes them out when due. _depth counts the calls now running
 * such code: while it is above zero, Stop only marks the slot and queues the handle, and
 * ProcessPendingStops destroys the frame later.
 */
#include "engine/time/RoutineScheduler.h"

#include <fmt/format.h>

#include "engine/core/ScopeExit.h"
#include "engine/log/Log.h"
#include "engine/time/Routine.h"

namespace engine {
namespace {

// Marks a scheduler call that runs routine or task code, so that stops asked for meanwhile wait for it.
auto DepthGuard(int& depth) {
    ++depth;
    return ScopeExit([&depth] { --depth; });
}

// Keeps a resume step's place in a wait list while the code it resumes adds and removes waits.
struct Cursor : detail::WaitLink {
    // The list points at this stack object, so it must leave the list on every exit from the
    // resume step.
    ~Cursor() { Unlink(); }
};

}  // namespace

void detail::LogEscapedException(const char* where, std::exception_ptr exception) {
    try {
        // Rethrowing is how the type is found. The cancellation handler must come first, since
        // that type derives from std::exception.
        std::rethrow_exception(exception);
    } catch (const TaskCanceledException&) {
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Exception in {}: {}", where, e.what()));
    } catch (...) {
        Log::Error(fmt::format("Exception in {}: unknown exception", where));
    }
}

RoutineScheduler::~RoutineScheduler() {
    // Set first, so that destructors run below can neither start routines nor add waits.
    _closing = true;
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].Frame) {
            Destroy(i);
        }
    }
    _pendingStops.clear();
    CancelWaits(_frameWaits);
    CancelWaits(_endOfFrameWaits);
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    Routine::Handle frame = routine.Release();
    if (!frame) {
        return {};
    }
    if (_closing) {
        frame.destroy();
        return {};
    }
    uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    // Not to be used after resume(): the routine may start others and grow _slots, which moves the
    // slots.
    Slot& slot = _slots[index];
    slot.Frame = frame;
    slot.Owner = owner;
    RoutineHandle handle{index, slot.Generation};
    frame.promise().Scheduler = this;
    frame.promise().Self = handle;
    {
        auto guard = DepthGuard(_depth);
        frame.resume();
    }
    // A nested Start leaves the stops to the outermost call, as the code around it is still
    // running.
    if (_depth == 0) {
        ProcessPendingStops();
    }
    return handle;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle.IsValid() || handle.Index >= _slots.size()) {
        return false;
    }
    const Slot& slot = _slots[handle.Index];
    return slot.Generation == handle.Generation && slot.Frame && !slot.StopRequested;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) {
        return;
    }
    if (_depth > 0) {
        // Some routine or task is running and may be this one or one it awaits: the frame goes once the
        // running code suspends.
        _slots[handle.Index].StopRequested = true;
        _pendingStops.push_back(handle);
        return;
    }
    Destroy(handle.Index);
}

void RoutineScheduler::StopAll(const void* owner) {
    // The size is read again each round because a destroyed frame's destructors may start
    // routines. A null owner matches the routines started without one.
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].Frame && _slots[i].Owner == owner) {
            Stop({i, _slots[i].Generation});
        }
    }
}

size_t RoutineScheduler::RunningCount() const {
    size_t count = 0;
    for (const Slot& slot : _slots) {
        count += slot.Frame && !slot.StopRequested ? 1 : 0;
    }
    return count;
}

void RoutineScheduler::ResumeFrame(const Clock& clock) {
    _clock = &clock;
    ResumeList(_frameWaits);
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeList(_endOfFrameWaits);
}

bool RoutineScheduler::Enqueue(detail::WaitNode& node, detail::WaitStep step) {
    if (_closing) {
        return false;
    }
    node.Sequence = _nextSequence++;
    node.Stamped = _clock != nullptr;
    node.Start = Now();
    // Linking before Head appends, which keeps the list sorted by Sequence; ResumeList relies on
    // that to end at the first newer wait.
    node.LinkBefore((step == detail::WaitStep::Frame ? _frameWaits : _endOfFrameWaits).Head);
    return true;
}

void RoutineScheduler::Finished(RoutineHandle handle) {
    if (handle.Index < _slots.size() && _slots[handle.Index].Generation == handle.Generation) {
        Destroy(handle.Index);
    }
}

void RoutineScheduler::Destroy(uint32_t index) {
    Slot& slot = _slots[index];
    std::coroutine_handle<> frame = std::exchange(slot.Frame, {});
    slot.Owner = nullptr;
    slot.StopRequested = false;
    // Generation 0 means an invalid handle, so a wrap from 4294967295 goes to 1. The change also
    // makes queued stops for the old routine miss.
    if (++slot.Generation == 0) {
        slot.Generation = 1;
    }
    _freeSlots.push_back(index);
    // Last, as destructors in the frame may start or stop routines.
    frame.destroy();
}

void RoutineScheduler::ProcessPendingStops() {
    while (!_pendingStops.empty()) {
        RoutineHandle handle = _pendingStops.back();
        // Popped before Destroy, whose destructors may queue further stops; the loop picks those
        // up too.
        _pendingStops.pop_back();
        if (handle.Index < _slots.size() && _slots[handle.Index].Generation == handle.Generation &&
            _slots[handle.Index].StopRequested) {
            Destroy(handle.Index);
        }
    }
}

void RoutineScheduler::ResumeList(detail::WaitList& list) {
    if (_depth > 0) {
        Log::Error(
            "RoutineScheduler: a resume step was called from inside a routine or task and was skipped");
        return;
    }
    const detail::FrameTimes now = Now();
    // Waits that begin while this step runs have later sequence numbers and sit behind this mark.
    const uint64_t limit = _nextSequence;
    auto isBlocked = [this](const detail::WaitNode& node) {
        return node.Routine.IsValid() && !IsRunning(node.Routine);
    };
    Cursor cursor;
    cursor.LinkBefore(*list.Head.Next);
    auto guard = DepthGuard(_depth);
    while (cursor.Next != &list.Head) {
        auto* node = static_cast<detail::WaitNode*>(cursor.Next);
        if (node->Sequence >= limit) {
            break;
        }
        // Step past the node before running its code. With A, B, C waiting, the cursor sits after
        // A while A runs; if A removes B, the cursor's next is C.
        cursor.Unlink();
        cursor.LinkBefore(*node->Next);
        if (!node->Stamped) {
            node->Start = now;
            node->Stamped = true;
        }
        bool ready = false;
        try {
            ready = node->IsReady(now);
        } catch (...) {
            // Counts as ready, so the error goes to the waiting code and the other waits still get
            // their turn.
            node->Error = std::current_exception();
            ready = true;
        }
        // A condition may stop its own routine; a stopped routine never resumes.
        if (ready && !isBlocked(*node)) {
            // Unlinked before resuming, because the resumed code may destroy the node; it is not
            // touched afterwards.
            node->Unlink();
            node->Handle.resume();
        }
        ProcessPendingStops();
    }
}

void RoutineScheduler::CancelWaits(detail::WaitList& list) {
    auto guard = DepthGuard(_depth);
    // Reads the head afresh each round, as resumed code may drop other waits. It ends because
    // Enqueue refuses new ones while closing.
    while (!list.IsEmpty()) {
        auto* node = static_cast<detail::WaitNode*>(list.Head.Next);
        node->Unlink();
        node->Canceled = true;
        node->Handle.resume();
    }
}

detail::FrameTimes RoutineScheduler::Now() const {
    if (!_clock) {
        return {};
    }
    // Time() would give fixed time inside a fixed step. In a first frame of 0.05 s, the first 0.02
    // s step has Time() 0.02 but _time 0.05, so a wait begun there would count 0.03 s too much.
    return {_clock->_frameCount, _clock->_time, _clock->_unscaledTime};
}

}  // namespace engine
