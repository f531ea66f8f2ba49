#pragma once
// A multicast event: callbacks subscribed in order, each with a handle to unsubscribe it later. Raising the
// event calls the callbacks subscribed at that moment in subscription order; a callback may subscribe or
// unsubscribe others while it runs: new ones wait for the next raise, removed ones that have not run yet are
// skipped.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// Subscription handle of an Event; 0 is never a valid handle.
using EventHandle = uint64_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    // A copy starts without subscribers: copying a component from its template must not copy who listens.
    Event(const Event&) {}
    Event& operator=(const Event& other) {
        if (this != &other) {
            Clear();
        }
        return *this;
    }
    Event(Event&&) = default;
    Event& operator=(Event&&) = default;

    /// Subscribes a callback; returns its handle.
    EventHandle Add(Callback callback) {
        auto entry = std::make_shared<Entry>(Entry{++_nextHandle, std::move(callback), true});
        _entries.push_back(std::move(entry));
        return _nextHandle;
    }

    /// Unsubscribes the callback of the handle; false when it is not subscribed.
    bool Remove(EventHandle handle) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if ((*it)->Handle == handle) {
                (*it)->Live = false;
                _entries.erase(it);
                return true;
            }
        }
        return false;
    }

    /// Unsubscribes every callback.
    void Clear() {
        for (auto& e : _entries) {
            e->Live = false;
        }
        _entries.clear();
    }

    /// Calls the subscribed callbacks in order.
    void Invoke(Args... args) const {
        if (_entries.empty()) {
            return;
        }
        auto snapshot = _entries;
        for (auto& e : snapshot) {
            if (e->Live) {
                e->Run(args...);
            }
        }
    }

    size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }

private:
    struct Entry {
        EventHandle Handle;
        Callback Run;
        bool Live;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
    EventHandle _nextHandle = 0;
};

}  // namespace engine
