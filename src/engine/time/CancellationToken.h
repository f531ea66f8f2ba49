#pragma once

#include <exception>
#include <memory>

namespace engine {

/// Thrown into a task or routine at the await where it learns it was cancelled; the task ends as cancelled
/// and a routine ends, both without a log line. Catch it only to clean up, then rethrow.
class TaskCanceledException : public std::exception {
public:
    const char* what() const noexcept override { return "the task was cancelled"; }
};

/// Lets waits ask whether their work was cancelled. Copies share one source; a default token is never
/// cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    /// True once the source's Cancel() has been called.
    bool IsCancellationRequested() const { return _flag && *_flag; }
    /// Throws TaskCanceledException if cancellation was requested.
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) {
            throw TaskCanceledException();
        }
    }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<const bool> flag) : _flag(std::move(flag)) {}

    std::shared_ptr<const bool> _flag;
};

/// Owns a cancellation flag and hands out tokens that observe it.
class CancellationTokenSource {
public:
    CancellationTokenSource() : _flag(std::make_shared<bool>(false)) {}

    /// Requests cancellation; waits holding a token end at the next routine step (see Delay).
    void Cancel() { *_flag = true; }
    bool IsCancellationRequested() const { return *_flag; }
    CancellationToken Token() const { return CancellationToken(_flag); }

private:
    std::shared_ptr<bool> _flag;
};

}  // namespace engine
