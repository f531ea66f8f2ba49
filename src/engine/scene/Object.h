#pragma once
// Lifetime tracking shared by everything that lives in a scene, and the weak handle `Ref<T>` that reads empty
// once its target has been destroyed.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

/// Shared between an object and the handles that point at it; cleared when the object is destroyed.
struct LifeToken {
    bool Alive = true;
};

/// Base of scene objects and scene components: owns the life token that `Ref<T>` observes.
class Object {
public:
    Object() : _life(std::make_shared<LifeToken>()) {}
    // A copy is a new object with a life of its own.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { _life->Alive = false; }

    const std::shared_ptr<LifeToken>& Life() const { return _life; }

protected:
    /// Ends the life early (handles read empty from now on) while the object still exists in memory.
    void MarkDead() { _life->Alive = false; }

private:
    std::shared_ptr<LifeToken> _life;
};

/// Thrown when a game rule dereferences a handle whose target is gone; the failing system's group stops.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A weak handle to a scene object, transform or component. Reads empty once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target), _life(target ? target->Life() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    /// The target, or nullptr when empty or destroyed.
    T* Get() const { return (_life && _life->Alive) ? _target : nullptr; }
    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() {
        _target = nullptr;
        _life.reset();
    }

private:
    T& Require() const {
        T* target = Get();
        if (!target) {
            throw MissingReferenceError("the referenced object is missing or has been destroyed");
        }
        return *target;
    }

    T* _target = nullptr;
    std::shared_ptr<LifeToken> _life;
};

}  // namespace engine
