#pragma once

#include <utility>

namespace engine {

/// Runs a function when the scope ends, however it ends (a flag put back, a depth counted down):
///     ScopeExit done([this] { _processing = false; });
template <class Fn>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Fn fn) : _fn(std::move(fn)) {}
    ~ScopeExit() { _fn(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Fn _fn;
};

}  // namespace engine
