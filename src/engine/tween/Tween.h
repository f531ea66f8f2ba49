#pragma once
// Tweens: values that animate from where they are to a goal over time, with an ease, a delay, loops and
// callbacks. Menus pop, coins count up, items jump out of the ground, icons fly to counters.
//
// A tween is created by the TweenManager (`manager.Move(transform, goal, 0.4f).SetEase(Ease::OutBack)`) and
// runs on its own from the manager's next Update. The returned `Tween` is a small handle: every call on a
// handle whose tween is gone (killed, or completed and recycled) does nothing, and the queries report an
// inactive tween. Sequences (`manager.Sequence()`) own the tweens put into them and play them on one
// timeline.
//
// Timing: a tween waits out its delay once, then plays its loops. Start values are read when it starts
// playing (after the delay, or when its sequence reaches it), so chained tweens pick up where the previous
// one left off. Targets: transform tweens are identified by the Transform's address
// (`KillTweensOf(transform)`, or the owning SceneObject, which maps to its transform), property tweens by the
// target's address; tweens whose target object is destroyed are dropped silently.
//
// This is the module's public header; it brings in the eases and the manager.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include <glm/vec4.hpp>

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Ease.h"

namespace engine::tween {

/// Registers the eases with the reflection registry (content names them), once a process.
void RegisterTweenTypes();

class TweenManager;

/// How rotation tweens turn: along the shortest way to the goal, or through the Euler angles as given so
/// that turns of more than half a circle (a coin spinning 720 degrees) happen in full.
enum class RotateMode { Fast, FastBeyond360 };

/// The identity a target is known by for KillTweensOf and friends: a scene object stands for its transform,
/// anything else for itself.
template <class T>
const void* TargetOf(const T& object) {
    if constexpr (std::is_base_of_v<SceneObject, T>) {
        return &object.GetTransform();
    } else {
        return &object;
    }
}

/// Things that have a life token (scene objects, transforms, components).
template <class T>
concept HasLife = requires(const T& t) {
    { t.Life() } -> std::convertible_to<std::shared_ptr<LifeToken>>;
};

namespace detail {
struct TweenRecord;
enum class RecordKind : uint8_t;
// Values travel through tweens as four doubles: scalars use x, vectors and colours their channels,
// rotations the quaternion's x, y, z, w.
using Value = glm::dvec4;
using ReadFn = Value (*)(void* object);
using WriteFn = void (*)(void* object, const Value& value);
enum class Motion : uint8_t { Lerp, Slerp, Punch, Shake, Jump };
/// How a tween reads and writes the value it animates.
struct Binding {
    void* Object = nullptr;
    ReadFn Read = nullptr;
    WriteFn Write = nullptr;
    Motion Mode = Motion::Lerp;
    bool RotationOffset = false;  // punches and shakes turn the start rotation instead of adding to it
};
}  // namespace detail

/// A handle to one tween (or sequence) of a TweenManager. Cheap to copy; must not outlive its manager.
class Tween {
public:
    Tween() = default;

    /// The tween still exists: not killed, not completed and recycled.
    bool IsActive() const;
    /// Active, not paused and not complete.
    bool IsPlaying() const;
    /// Reached its end (only seen on tweens kept alive with SetAutoKill(false)).
    bool IsComplete() const;
    /// Seconds played since the delay ended, all loops included.
    float Elapsed() const;
    /// Length of one loop, or of every loop (infinity for infinite loops) with includeLoops.
    float Duration(bool includeLoops = false) const;
    /// Loops finished so far.
    int CompletedLoops() const;

    /// Waits this long before starting (once, not before every loop).
    Tween& SetDelay(float seconds);
    /// The easing curve (default OutQuad; Linear for sequences).
    Tween& SetEase(Ease ease);
    /// Plays `count` loops (-1 = forever) of the given kind.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Runs once when playback starts, after the delay.
    Tween& OnStart(std::function<void()> fn);
    /// Runs after every step that changed the value.
    Tween& OnUpdate(std::function<void()> fn);
    /// Runs at the end of every loop.
    Tween& OnStepComplete(std::function<void()> fn);
    /// Runs when the last loop ends (or on Complete / Kill(true)).
    Tween& OnComplete(std::function<void()> fn);
    /// Runs when the tween goes away, also after a normal completion (after OnComplete).
    Tween& OnKill(std::function<void()> fn);
    /// Runs on unscaled time, so it keeps going while the game is paused (time scale 0).
    Tween& SetUpdate(bool unscaled);
    /// Attaches an identity for KillTweensOf and friends (replaces a transform tween's own target).
    Tween& SetTarget(const void* id);
    /// Same as SetTarget(TargetOf(object)): a scene object stands for its transform.
    template <class T>
    requires(!std::is_pointer_v<T> && !std::is_null_pointer_v<T>) Tween& SetTarget(const T& object) {
        return SetTarget(TargetOf(object));
    }
    /// Ties the tween to an object's life: it is dropped silently once that object is destroyed.
    template <HasLife T>
    Tween& SetLink(const T& object) {
        return SetLife(object.Life());
    }
    /// Plays from the given value to the current one instead; the value jumps to the given one at once.
    /// With `relative` the given value is an offset from the current one.
    Tween& From(bool relative = false);
    /// The goal is an offset from the start value (rotations: turned by the offset in local axes).
    Tween& SetRelative(bool relative = true);
    /// With false the tween stays after completing, so it can be rewound or restarted (default true).
    Tween& SetAutoKill(bool autoKill);

    /// Stops advancing until Play.
    Tween& Pause();
    /// Resumes advancing.
    Tween& Play();
    /// Back to the start (delay included) and playing.
    void Restart();
    /// Jumps to `seconds` of playback (delay excluded, loops included) without callbacks, except that
    /// reaching the end completes the tween. Paused afterwards unless `andPlay`.
    void Goto(float seconds, bool andPlay = false);
    /// Removes the tween (OnKill runs). With `complete` it first jumps to its end value and runs OnComplete.
    void Kill(bool complete = false);
    /// Back to the start values, paused, delay included; nothing is killed.
    void Rewind();
    /// Jumps to the end, runs OnComplete (and OnKill when auto-killed). No effect on infinite loops. With
    /// `withCallbacks` the way to the end is played out, so every callback on it runs.
    void Complete(bool withCallbacks = false);

    bool operator==(const Tween& other) const = default;

protected:
    friend class TweenManager;
    Tween(TweenManager* manager, uint32_t index, uint32_t generation)
        : _manager(manager), _index(index), _generation(generation) {}
    detail::TweenRecord* Record() const;
    Tween& SetLife(std::shared_ptr<LifeToken> life);

    TweenManager* _manager = nullptr;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

/// A handle to a sequence: a timeline of tweens and callbacks played as one tween. Tweens put into it belong
/// to it from then on (they no longer run on their own and are killed with it). Build it before it starts.
class Sequence : public Tween {
public:
    Sequence() = default;

    /// Adds a tween at the end of the timeline.
    Sequence& Append(const Tween& tween);
    /// Adds a tween starting together with the previously added one.
    Sequence& Join(const Tween& tween);
    /// Adds a tween at a time on the timeline (it may overlap others).
    Sequence& Insert(float atTime, const Tween& tween);
    /// Adds a callback at the end of the timeline.
    Sequence& AppendCallback(std::function<void()> fn);
    /// Adds a callback at a time on the timeline.
    Sequence& InsertCallback(float atTime, std::function<void()> fn);
    /// Adds empty time at the end.
    Sequence& AppendInterval(float seconds);
    /// Adds empty time at the start, pushing everything back.
    Sequence& PrependInterval(float seconds);

    Sequence& SetDelay(float seconds) { return Same(Tween::SetDelay(seconds)); }
    Sequence& SetEase(Ease ease) { return Same(Tween::SetEase(ease)); }
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart) {
        return Same(Tween::SetLoops(count, type));
    }
    Sequence& OnStart(std::function<void()> fn) { return Same(Tween::OnStart(std::move(fn))); }
    Sequence& OnUpdate(std::function<void()> fn) { return Same(Tween::OnUpdate(std::move(fn))); }
    Sequence& OnStepComplete(std::function<void()> fn) { return Same(Tween::OnStepComplete(std::move(fn))); }
    Sequence& OnComplete(std::function<void()> fn) { return Same(Tween::OnComplete(std::move(fn))); }
    Sequence& OnKill(std::function<void()> fn) { return Same(Tween::OnKill(std::move(fn))); }
    Sequence& SetUpdate(bool unscaled) { return Same(Tween::SetUpdate(unscaled)); }
    Sequence& SetTarget(const void* id) { return Same(Tween::SetTarget(id)); }
    template <class T>
    requires(!std::is_pointer_v<T> && !std::is_null_pointer_v<T>) Sequence& SetTarget(const T& object) {
        return Same(Tween::SetTarget(object));
    }
    template <HasLife T>
    Sequence& SetLink(const T& object) {
        return Same(Tween::SetLink(object));
    }
    Sequence& SetAutoKill(bool autoKill) { return Same(Tween::SetAutoKill(autoKill)); }
    Sequence& Pause() { return Same(Tween::Pause()); }
    Sequence& Play() { return Same(Tween::Play()); }

private:
    friend class TweenManager;
    Sequence(TweenManager* manager, uint32_t index, uint32_t generation)
        : Tween(manager, index, generation) {}
    Sequence& Same(Tween&) { return *this; }
};

}  // namespace engine::tween

// The manager's templates need the handle types complete, so it comes after them.
#include "engine/tween/TweenManager.h"
