#pragma once
// The tween manager: creates tweens, advances them once per frame (after the animation controllers) and
// looks them up by target. Records are pooled, so a frame of updates allocates nothing.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

/// The value types a generic tween can animate.
template <class T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, int> ||
    std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> ||
    std::is_same_v<T, glm::quat> || std::is_same_v<T, Color>;

/// Targets with a colour, such as UI images and labels.
template <class T>
concept ColorTarget = HasLife<T> && requires(T& t, const T& ct, const Color& c) {
    { ct.GetColor() } -> std::convertible_to<Color>;
    t.SetColor(c);
};

/// Targets with a fill amount, such as progress bars and radial timers.
template <class T>
concept FillTarget = HasLife<T> && requires(T& t, const T& ct, float f) {
    { ct.GetFillAmount() } -> std::convertible_to<float>;
    t.SetFillAmount(f);
};

namespace detail {
template <class T>
Value ReadAlpha(void* object) {
    return Value(static_cast<T*>(object)->GetColor().a, 0, 0, 0);
}
template <class T>
void WriteAlpha(void* object, const Value& v) {
    T& target = *static_cast<T*>(object);
    Color c = target.GetColor();
    c.a = static_cast<float>(v.x);
    target.SetColor(c);
}
template <class T>
Value ReadColor(void* object) {
    Color c = static_cast<T*>(object)->GetColor();
    return Value(c.r, c.g, c.b, c.a);
}
template <class T>
void WriteColor(void* object, const Value& v) {
    static_cast<T*>(object)->SetColor(Color(static_cast<float>(v.x), static_cast<float>(v.y),
                                            static_cast<float>(v.z), static_cast<float>(v.w)));
}
template <class T>
Value ReadFill(void* object) {
    return Value(static_cast<T*>(object)->GetFillAmount(), 0, 0, 0);
}
template <class T>
void WriteFill(void* object, const Value& v) {
    static_cast<T*>(object)->SetFillAmount(static_cast<float>(v.x));
}
}  // namespace detail

/// Owns every tween of the engine and advances them once per frame. The engine keeps one as a scene service;
/// tests make their own. Tweens run in creation order; tweens created during an Update
/// start advancing on the next one. Callbacks may create, kill, rewind or complete tweens (their own
/// included) at any time; a callback that throws is logged and its tween killed.
class TweenManager {
public:
    TweenManager();
    /// Drops every tween without running callbacks.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Advances every playing tween: scaled ones by `scaledDelta`, unscaled ones by `unscaledDelta`.
    void Update(float scaledDelta, float unscaledDelta);
    /// Kills every tween (completing them first with `complete`); returns how many.
    int KillAll(bool complete = false);
    /// Tweens and sequences that exist on their own (not counting those inside sequences).
    size_t ActiveCount() const { return _activeCount; }

    // ---- Generic values -----------------------------------------------------------------------------------

    /// Animates whatever `getter`/`setter` reach to `endValue`; the end value's type picks the kind (float,
    /// double, int (rounded), glm::vec2/3/4, glm::quat (shortest turn), Color).
    template <TweenValue T>
    Tween To(std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
        return MakeAccess<T>(std::move(getter), std::move(setter), endValue, duration);
    }

    /// An empty sequence to fill with Append, Join, Insert and callbacks.
    tween::Sequence Sequence();

    // ---- Transforms (target: the Transform's address) -----------------------------------------------------

    /// Moves to a world position.
    Tween Move(Transform& transform, const glm::vec3& end, float duration);
    /// Moves to a position relative to the parent.
    Tween LocalMove(Transform& transform, const glm::vec3& end, float duration);
    /// Moves one world axis only.
    Tween MoveX(Transform& transform, float end, float duration);
    Tween MoveY(Transform& transform, float end, float duration);
    Tween MoveZ(Transform& transform, float end, float duration);
    /// Moves one local axis only.
    Tween LocalMoveX(Transform& transform, float end, float duration);
    Tween LocalMoveY(Transform& transform, float end, float duration);
    Tween LocalMoveZ(Transform& transform, float end, float duration);
    /// Scales the local scale to `end`.
    Tween Scale(Transform& transform, const glm::vec3& end, float duration);
    /// Scales uniformly to `end` on every axis.
    Tween Scale(Transform& transform, float end, float duration);
    /// Turns to a world rotation given as Euler angles in degrees.
    Tween Rotate(Transform& transform, const glm::vec3& eulerDegrees, float duration,
                 RotateMode mode = RotateMode::Fast);
    /// Turns to a local rotation given as Euler angles in degrees.
    Tween LocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration,
                      RotateMode mode = RotateMode::Fast);
    /// Shakes the local position out along `punch` and back, swinging `vibrato` times with decaying strength
    /// and returning exactly to the start; `elasticity` (0..1) is how far each swing goes back past the
    /// start.
    Tween PunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                        float elasticity = 1);
    /// The same punch on the local scale (a button press, a coin pop).
    Tween PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                     float elasticity = 1);
    /// The same punch on the local rotation, `punch` in Euler degrees.
    Tween PunchRotation(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                        float elasticity = 1);
    /// Shakes the local position through `vibrato` random offsets of up to `strength` per axis, each turned
    /// away from the previous one by up to `randomness` degrees off the opposite direction, ending at the
    /// start. The same seed gives the same shake; seed 0 takes the next seed of this manager's own series.
    Tween ShakePosition(Transform& transform, const glm::vec3& strength, float duration, int vibrato = 10,
                        float randomness = 90, uint32_t seed = 0, bool fadeOut = true);
    /// Shake with the same strength on every axis.
    Tween ShakePosition(Transform& transform, float strength, float duration, int vibrato = 10,
                        float randomness = 90, uint32_t seed = 0, bool fadeOut = true);
    /// Jumps to a world position: the straight line to `end` follows the ease while the height adds
    /// `numJumps` parabolic hops of `jumpPower` on top of it, landing exactly on `end`.
    Tween Jump(Transform& transform, const glm::vec3& end, float jumpPower, int numJumps, float duration);
    /// The same jump in local space.
    Tween LocalJump(Transform& transform, const glm::vec3& end, float jumpPower, int numJumps,
                    float duration);

    // ---- Properties of UI targets (target: the object's address) ------------------------------------------

    /// Animates the alpha of anything with a colour.
    template <ColorTarget T>
    Tween Fade(T& target, float endAlpha, float duration) {
        return MakeBound(
            &target, target.Life(),
            {&target, &detail::ReadAlpha<T>, &detail::WriteAlpha<T>, detail::Motion::Lerp, false},
            detail::Value(endAlpha, 0, 0, 0), duration);
    }
    /// Animates the whole colour (alpha included) of anything with a colour.
    template <ColorTarget T>
    Tween ColorTo(T& target, const Color& end, float duration) {
        return MakeBound(
            &target, target.Life(),
            {&target, &detail::ReadColor<T>, &detail::WriteColor<T>, detail::Motion::Lerp, false},
            detail::Value(end.r, end.g, end.b, end.a), duration);
    }
    /// Animates the fill amount of anything with one.
    template <FillTarget T>
    Tween FillAmount(T& target, float end, float duration) {
        return MakeBound(&target, target.Life(),
                         {&target, &detail::ReadFill<T>, &detail::WriteFill<T>, detail::Motion::Lerp, false},
                         detail::Value(end, 0, 0, 0), duration);
    }

    // ---- By target
    // ------------------------------------------------------------------------------------------ Targets are
    // identities (see TargetOf): pass the same form that the tween was made with or given by SetTarget. Only
    // tweens that exist on their own are reached; give a sequence a target of its own.

    /// Kills the target's tweens (completing them first with `complete`); returns how many.
    int KillTweensOf(const void* target, bool complete = false);
    template <class T>
    requires(!std::is_pointer_v<T> && !std::is_null_pointer_v<T>) int KillTweensOf(const T& target,
                                                                                   bool complete = false) {
        return KillTweensOf(TargetOf(target), complete);
    }
    /// Rewinds the target's tweens; returns how many.
    int RewindTweensOf(const void* target);
    template <class T>
    requires(!std::is_pointer_v<T> && !std::is_null_pointer_v<T>) int RewindTweensOf(const T& target) {
        return RewindTweensOf(TargetOf(target));
    }
    /// Rewinds the target's tweens and kills them, so the target is back where they started it and nothing of
    /// them stays behind (a rewound tween is only paused); returns how many.
    int ResetTweensOf(const void* target);
    template <class T>
    requires(!std::is_pointer_v<T> && !std::is_null_pointer_v<T>) int ResetTweensOf(const T& target) {
        return ResetTweensOf(TargetOf(target));
    }
    /// Completes the target's tweens; returns how many.
    int CompleteTweensOf(const void* target);
    template <class T>
    requires(!std::is_pointer_v<T> && !std::is_null_pointer_v<T>) int CompleteTweensOf(const T& target) {
        return CompleteTweensOf(TargetOf(target));
    }
    /// The target has a tween that is playing.
    bool IsTweening(const void* target) const;
    template <class T>
    requires(!std::is_pointer_v<T> && !std::is_null_pointer_v<T>) bool IsTweening(const T& target) const {
        return IsTweening(TargetOf(target));
    }

private:
    friend class Tween;
    friend class tween::Sequence;
    using Record = detail::TweenRecord;

    template <TweenValue T>
    Tween MakeAccess(std::function<T()> getter, std::function<void(T)> setter, const T& end, float duration);
    Tween MakeBound(const void* target, std::shared_ptr<LifeToken> life, const detail::Binding& binding,
                    const detail::Value& end, float duration);
    Record& MakeTransformTween(Transform& transform, const detail::Binding& binding, const detail::Value& end,
                               float duration);
    Tween HandleOf(const Record& record);

    Record& Allocate(detail::RecordKind kind);
    Record* Resolve(uint32_t index, uint32_t generation) const;
    void Compact();
    void Recycle(uint32_t index);

    // Playback (TweenManager.cpp).
    bool MoveTo(Record& r, double to, bool fire);
    bool Render(Record& r, int loop, double pos, bool fire);
    void RenderValue(Record& r, int loop, double pos);
    bool DriveSequence(Record& s, int loop, double pos, bool fire);
    bool DriveChildren(Record& s, double from, double to, bool fire);
    bool Capture(Record& r);
    bool Finish(Record& r);
    bool Invoke(Record& r, std::function<void()> Record::*slot, const char* what);
    bool InvokeItem(Record& s, size_t item);
    void Failed(Record& r, const char* what, const char* message);
    void KillRecord(Record& r, bool fireOnKill);
    void ResetPlayThrough(Record& r);
    bool EnsureTarget(Record& r);

    // Control from handles and by target. ForEachTweenOf runs `fn` on each live top-level tween of the
    // target that existed when it began and counts those for which it returns true.
    template <class Fn>
    int ForEachTweenOf(const void* target, Fn&& fn);
    void KillTween(Record& r, bool complete);
    void RewindTween(Record& r);
    void CompleteTween(Record& r, bool withCallbacks);
    void GotoTween(Record& r, double seconds, bool andPlay);
    void FromTween(Record& r, bool relative);
    bool CanBuild(const Record& s) const;
    void AddToSequence(Record& s, double atTime, const Tween& tween, bool join);
    void AddCallback(Record& s, double atTime, std::function<void()> fn);
    uint32_t NextSeed();
    bool IsNested(const Record& r, const char* what) const;

    std::vector<std::unique_ptr<Record>> _records;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _active;       // records that run on their own, in creation order
    std::vector<uint32_t> _pendingFree;  // killed records outside _active, recycled at the next Update
    std::vector<uint32_t> _recycling;
    size_t _activeCount = 0;
    int _callbackDepth = 0;
    bool _updating = false;
    uint32_t _nextSeed = 0x9E3779B9u;
};

/// The tween manager of the object's scene (a scene service), or null in a scene without one.
TweenManager* SceneTweens(const SceneObject& object);

}  // namespace engine::tween
