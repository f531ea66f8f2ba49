#pragma once
// A multicast event: callbacks subscribed in order, each with a handle to unsubscribe it later, or with a
// Subscription that unsubscribes it when it goes. Raising the event calls the callbacks subscribed at that
// moment in subscription order; a callback may subscribe or unsubscribe others while it runs: new ones wait
// for the next raise, removed ones that have not run yet are skipped.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// Subscription handle of an Event; 0 is never a valid handle.
using EventHandle = uint64_t;

/// A subscription that ends with its owner: when it goes (or is reset) its callback is unsubscribed, unless
/// the event went first. Move-only. A screen system keeps those of the screen events it listens to.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : _unsubscribe(std::move(unsubscribe)) {}
    Subscription(Subscription&& other) noexcept : _unsubscribe(std::exchange(other._unsubscribe, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _unsubscribe = std::exchange(other._unsubscribe, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    /// Unsubscribes now; the subscription is empty afterwards.
    void Reset() {
        if (auto unsubscribe = std::exchange(_unsubscribe, {})) {
            unsubscribe();
        }
    }
    explicit operator bool() const { return static_cast<bool>(_unsubscribe); }

private:
    std::function<void()> _unsubscribe;
};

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
    Event(Event&& other) noexcept : _state(std::exchange(other._state, std::make_shared<State>())) {}
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            Clear();
            std::swap(_state, other._state);
        }
        return *this;
    }
    ~Event() { Clear(); }

    /// Subscribes a callback; returns its handle.
    EventHandle Add(Callback callback) {
        State& s = *_state;
        s.Entries.push_back(std::make_shared<Entry>(Entry{++s.NextHandle, std::move(callback), true}));
        return s.NextHandle;
    }

    /// Subscribes a callback for as long as the returned subscription lives.
    Subscription Subscribe(Callback callback) {
        EventHandle handle = Add(std::move(callback));
        return Subscription([state = std::weak_ptr<State>(_state), handle] {
            if (auto s = state.lock()) {
                s->Remove(handle);
            }
        });
    }

    /// Unsubscribes the callback of the handle; false when it is not subscribed.
    bool Remove(EventHandle handle) { return _state->Remove(handle); }

    /// Unsubscribes every callback.
    void Clear() {
        for (auto& e : _state->Entries) {
            e->Live = false;
        }
        _state->Entries.clear();
    }

    /// Calls the subscribed callbacks in order.
    void Invoke(Args... args) const {
        if (_state->Entries.empty()) {
            return;
        }
        auto snapshot = _state->Entries;
        for (auto& e : snapshot) {
            if (e->Live) {
                e->Run(args...);
            }
        }
    }

    size_t Count() const { return _state->Entries.size(); }
    bool Empty() const { return _state->Entries.empty(); }

private:
    struct Entry {
        EventHandle Handle;
        Callback Run;
        bool Live;
    };
    // Shared with the subscriptions, which hold it weakly: one that outlives its event finds nothing to do.
    struct State {
        std::vector<std::shared_ptr<Entry>> Entries;
        EventHandle NextHandle = 0;

        bool Remove(EventHandle handle) {
            for (auto it = Entries.begin(); it != Entries.end(); ++it) {
                if ((*it)->Handle == handle) {
                    (*it)->Live = false;
                    Entries.erase(it);
                    return true;
                }
            }
            return false;
        }
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace engine
