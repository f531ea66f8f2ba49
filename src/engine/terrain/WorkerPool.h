#pragma once
// A small pool of persistent worker threads for meshing many chunks at once. The calling thread takes part,
// and items are independent, so results do not depend on how the items were spread over threads.

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::terrain {

/// Runs independent items on the caller plus `threads` workers.
class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Workers including the caller; worker indices passed to items are below this.
    int WorkerCount() const { return static_cast<int>(_threads.size()) + 1; }
    /// Calls fn(item, worker) for every item in [0, count) and returns when all are done; rethrows the first
    /// exception an item threw.
    void ParallelFor(int count, const std::function<void(int item, int worker)>& fn);

private:
    void WorkerLoop(int worker);
    void RunItems(int worker);

    std::vector<std::thread> _threads;
    std::mutex _mutex;
    std::condition_variable _wake, _done;
    const std::function<void(int, int)>* _job = nullptr;
    int _count = 0, _next = 0, _finished = 0;
    int _busyWorkers = 0;
    unsigned _generation = 0;
    bool _stopping = false;
    std::exception_ptr _error;
};

}  // namespace engine::terrain
