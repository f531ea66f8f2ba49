/*
 * Spreads numbered items over the calling thread and a fixed set of workers. ParallelFor publishes
 * one job under the mutex, and every thread claims items from a shared counter until none remain.
 * There is one job slot, so calls must not overlap.
 */
#include "engine/terrain/WorkerPool.h"

namespace engine::terrain {

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < threads; ++i) {
        // Index 0 belongs to the thread calling ParallelFor, so 3 threads give indices 0..3.
        _threads.emplace_back([this, i] { WorkerLoop(i + 1); });
    }
}

WorkerPool::~WorkerPool() {
    {
        // Setting the flag under the lock keeps a worker about to wait from missing the wake-up.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& t : _threads) {
        t.join();
    }
}

void WorkerPool::ParallelFor(int count, const std::function<void(int item, int worker)>& fn) {
    if (count <= 0) {
        return;
    }
    // Inline, a throw skips the remaining items; the threaded path finishes them all, then
    // rethrows the first error.
    if (_threads.empty() || count == 1) {
        for (int i = 0; i < count; ++i) {
            fn(i, 0);
        }
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _job = &fn;
        _count = count;
        _next = 0;
        _finished = 0;
        _error = nullptr;
        ++_generation;
    }
    _wake.notify_all();
    RunItems(0);
    std::unique_lock lock(_mutex);
    // Wait for the items and for every worker to leave the job, so fn may go out of scope afterwards.
    _done.wait(lock, [this] { return _finished == _count && _busyWorkers == 0; });
    _job = nullptr;
    if (_error) {
        std::rethrow_exception(_error);
    }
}

void WorkerPool::RunItems(int worker) {
    std::unique_lock lock(_mutex);
    while (_job != nullptr && _next < _count) {
        const int item = _next++;
        // Copied under the lock because the call runs unlocked.
        const std::function<void(int, int)>* job = _job;
        lock.unlock();
        try {
            (*job)(item, worker);
        } catch (...) {
            std::lock_guard errorLock(_mutex);
            if (!_error) {
                _error = std::current_exception();
            }
        }
        lock.lock();
        if (++_finished == _count) {
            _done.notify_all();
        }
    }
}

void WorkerPool::WorkerLoop(int worker) {
    unsigned seen = 0;
    std::unique_lock lock(_mutex);
    while (true) {
        // Comparing generations lets a worker join each job at most once, even if it wakes late.
        _wake.wait(lock, [&] { return _stopping || _generation != seen; });
        if (_stopping) {
            return;
        }
        seen = _generation;
        ++_busyWorkers;
        lock.unlock();
        RunItems(worker);
        lock.lock();
        if (--_busyWorkers == 0) {
            _done.notify_all();
        }
    }
}

}  // namespace engine::terrain
