// The transform tweens of the TweenManager: moves, scales, turns, punches, shakes and jumps.

#include <algorithm>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

namespace engine::tween {

using detail::Binding;
using detail::Motion;
using detail::Value;

namespace {

// Undoes the cast to void* made when Bind stored the Transform's address in Binding::Object, so
// these functions are valid only in bindings whose Object is a Transform.
Transform& Of(void* object) {
    return *static_cast<Transform*>(object);
}
Value FromVec3(const glm::vec3& v) {
    return Value(v.x, v.y, v.z, 0);
}
glm::vec3 ToVec3(const Value& v) {
    return glm::vec3(v.x, v.y, v.z);
}
Value FromQuat(const glm::quat& q) {
    return Value(q.x, q.y, q.z, q.w);
}
// Value keeps x, y, z, w while the glm::quat constructor takes w first. Normalising removes the
// small length error left by interpolation and by narrowing to float.
glm::quat ToQuat(const Value& v) {
    return glm::normalize(glm::quat(static_cast<float>(v.w), static_cast<float>(v.x), static_cast<float>(v.y),
                                    static_cast<float>(v.z)));
}

Value ReadPosition(void* o) {
    return FromVec3(Of(o).Position());
}
void WritePosition(void* o, const Value& v) {
    Of(o).SetPosition(ToVec3(v));
}
Value ReadLocalPosition(void* o) {
    return FromVec3(Of(o).LocalPosition());
}
void WriteLocalPosition(void* o, const Value& v) {
    Of(o).SetLocalPosition(ToVec3(v));
}
// The single coordinate travels in x whichever Axis is chosen, so the tween's End must hold its
// goal in x too.
template <int Axis>
Value ReadPositionAxis(void* o) {
    return Value(Of(o).Position()[Axis], 0, 0, 0);
}
template <int Axis>
void WritePositionAxis(void* o, const Value& v) {
    // The whole position is read again on each write and one component replaced. A MoveX and a
    // MoveY can therefore run on the same transform together, neither undoing the other's axis.
    glm::vec3 p = Of(o).Position();
    p[Axis] = static_cast<float>(v.x);
    Of(o).SetPosition(p);
}
template <int Axis>
Value ReadLocalPositionAxis(void* o) {
    return Value(Of(o).LocalPosition()[Axis], 0, 0, 0);
}
template <int Axis>
void WriteLocalPositionAxis(void* o, const Value& v) {
    glm::vec3 p = Of(o).LocalPosition();
    p[Axis] = static_cast<float>(v.x);
    Of(o).SetLocalPosition(p);
}
Value ReadLocalScale(void* o) {
    return FromVec3(Of(o).LocalScale());
}
void WriteLocalScale(void* o, const Value& v) {
    Of(o).SetLocalScale(ToVec3(v));
}
Value ReadRotation(void* o) {
    return FromQuat(Of(o).Rotation());
}
void WriteRotation(void* o, const Value& v) {
    Of(o).SetRotation(ToQuat(v));
}
Value ReadLocalRotation(void* o) {
    return FromQuat(Of(o).LocalRotation());
}
void WriteLocalRotation(void* o, const Value& v) {
    Of(o).SetLocalRotation(ToQuat(v));
}
// Here the Value holds three Euler angles and not a quaternion, so it must be paired with
// WriteEuler and Motion::Lerp.
Value ReadEuler(void* o) {
    return FromVec3(Of(o).EulerAngles());
}
// The angles are interpolated as plain numbers and become a rotation only here. On the way from 0
// to 720 degrees the halfway write is 360, so both full turns are shown.
void WriteEuler(void* o, const Value& v) {
    Of(o).SetRotation(QuatFromEuler(ToVec3(v)));
}
Value ReadLocalEuler(void* o) {
    return FromVec3(Of(o).LocalEulerAngles());
}
void WriteLocalEuler(void* o, const Value& v) {
    Of(o).SetLocalRotation(QuatFromEuler(ToVec3(v)));
}

// The read and write functions must agree on the space and on the layout of the Value, because
// what one returns is interpolated and handed to the other. The mode tells RenderValue how to
// treat End.
Binding Bind(Transform& t, detail::ReadFn read, detail::WriteFn write, Motion mode = Motion::Lerp,
             bool rotationOffset = false) {
    return {&t, read, write, mode, rotationOffset};
}

}  // namespace

// Shared by every tween in this group. It does not read the start value: Capture does that when
// playback begins, so a tween made now starts from wherever the transform is by then. The
// reference lets the punch, shake and jump functions fill in their Motion settings before the
// handle goes out.
TweenManager::Record& TweenManager::MakeTransformTween(Transform& transform, const Binding& binding,
                                                       const Value& end, float duration) {
    Record& r = Allocate(detail::RecordKind::Value);
    r.Target = &transform;
    // EnsureTarget checks this token before each read or write, which keeps the raw Transform
    // pointer in the binding from being used after the object is gone.
    r.Life = transform.Life();
    r.Bind = binding;
    // What End means depends on the mode: the goal for Lerp, Slerp and Jump, the displacement for
    // Punch, the strength per axis for Shake.
    r.End = end;
    // A negative duration becomes 0, which RenderValue shows as the goal at once.
    r.Duration = std::max(0.0f, duration);
    return r;
}

Tween TweenManager::Move(Transform& t, const glm::vec3& end, float duration) {
    return HandleOf(MakeTransformTween(t, Bind(t, &ReadPosition, &WritePosition), FromVec3(end), duration));
}
Tween TweenManager::LocalMove(Transform& t, const glm::vec3& end, float duration) {
    return HandleOf(
        MakeTransformTween(t, Bind(t, &ReadLocalPosition, &WriteLocalPosition), FromVec3(end), duration));
}
// World x only. The goal sits in the first component because that is where the axis accessors
// look.
Tween TweenManager::MoveX(Transform& t, float end, float duration) {
    return HandleOf(MakeTransformTween(t, Bind(t, &ReadPositionAxis<0>, &WritePositionAxis<0>),
                                       Value(end, 0, 0, 0), duration));
}
Tween TweenManager::MoveY(Transform& t, float end, float duration) {
    return HandleOf(MakeTransformTween(t, Bind(t, &ReadPositionAxis<1>, &WritePositionAxis<1>),
                                       Value(end, 0, 0, 0), duration));
}
Tween TweenManager::MoveZ(Transform& t, float end, float duration) {
    return HandleOf(MakeTransformTween(t, Bind(t, &ReadPositionAxis<2>, &WritePositionAxis<2>),
                                       Value(end, 0, 0, 0), duration));
}
Tween TweenManager::LocalMoveX(Transform& t, float end, float duration) {
    return HandleOf(MakeTransformTween(t, Bind(t, &ReadLocalPositionAxis<0>, &WriteLocalPositionAxis<0>),
                                       Value(end, 0, 0, 0), duration));
}
Tween TweenManager::LocalMoveY(Transform& t, float end, float duration) {
    return HandleOf(MakeTransformTween(t, Bind(t, &ReadLocalPositionAxis<1>, &WriteLocalPositionAxis<1>),
                                       Value(end, 0, 0, 0), duration));
}
Tween TweenManager::LocalMoveZ(Transform& t, float end, float duration) {
    return HandleOf(MakeTransformTween(t, Bind(t, &ReadLocalPositionAxis<2>, &WriteLocalPositionAxis<2>),
                                       Value(end, 0, 0, 0), duration));
}

Tween TweenManager::Scale(Transform& t, const glm::vec3& end, float duration) {
    return HandleOf(
        MakeTransformTween(t, Bind(t, &ReadLocalScale, &WriteLocalScale), FromVec3(end), duration));
}
Tween TweenManager::Scale(Transform& t, float end, float duration) {
    return Scale(t, glm::vec3(end), duration);
}

// The default mode compares two orientations, so whole turns vanish: a goal of 720 degrees is the
// same orientation as 0 and nothing would seem to move. FastBeyond360 interpolates the angles
// themselves and keeps them.
Tween TweenManager::Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
    if (mode == RotateMode::FastBeyond360) {
        return HandleOf(
            MakeTransformTween(t, Bind(t, &ReadEuler, &WriteEuler), FromVec3(eulerDegrees), duration));
    }
    return HandleOf(MakeTransformTween(t, Bind(t, &ReadRotation, &WriteRotation, Motion::Slerp),
                                       FromQuat(QuatFromEuler(eulerDegrees)), duration));
}
// Same choice as Rotate, but relative to the parent.
Tween TweenManager::LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration,
                                RotateMode mode) {
    if (mode == RotateMode::FastBeyond360) {
        return HandleOf(MakeTransformTween(t, Bind(t, &ReadLocalEuler, &WriteLocalEuler),
                                           FromVec3(eulerDegrees), duration));
    }
    return HandleOf(MakeTransformTween(t, Bind(t, &ReadLocalRotation, &WriteLocalRotation, Motion::Slerp),
                                       FromQuat(QuatFromEuler(eulerDegrees)), duration));
}

// Works on the local position, so the punch is added to the start value read at capture and moves
// along with the parent. End carries the punch vector, which RenderValue scales by PunchCurve.
Tween TweenManager::PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                                  float elasticity) {
    Record& r = MakeTransformTween(t, Bind(t, &ReadLocalPosition, &WriteLocalPosition, Motion::Punch),
                                   FromVec3(punch), duration);
    r.Motion.Count = vibrato;
    r.Motion.Amount = elasticity;
    return HandleOf(r);
}
Tween TweenManager::PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                               float elasticity) {
    Record& r = MakeTransformTween(t, Bind(t, &ReadLocalScale, &WriteLocalScale, Motion::Punch),
                                   FromVec3(punch), duration);
    r.Motion.Count = vibrato;
    r.Motion.Amount = elasticity;
    return HandleOf(r);
}
// End holds Euler degrees although the value read and written is a quaternion. The final true sets
// RotationOffset, which makes RenderValue turn the start rotation by the offset; without it the
// degrees would be added to the quaternion's components.
Tween TweenManager::PunchRotation(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                                  float elasticity) {
    Record& r = MakeTransformTween(t, Bind(t, &ReadLocalRotation, &WriteLocalRotation, Motion::Punch, true),
                                   FromVec3(punch), duration);
    r.Motion.Count = vibrato;
    r.Motion.Amount = elasticity;
    return HandleOf(r);
}

// The offsets depend on the seed, so passing the same non-zero seed with the same settings repeats
// the same shake.
Tween TweenManager::ShakePosition(Transform& t, const glm::vec3& strength, float duration, int vibrato,
                                  float randomness, uint32_t seed, bool fadeOut) {
    Record& r = MakeTransformTween(t, Bind(t, &ReadLocalPosition, &WriteLocalPosition, Motion::Shake),
                                   FromVec3(strength), duration);
    r.Motion.Count = vibrato;
    r.Motion.Randomness = std::clamp(randomness, 0.0f, 180.0f);
    // Zero means that the manager picks the seed. NextSeed never returns 0.
    r.Motion.Seed = seed ? seed : NextSeed();
    r.Motion.FadeOut = fadeOut;
    return HandleOf(r);
}
// Uses the same strength on all three axes.
Tween TweenManager::ShakePosition(Transform& t, float strength, float duration, int vibrato, float randomness,
                                  uint32_t seed, bool fadeOut) {
    return ShakePosition(t, glm::vec3(strength), duration, vibrato, randomness, seed, fadeOut);
}

// The way across is interpolated like Move, and the hops are added to y on top. With jumpPower 2
// and 3 jumps the peaks are 2 units above the path, at 1/6, 1/2 and 5/6 of the duration.
Tween TweenManager::Jump(Transform& t, const glm::vec3& end, float jumpPower, int numJumps, float duration) {
    Record& r =
        MakeTransformTween(t, Bind(t, &ReadPosition, &WritePosition, Motion::Jump), FromVec3(end), duration);
    r.Motion.Count = numJumps;
    r.Motion.Amount = jumpPower;
    return HandleOf(r);
}
// The hop is added to the local y, so it follows the parent's up direction and scale.
Tween TweenManager::LocalJump(Transform& t, const glm::vec3& end, float jumpPower, int numJumps,
                              float duration) {
    Record& r = MakeTransformTween(t, Bind(t, &ReadLocalPosition, &WriteLocalPosition, Motion::Jump),
                                   FromVec3(end), duration);
    r.Motion.Count = numJumps;
    r.Motion.Amount = jumpPower;
    return HandleOf(r);
}

}  // namespace engine::tween
