/*
 * Plays an animator controller's state machine on a scene object and the objects its bindings
 * name. Each update, Step cuts the elapsed time at transition starts and ends, advances the
 * playing states, collects the clip events passed on the way, then blends a pose and writes it to
 * the targets. Update then sends the collected events to the object's components, so handlers see
 * the new pose. Playback state lives in a Runtime that Ready creates on demand and resets when the
 * controller changes, so public calls that touch it go through Ready first.
 */
#include "engine/anim/Animator.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine::anim {
namespace {

// Wait of an exit time that play does not approach. Being infinite, it fails every "less than the
// best so far" test.
constexpr double kNever = std::numeric_limits<double>::infinity();
// Tolerance in normalised time, so rounding does not make an exit time that was just reached look
// as if it still lay ahead.
constexpr double kEpsilon = 1e-6;
// Bounds on the work of one update, so zero-length transitions that lead into each other cannot spin.
constexpr int kMaxTransitionsPerUpdate = 4;
// A backstop: a sub-step that does not end the loop either finishes a transition or starts one at
// an exit time, and the limit on starts already bounds both.
constexpr int kMaxSubSteps = 16;
// A looping clip fires the events of at most this many loops in one update.
constexpr int kMaxLoopsPerUpdate = 64;

// Poses hold every property as a vec4, so rotations travel through them in x, y, z, w order.
glm::vec4 QuatToVec4(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// Sets the members by name because glm's quaternion constructor takes w first by default, unlike
// the x, y, z, w order used here.
glm::quat Vec4ToQuat(const glm::vec4& v) {
    glm::quat q;
    q.x = v.x;
    q.y = v.y;
    q.z = v.z;
    q.w = v.w;
    return q;
}

// Holds a slot for each kind of value; the parameter's type in the controller decides which one
// counts. Triggers share B with bools.
struct ParamValue {
    bool B = false;
    int I = 0;
    float F = 0;
};

// One state being played: `Time` is clip time in seconds since the state started, not wrapped by loops.
struct Playback {
    // Index into the controller's states; -1 means nothing is playing.
    int State = -1;
    double Time = 0;
    // Entered and not yet advanced: its events at the start time are still due.
    bool Fresh = true;
};

// A raw interface pointer with a Ref to the same component. The Ref tells whether the component
// still exists, so it must be checked before Target is used.
struct ColorTarget {
    IColorTarget* Target = nullptr;
    Ref<SceneComponent> Component;
};

// What one binding resolved to. Found stays true after the object is gone, which lets WriteTarget
// tell a lost object, worth searching for again, from a path that never matched.
struct BindingTarget {
    Ref<SceneObject> Object;
    bool Found = false;
    std::vector<ColorTarget> Colors;
};

// Both pointers lead into the controller's own clips, so an entry is only meaningful while that
// controller is alive.
struct PendingEvent {
    const AnimationEventKey* Key = nullptr;
    const AnimationClip* Clip = nullptr;
};

}  // namespace

// The playing side of an Animator. Params, Targets and the snapshots run parallel to the
// controller's parameter and binding lists, so they must be rebuilt by Reset and ResolveTargets
// whenever C changes.
class Animator::Runtime {
public:
    explicit Runtime(Animator& owner) : _owner(owner) {}

    // The controller the arrays below were sized for. Ready compares it with the authored
    // Controller to notice a swap.
    const AnimatorController* C = nullptr;
    std::vector<ParamValue> Params;
    // The only playing state outside a transition, and the source within one.
    Playback Current;
    // The destination; meaningful only while InTransition is true.
    Playback Next;
    bool InTransition = false;
    int Transition = -1;
    // Elapsed and Duration are seconds of update time, not clip time, so a state's speed does not
    // change how fast a started blend runs.
    double Elapsed = 0;
    double Duration = 0;
    // An interrupted transition: the source is the pose reached when it was cut off (`Snapshot`).
    bool SourceFrozen = false;
    // One value per binding, taken when a transition starts. It stands in for whichever side has
    // no curve for that binding.
    std::vector<glm::vec4> Snapshot;
    // Which snapshot values came from playing clips rather than from the targets.
    std::vector<char> SnapshotAnimated;
    std::vector<BindingTarget> Targets;
    bool TargetsDirty = true;
    std::vector<PendingEvent> Events;

    // Returns to the controller's default parameters and default state at time 0. Pending events
    // are dropped because they point into the clips of the former controller. The snapshots get
    // their size here, and StartTransition relies on that when it indexes them.
    void Reset(const AnimatorController* controller) {
        C = controller;
        Params.clear();
        Events.clear();
        InTransition = false;
        SourceFrozen = false;
        Transition = -1;
        Elapsed = Duration = 0;
        TargetsDirty = true;
        if (!C) {
            Current = Next = {};
            Snapshot.clear();
            SnapshotAnimated.clear();
            return;
        }
        for (const auto& p : C->Parameters) {
            Params.push_back({p.DefaultBool, p.DefaultInt, p.DefaultFloat});
        }
        Current = {C->DefaultState, 0.0, true};
        Next = {};
        Snapshot.assign(C->Bindings.size(), glm::vec4(0.0f));
        SnapshotAnimated.assign(C->Bindings.size(), 0);
    }

    // --- states -------------------------------------------------------------------------------------------

    const AnimationClip* Clip(int state) const {
        int clip = C->States[state].Clip;
        return clip < 0 ? nullptr : &C->Clips[clip];
    }
    // A state without a clip counts as one second long, so normalised times, exit times and
    // offsets still work for it.
    double Length(int state) const {
        const AnimationClip* clip = Clip(state);
        return clip ? clip->Length : 1.0;
    }
    // State speed times Animator speed, times the float parameter if one is set. State speed 2,
    // Animator speed 0.5 and parameter 3 give 3. The result may be zero or negative, which pauses
    // or reverses play.
    double EffectiveSpeed(int state) const {
        const AnimatorState& s = C->States[state];
        double speed = s.Speed * _owner.Speed;
        if (s.SpeedParameter >= 0) {
            speed *= Params[s.SpeedParameter].F;
        }
        return speed;
    }
    // NormalizedTime is not wrapped: 5 seconds into a looping 2 second clip gives 2.5. With no
    // controller or no state the default info comes back.
    AnimatorStateInfo Info(const Playback& p) const {
        AnimatorStateInfo info;
        if (!C || p.State < 0) {
            return info;
        }
        const AnimatorState& s = C->States[p.State];
        info.Name = s.Name;
        info.NameHash = s.Hash;
        info.Length = static_cast<float>(Length(p.State));
        info.NormalizedTime = static_cast<float>(p.Time / Length(p.State));
        info.Speed = static_cast<float>(EffectiveSpeed(p.State));
        const AnimationClip* clip = Clip(p.State);
        info.Loop = clip && clip->Loop;
        return info;
    }

    // --- transitions --------------------------------------------------------------------------------------

    bool ConditionsHold(const AnimatorTransition& t) const {
        for (const auto& c : t.Conditions) {
            const ParamValue& v = Params[c.Parameter];
            AnimatorParameterType type = C->Parameters[c.Parameter].Type;
            bool numeric = type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
            float value = type == AnimatorParameterType::Int ? static_cast<float>(v.I) : v.F;
            bool holds = true;
            switch (c.Mode) {
                case ConditionMode::If:
                    holds = v.B;
                    break;
                case ConditionMode::IfNot:
                    holds = !v.B;
                    break;
                case ConditionMode::Greater:
                    holds = numeric && value > c.Threshold;
                    break;
                case ConditionMode::Less:
                    holds = numeric && value < c.Threshold;
                    break;
                case ConditionMode::Equals:
                    holds = numeric && value == c.Threshold;
                    break;
                case ConditionMode::NotEqual:
                    holds = numeric && value != c.Threshold;
                    break;
            }
            if (!holds) {
                return false;
            }
        }
        return true;
    }

    // Seconds of play until the transition's exit time is reached (0: now), and the normalised time it is
    // reached at. Below 1 the exit time comes once per loop; from 1 on it stays reached.
    std::pair<double, double> ExitWait(const AnimatorTransition& t, const Playback& p) const {
        double length = Length(p.State);
        double n = p.Time / length;
        double target = t.ExitTime;
        if (t.ExitTime >= 1.0f) {
            if (n >= target - kEpsilon) {
                return {0.0, n};
            }
        } else {
            // Finds the next loop's occurrence of the exit time. With ExitTime 0.75 and n = 1.2,
            // the ceiling of 0.45 is 1, so the target is 1.75 and 0.55 of the clip's length is
            // left to play.
            target = std::ceil(n - t.ExitTime - kEpsilon) + t.ExitTime;
            if (target - n <= kEpsilon) {
                // Standing on the exit time counts as reached only for a state just entered there,
                // for example through an offset. A state that has already played takes the
                // occurrence one loop later, as its crossing was handled when it landed there.
                if (p.Fresh) {
                    return {0.0, n};
                }
                target += 1.0;
            }
        }
        double speed = EffectiveSpeed(p.State);
        // Paused or reversed play does not move towards the target, so the wait is endless.
        if (speed <= 0) {
            return {kNever, target};
        }
        // Turns normalised distance into seconds: 0.55 left of a 2 second clip at speed 2 takes
        // 0.55 seconds.
        return {(target - n) * length / speed, target};
    }

    // Whether transition `index` may be taken from the state `from` plays (the destination while a
    // transition runs).
    bool Allowed(int index, const Playback& from) const {
        // A running transition gives way only to one marked CanInterrupt, and not to itself. From
        // below 0 marks an Any state transition, which is kept from re-entering the state already
        // playing unless CanTransitionToSelf is set; otherwise a lasting condition would restart
        // that state again and again.
        const AnimatorTransition& t = C->Transitions[index];
        if (InTransition && (!t.CanInterrupt || index == Transition)) {
            return false;
        }
        return !(t.From < 0 && t.To == from.State && !t.CanTransitionToSelf);
    }

    // Calls fn with each allowed transition, Any state ones first, until fn returns false. The
    // state in `from` must be a valid index, as it is used without a check.
    template <class Fn>
    void ForCandidates(const Playback& from, Fn&& fn) const {
        for (int index : C->AnyTransitions) {
            if (Allowed(index, from) && !fn(index)) {
                return;
            }
        }
        for (int index : C->States[from.State].Transitions) {
            if (Allowed(index, from) && !fn(index)) {
                return;
            }
        }
    }

    // The first transition (Any state first, then the state's own, in authored order) that may start now.
    int FindTransition() const {
        // During a transition the destination is the state to leave, so exit times are measured on
        // Next.
        const Playback& from = InTransition ? Next : Current;
        int found = -1;
        ForCandidates(from, [&](int index) {
            const AnimatorTransition& t = C->Transitions[index];
            if (ConditionsHold(t) && (!t.HasExitTime || ExitWait(t, from).first == 0.0)) {
                found = index;
                return false;
            }
            return true;
        });
        return found;
    }

    // Wait is in seconds from now; Target is the normalised time at which the crossing happens.
    // Index -1 means none lies ahead.
    struct Crossing {
        int Index = -1;
        double Wait = kNever;
        double Target = 0;
    };
    // The exit-time transition whose conditions hold that the current state reaches first.
    Crossing NextExitCrossing() const {
        Crossing best;
        // Looks at all candidates, since a later one may be reached sooner. The strict comparison
        // gives a tie to the earlier candidate and leaves out endless waits.
        ForCandidates(Current, [&](int index) {
            const AnimatorTransition& t = C->Transitions[index];
            if (t.HasExitTime && ConditionsHold(t)) {
                auto [wait, target] = ExitWait(t, Current);
                if (wait < best.Wait) {
                    best = {index, wait, target};
                }
            }
            return true;
        });
        return best;
    }

    // Consumes the triggers the transition asked for, records the pose, then sets up Next. The
    // pose must be computed before any playback field changes, since it describes the blend that
    // is being left. Parameters other than those triggers keep their values.
    void StartTransition(int index) {
        const AnimatorTransition& t = C->Transitions[index];
        for (const auto& c : t.Conditions) {
            if (C->Parameters[c.Parameter].Type == AnimatorParameterType::Trigger) {
                Params[c.Parameter].B = false;
            }
        }
        // What each side falls back to for what it does not animate: the pose as it stands right now.
        std::vector<glm::vec4>& pose = _pose;
        std::vector<char>& set = _poseSet;
        // Goes into scratch space first: when a transition is being interrupted, this computation
        // still reads the old Snapshot, which the loop below overwrites.
        ComputePose(pose, set);
        for (size_t b = 0; b < pose.size(); ++b) {
            Snapshot[b] = set[b] ? pose[b] : ReadTarget(static_cast<int>(b));
            SnapshotAnimated[b] = set[b];
        }
        // The old destination becomes Current so that it counts as the source state, but the blend
        // starts from the frozen mixture in Snapshot, not from that state's clip. Jumping to the
        // clip would make the pose snap.
        if (InTransition) {
            SourceFrozen = true;
            Current = Next;
        }
        int source = Current.State;
        // Offset is a fraction of the destination's length: 0.25 of a 2 second clip starts at 0.5
        // seconds.
        Next = {t.To, t.Offset * Length(t.To), true};
        Duration = t.Duration;
        // A normalised duration is a fraction of the source's playing time: 0.25 of a 2 second
        // clip at speed 2 becomes 0.25 seconds. The absolute value covers reversed play, and a
        // paused source counts as speed 1 to avoid dividing by zero.
        if (t.NormalizedDuration) {
            double speed = std::abs(EffectiveSpeed(source));
            Duration = t.Duration * Length(source) / (speed > 0 ? speed : 1.0);
        }
        Elapsed = 0;
        InTransition = true;
        Transition = index;
    }

    // Must look at Next before it moves to Current and is cleared. Next keeps its time and Fresh
    // flag in the move, so a transition of zero length does not lose the events at the
    // destination's start.
    void FinishTransition() {
        // What only the source animated ends at the value it had when the transition began (the blend's
        // end), also when the transition ends in the middle of an update after which nothing writes it.
        for (size_t b = 0; b < Snapshot.size(); ++b) {
            if (SnapshotAnimated[b] && !CurveFor(Next, static_cast<int>(b))) {
                WriteTarget(static_cast<int>(b), Snapshot[b]);
            }
        }
        Current = Next;
        Next = {};
        InTransition = false;
        SourceFrozen = false;
        Transition = -1;
    }

    // --- time and events ----------------------------------------------------------------------------------

    void Advance(Playback& p, double step, const double* exactTime = nullptr) {
        if (step <= 0) {
            return;
        }
        double from = p.Time;
        double to = exactTime ? *exactTime : from + step * EffectiveSpeed(p.State);
        const AnimationClip* clip = Clip(p.State);
        // A clip that does not loop stops at 0 when played backwards. There is no limit at its
        // end, so normalised time goes on past 1 and exit times above 1 can still be reached.
        if (clip && !clip->Loop) {
            to = std::max(to, 0.0);
        }
        if (clip && !clip->Events.empty()) {
            CollectEvents(*clip, from, to, p.Fresh);
        }
        p.Time = to;
        p.Fresh = false;
    }

    // Events with times in (from, to] (from included for a fresh state); backwards play mirrors it.
    void CollectEvents(const AnimationClip& clip, double from, double to, bool includeFrom) {
        bool forward = to >= from;
        auto inRange = [&](double t) {
            if (forward) {
                return (includeFrom ? t >= from : t > from) && t <= to;
            }
            return (includeFrom ? t <= from : t < from) && t >= to;
        };
        auto add = [&](const AnimationEventKey& e) { Events.push_back({&e, &clip}); };
        if (!clip.Loop) {
            if (forward) {
                for (const auto& e : clip.Events) {
                    if (inRange(e.Time)) {
                        add(e);
                    }
                }
            } else {
                for (auto it = clip.Events.rbegin(); it != clip.Events.rend(); ++it) {
                    if (inRange(it->Time)) {
                        add(*it);
                    }
                }
            }
            return;
        }
        double length = clip.Length;
        // Places the clip's events on the unwrapped time line, loop by loop. With length 2, going
        // from 1.8 to 2.3 covers loops 0 and 1; an event at 0.2 lies at 0.2 and 2.2, and only the
        // second is in range.
        long long first = static_cast<long long>(std::floor(std::min(from, to) / length));
        long long last = static_cast<long long>(std::floor(std::max(from, to) / length));
        // Limits the loops by dropping those with the lowest numbers, which in forward play are
        // the oldest.
        first = std::max(first, last - kMaxLoopsPerUpdate + 1);
        if (forward) {
            for (long long k = first; k <= last; ++k) {
                for (const auto& e : clip.Events) {
                    if (inRange(k * length + e.Time)) {
                        add(e);
                    }
                }
            }
        } else {
            // Backwards play walks loops and events from last to first, so the later time is
            // passed first.
            for (long long k = last; k >= first; --k) {
                for (auto it = clip.Events.rbegin(); it != clip.Events.rend(); ++it) {
                    if (inRange(k * length + it->Time)) {
                        add(*it);
                    }
                }
            }
        }
    }

    // Plays deltaTime in pieces so that no transition has to wait for the next update. With 0.1
    // seconds, an exit 0.04 ahead and a blend of 0.03, the pieces are 0.04 up to the exit, 0.03
    // for the whole blend and 0.03 in the new state. The pose is written once, after the last
    // piece.
    void Step(double deltaTime) {
        Events.clear();
        if (TargetsDirty) {
            ResolveTargets();
        }
        // A negative delta counts as zero: no time passes, but transitions may still start and the
        // pose is still written.
        double remaining = std::max(deltaTime, 0.0);
        int started = 0;
        for (int sub = 0; sub < kMaxSubSteps; ++sub) {
            // Checked again in each piece, as the state entered in the last piece may have a
            // transition that is ready at once.
            if (started < kMaxTransitionsPerUpdate) {
                int index = FindTransition();
                if (index >= 0) {
                    StartTransition(index);
                    ++started;
                }
            }
            double step = remaining;
            bool ends = false;
            Crossing crossing;
            if (InTransition) {
                // A blend that ends within this piece shortens it to the time left. A duration of
                // 0 gives a step of 0 and finishes right here.
                double left = Duration - Elapsed;
                if (left <= step) {
                    step = std::max(left, 0.0);
                    ends = true;
                }
            } else if (started < kMaxTransitionsPerUpdate) {
                // Exit times ahead are looked for only outside transitions; during one, an
                // interrupting exit time is noticed by FindTransition at the start of a piece.
                crossing = NextExitCrossing();
                if (crossing.Index >= 0 && crossing.Wait <= step) {
                    step = crossing.Wait;
                } else {
                    crossing.Index = -1;
                }
            }
            // A frozen source stands still and fires no events. Otherwise both sides of a blend
            // advance and both fire theirs, the source first.
            if (!SourceFrozen) {
                // Land exactly on the exit time so events at that time fire before the transition.
                double exact = crossing.Target * Length(Current.State);
                Advance(Current, step, crossing.Index >= 0 ? &exact : nullptr);
            }
            if (InTransition) {
                Advance(Next, step);
                Elapsed += step;
            }
            remaining -= step;
            if (ends) {
                FinishTransition();
            } else if (crossing.Index >= 0) {
                // Started directly because the state has now played up to its exit time, and
                // ExitWait would point to the next loop for exit times below 1.
                StartTransition(crossing.Index);
                ++started;
            } else {
                break;
            }
        }
        ApplyPose();
    }

    // --- pose ---------------------------------------------------------------------------------------------

    const AnimationCurve* CurveFor(const Playback& p, int binding) const {
        const AnimationClip* clip = p.State < 0 ? nullptr : Clip(p.State);
        return clip ? clip->CurveFor(binding) : nullptr;
    }

    // Requires a state with a clip, which holds when the curve came from CurveFor.
    glm::vec4 Sample(const AnimationCurve& curve, const Playback& p) const {
        const AnimationClip& clip = *Clip(p.State);
        double t = p.Time;
        if (clip.Loop) {
            // fmod keeps the sign of the time, so reversed play needs the shift: -0.5 in a 2
            // second clip becomes 1.5. Wrapping in double keeps precision after many loops, before
            // the value is cut to float.
            t = std::fmod(t, static_cast<double>(clip.Length));
            if (t < 0) {
                t += clip.Length;
            }
        } else {
            t = std::clamp(t, 0.0, static_cast<double>(clip.Length));
        }
        glm::vec4 v = curve.Evaluate(static_cast<float>(t));
        // Rotation curves hold Euler angles; they become a quaternion here so that blending works
        // on rotations rather than on angles.
        if (C->Bindings[curve.Binding].Property == AnimatedProperty::LocalRotation) {
            return QuatToVec4(QuatFromEuler(glm::vec3(v)));
        }
        return v;
    }

    // Fills pose[b] only where set[b] is nonzero; other entries may hold values from an earlier
    // call. Outside a transition this is the current clip's sample, within one the blend of both
    // sides. It writes to no object, so StartTransition can use it to take a snapshot.
    void ComputePose(std::vector<glm::vec4>& pose, std::vector<char>& set) const {
        pose.resize(C->Bindings.size());
        set.assign(C->Bindings.size(), 0);
        // Share of the destination: 0.1 of 0.4 seconds gives 0.25, which takes a value going from
        // 2 to 6 to 3. A duration of 0 counts as complete.
        double weight = Duration > 0 ? std::clamp(Elapsed / Duration, 0.0, 1.0) : 1.0;
        for (size_t b = 0; b < C->Bindings.size(); ++b) {
            int binding = static_cast<int>(b);
            const AnimationCurve* source = SourceFrozen ? nullptr : CurveFor(Current, binding);
            if (!InTransition) {
                set[b] = source != nullptr;
                if (source) {
                    pose[b] = Sample(*source, Current);
                }
                continue;
            }
            const AnimationCurve* dest = CurveFor(Next, binding);
            // Under a frozen source, a binding without a destination curve is left unset. Its
            // object keeps the value last written until FinishTransition writes the snapshot.
            set[b] = source || dest;
            if (!set[b]) {
                continue;
            }
            // The snapshot fills in for a side without a curve, so a property only the destination
            // animates starts from the value its object had, with no jump.
            glm::vec4 from = source ? Sample(*source, Current) : Snapshot[b];
            glm::vec4 to = dest ? Sample(*dest, Next) : Snapshot[b];
            AnimatedProperty property = C->Bindings[b].Property;
            bool discrete = property == AnimatedProperty::Active || (source && source->Stepped) ||
                            (dest && dest->Stepped);
            // On/off and stepped values have no halfway point, so they take the destination's
            // value from the start of the blend.
            if (discrete) {
                pose[b] = to;
            } else if (property == AnimatedProperty::LocalRotation) {
                // Slerp takes the shorter way round and keeps the length of the quaternion, which
                // mixing the four numbers one by one would not.
                pose[b] =
                    QuatToVec4(glm::slerp(Vec4ToQuat(from), Vec4ToQuat(to), static_cast<float>(weight)));
            } else {
                pose[b] = from + (to - from) * static_cast<float>(weight);
            }
        }
    }

    void ApplyPose() {
        std::vector<glm::vec4>& pose = _pose;
        std::vector<char>& set = _poseSet;
        ComputePose(pose, set);
        for (size_t b = 0; b < pose.size(); ++b) {
            if (set[b]) {
                WriteTarget(static_cast<int>(b), pose[b]);
            }
        }
    }

    // Looks up the object, and for colours the components, behind each binding. An empty path
    // means the Animator's own object. Paths that match nothing are warned about once per
    // controller and left without an object, so reads give a neutral value and writes do nothing.
    void ResolveTargets() {
        TargetsDirty = false;
        Targets.assign(C->Bindings.size(), {});
        SceneObject& self = _owner.GetObject();
        for (size_t b = 0; b < C->Bindings.size(); ++b) {
            const AnimationBinding& binding = C->Bindings[b];
            SceneObject* object = &self;
            if (!binding.Path.empty()) {
                Transform* t = self.GetTransform().Find(binding.Path);
                object = t ? &t->GetObject() : nullptr;
            }
            if (!object) {
                if (C->FirstTime("path:" + binding.Path)) {
                    Log::Warning("Animator on '" + self.Path() + "' (controller '" + C->Id() +
                                 "'): no object at path '" + binding.Path + "'");
                }
                continue;
            }
            BindingTarget& target = Targets[b];
            target.Object = object;
            target.Found = true;
            if (binding.Property == AnimatedProperty::Color || binding.Property == AnimatedProperty::Alpha) {
                auto colors = binding.IncludeChildren ? object->GetComponentsInChildren<IColorTarget>(true)
                                                      : object->GetComponents<IColorTarget>();
                for (IColorTarget* c : colors) {
                    target.Colors.push_back({c, Ref<SceneComponent>(dynamic_cast<SceneComponent*>(c))});
                }
            }
        }
    }

    // Reads a live value in the layout the pose uses. Without an object it gives a neutral one:
    // zero position, no rotation, scale 1, active, opaque white. Among several colour components
    // the first that still exists speaks for all, although WriteTarget sets every one.
    glm::vec4 ReadTarget(int b) const {
        const AnimationBinding& binding = C->Bindings[b];
        SceneObject* object = b < static_cast<int>(Targets.size()) ? Targets[b].Object.Get() : nullptr;
        switch (binding.Property) {
            case AnimatedProperty::LocalPosition:
                return object ? glm::vec4(object->GetTransform().LocalPosition(), 0.0f) : glm::vec4(0.0f);
            case AnimatedProperty::LocalRotation:
                return QuatToVec4(object ? object->GetTransform().LocalRotation() : glm::quat(1, 0, 0, 0));
            case AnimatedProperty::LocalScale:
                return glm::vec4(object ? object->GetTransform().LocalScale() : glm::vec3(1.0f), 0.0f);
            case AnimatedProperty::Active:
                return {!object || object->ActiveSelf() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f};
            case AnimatedProperty::Color:
            case AnimatedProperty::Alpha:
                if (object) {
                    for (const auto& c : Targets[b].Colors) {
                        if (c.Component) {
                            Color color = c.Target->GetAnimatedColor();
                            return binding.Property == AnimatedProperty::Color
                                       ? color.ToVec4()
                                       : glm::vec4(color.a, 0.0f, 0.0f, 0.0f);
                        }
                    }
                }
                return binding.Property == AnimatedProperty::Color ? glm::vec4(1.0f) : glm::vec4(1, 0, 0, 0);
        }
        return glm::vec4(0.0f);
    }

    // Transform values and the active flag are set only when they differ, so a resting pose causes
    // no setter calls. Colours are set each time.
    void WriteTarget(int b, const glm::vec4& v) {
        BindingTarget& target = Targets[b];
        SceneObject* object = target.Object.Get();
        if (!object) {
            // Asks for a new lookup in the next Step if the object had been found and is now gone.
            // A path that never matched does not cause a search every frame.
            TargetsDirty = TargetsDirty || target.Found;
            return;
        }
        Transform& t = object->GetTransform();
        switch (C->Bindings[b].Property) {
            case AnimatedProperty::LocalPosition:
                if (t.LocalPosition() != glm::vec3(v)) {
                    t.SetLocalPosition(glm::vec3(v));
                }
                break;
            case AnimatedProperty::LocalRotation: {
                glm::quat q = Vec4ToQuat(v);
                if (t.LocalRotation() != q) {
                    t.SetLocalRotation(q);
                }
                break;
            }
            case AnimatedProperty::LocalScale:
                if (t.LocalScale() != glm::vec3(v)) {
                    t.SetLocalScale(glm::vec3(v));
                }
                break;
            case AnimatedProperty::Active: {
                // The flag travels as a number, with 0.5 and above meaning active.
                bool active = v.x >= 0.5f;
                if (object->ActiveSelf() != active) {
                    object->SetActive(active);
                }
                break;
            }
            case AnimatedProperty::Color:
            case AnimatedProperty::Alpha:
                for (const auto& c : target.Colors) {
                    if (!c.Component) {
                        TargetsDirty = true;
                        continue;
                    }
                    if (C->Bindings[b].Property == AnimatedProperty::Color) {
                        c.Target->SetAnimatedColor(Color::FromVec4(v));
                    } else {
                        // Changes only alpha, so each component keeps its own red, green and blue.
                        Color color = c.Target->GetAnimatedColor();
                        color.a = v.x;
                        c.Target->SetAnimatedColor(color);
                    }
                }
                break;
        }
    }

    // --- parameters ---------------------------------------------------------------------------------------

    // The parameter with this hash if it has one of the accepted types; otherwise warns once and gives -1.
    int Param(int hash, std::string_view name, std::initializer_list<AnimatorParameterType> accepted) const {
        if (!C) {
            // Without a controller there is no FirstTime to ask, so the Animator keeps its own
            // flag to warn once.
            if (!WarnedNoController) {
                WarnedNoController = true;
                Log::Warning("Animator on '" + _owner.GetObject().Path() + "' has no controller");
            }
            return -1;
        }
        // Calls by hash carry no name, so the warning shows the number, such as "#123".
        std::string label = name.empty() ? "#" + std::to_string(hash) : std::string(name);
        int index = C->FindParameter(hash);
        if (index < 0) {
            if (C->FirstTime("param:" + label)) {
                Log::Warning("Animator on '" + _owner.GetObject().Path() + "': controller '" + C->Id() +
                             "' has no parameter '" + label + "'");
            }
            return -1;
        }
        AnimatorParameterType type = C->Parameters[index].Type;
        if (std::find(accepted.begin(), accepted.end(), type) == accepted.end()) {
            // The key includes the requested type, so misusing one parameter as two different
            // types gives two warnings. The first accepted type stands for the whole list.
            if (C->FirstTime("type:" + label + ":" + ParameterTypeName(*accepted.begin()))) {
                Log::Warning("Animator on '" + _owner.GetObject().Path() + "': parameter '" +
                             C->Parameters[index].Name + "' of controller '" + C->Id() + "' is a " +
                             ParameterTypeName(type) + ", not a " + ParameterTypeName(*accepted.begin()));
            }
            return -1;
        }
        return index;
    }

private:
    Animator& _owner;
    // Scratch space for poses, kept to spare an allocation per update.
    std::vector<glm::vec4> _pose;
    std::vector<char> _poseSet;
    mutable bool WarnedNoController = false;
};

// ---------------------------------------------------------------------------------------------------------

Animator::Animator() = default;
// Copies only the authored settings. The copy has no Runtime and so starts in the default state
// with default parameters, whatever the original is playing.
Animator::Animator(const Animator& other)
    : SceneComponent(other), Controller(other.Controller), UpdateMode(other.UpdateMode), Speed(other.Speed) {}
Animator::~Animator() = default;

// The 32-bit FNV-1a hash. The cast to an unsigned byte makes names with non-ASCII characters hash
// alike whether char is signed or not. The result may be negative, so a negative id is valid.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Creates the Runtime on first use and resets it when Controller points to another controller,
// which discards parameters and playback. Const getters may be the first call, hence the
// const_cast. The Runtime object itself is kept, so the returned reference outlives a reset.
Animator::Runtime& Animator::Ready() const {
    if (!_runtime) {
        _runtime = std::make_unique<Runtime>(const_cast<Animator&>(*this));
    }
    if (_runtime->C != Controller.Get()) {
        _runtime->Reset(Controller.Get());
    }
    return *_runtime;
}

namespace {
using PT = AnimatorParameterType;
}

// The parameter calls all follow this pattern: Param turns the hash into an index, or warns and
// gives -1, in which case a setter does nothing and a getter returns false or 0. The value waits
// until the next Step tests conditions.
void Animator::SetBool(std::string_view name, bool value) {
    Runtime& r = Ready();
    if (int i = r.Param(StringToHash(name), name, {PT::Bool}); i >= 0) {
        r.Params[i].B = value;
    }
}
void Animator::SetBool(int id, bool value) {
    Runtime& r = Ready();
    if (int i = r.Param(id, {}, {PT::Bool}); i >= 0) {
        r.Params[i].B = value;
    }
}
// Accepts triggers too, so a caller can see whether one is still waiting to be consumed.
bool Animator::GetBool(std::string_view name) const {
    Runtime& r = Ready();
    int i = r.Param(StringToHash(name), name, {PT::Bool, PT::Trigger});
    return i >= 0 && r.Params[i].B;
}
bool Animator::GetBool(int id) const {
    Runtime& r = Ready();
    int i = r.Param(id, {}, {PT::Bool, PT::Trigger});
    return i >= 0 && r.Params[i].B;
}
void Animator::SetInteger(std::string_view name, int value) {
    Runtime& r = Ready();
    if (int i = r.Param(StringToHash(name), name, {PT::Int}); i >= 0) {
        r.Params[i].I = value;
    }
}
void Animator::SetInteger(int id, int value) {
    Runtime& r = Ready();
    if (int i = r.Param(id, {}, {PT::Int}); i >= 0) {
        r.Params[i].I = value;
    }
}
int Animator::GetInteger(std::string_view name) const {
    Runtime& r = Ready();
    int i = r.Param(StringToHash(name), name, {PT::Int});
    return i >= 0 ? r.Params[i].I : 0;
}
int Animator::GetInteger(int id) const {
    Runtime& r = Ready();
    int i = r.Param(id, {}, {PT::Int});
    return i >= 0 ? r.Params[i].I : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    Runtime& r = Ready();
    if (int i = r.Param(StringToHash(name), name, {PT::Float}); i >= 0) {
        r.Params[i].F = value;
    }
}
void Animator::SetFloat(int id, float value) {
    Runtime& r = Ready();
    if (int i = r.Param(id, {}, {PT::Float}); i >= 0) {
        r.Params[i].F = value;
    }
}
float Animator::GetFloat(std::string_view name) const {
    Runtime& r = Ready();
    int i = r.Param(StringToHash(name), name, {PT::Float});
    return i >= 0 ? r.Params[i].F : 0.0f;
}
float Animator::GetFloat(int id) const {
    Runtime& r = Ready();
    int i = r.Param(id, {}, {PT::Float});
    return i >= 0 ? r.Params[i].F : 0.0f;
}
// The trigger stays set across updates until a transition that names it in a condition starts, or
// until ResetTrigger clears it.
void Animator::SetTrigger(std::string_view name) {
    Runtime& r = Ready();
    if (int i = r.Param(StringToHash(name), name, {PT::Trigger}); i >= 0) {
        r.Params[i].B = true;
    }
}
void Animator::SetTrigger(int id) {
    Runtime& r = Ready();
    if (int i = r.Param(id, {}, {PT::Trigger}); i >= 0) {
        r.Params[i].B = true;
    }
}
void Animator::ResetTrigger(std::string_view name) {
    Runtime& r = Ready();
    if (int i = r.Param(StringToHash(name), name, {PT::Trigger}); i >= 0) {
        r.Params[i].B = false;
    }
}
void Animator::ResetTrigger(int id) {
    Runtime& r = Ready();
    if (int i = r.Param(id, {}, {PT::Trigger}); i >= 0) {
        r.Params[i].B = false;
    }
}
// Accepts a parameter of whatever type and logs no warning, so it can be used to probe a
// controller.
bool Animator::HasParameter(std::string_view name) const {
    Runtime& r = Ready();
    return r.C && r.C->FindParameter(StringToHash(name)) >= 0;
}

// There is one layer, number 0; the state queries answer other numbers with false or empty
// results.
bool Animator::IsInTransition(int layer) const {
    return layer == 0 && Ready().InTransition;
}
std::string Animator::CurrentStateName(int layer) const {
    return layer == 0 ? Ready().Info(Ready().Current).Name : std::string();
}
// During a transition this is the state being left; GetNextStateInfo gives the one being entered.
AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    return layer == 0 ? Ready().Info(Ready().Current) : AnimatorStateInfo{};
}
AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    Runtime& r = Ready();
    return layer == 0 && r.InTransition ? r.Info(r.Next) : AnimatorStateInfo{};
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    Runtime& r = Ready();
    if (r.C && r.C->FindState(stateName) < 0 && r.C->FirstTime("state:" + std::string(stateName))) {
        Log::Warning("Animator on '" + GetObject().Path() + "': controller '" + r.C->Id() +
                     "' has no state '" + std::string(stateName) + "'");
        return;
    }
    Play(StringToHash(stateName), normalizedTime);
}

// Jumps without a blend and abandons a running transition. Parameters and set triggers stay as
// they are, and the pose changes at the next Step or Rebind. Properties that only the old state
// animated keep their last values.
void Animator::Play(int stateHash, float normalizedTime) {
    Runtime& r = Ready();
    if (!r.C) {
        return;
    }
    int state = r.C->FindState(stateHash);
    if (state < 0) {
        if (r.C->FirstTime("state:#" + std::to_string(stateHash))) {
            Log::Warning("Animator on '" + GetObject().Path() + "': controller '" + r.C->Id() +
                         "' has no state with hash " + std::to_string(stateHash));
        }
        return;
    }
    r.InTransition = false;
    r.SourceFrozen = false;
    r.Transition = -1;
    r.Next = {};
    // The start time is a fraction of the state's length: 0.5 of a 3 second clip begins at 1.5
    // seconds. Entering fresh makes an event at exactly that time fire.
    r.Current = {state, normalizedTime * r.Length(state), true};
}

// Starts over with default parameters and state, looks the targets up again and writes the first
// pose at once. No time passes, so events at the start of the default state fire in the next
// update.
void Animator::Rebind() {
    Runtime& r = Ready();
    r.Reset(r.C);
    if (r.C) {
        r.ResolveTargets();
        r.ApplyPose();
    }
}

// Does nothing while the component is inactive, so playback stands still and resumes where it was.
void Animator::Update(float deltaTime) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    Runtime& r = Ready();
    if (!r.C) {
        return;
    }
    r.Step(deltaTime);
    if (r.Events.empty()) {
        return;
    }
    // Handlers may do anything to this Animator (set parameters, play states, even swap the controller),
    // so they run from a copy, and each gets the components as they stood when the events started.
    std::vector<PendingEvent> events;
    // The swap also empties the Runtime's list, so a nested update from a handler works on a list
    // of its own.
    events.swap(r.Events);
    SceneObject& object = GetObject();
    std::vector<Ref<SceneComponent>> receivers;
    receivers.reserve(object.Components().size());
    for (const auto& c : object.Components()) {
        receivers.emplace_back(c.get());
    }
    const AnimationEventRegistry& registry = AnimationEventRegistry::Instance();
    const AnimatorController* controller = r.C;
    for (const PendingEvent& e : events) {
        bool handled = false;
        for (const auto& receiver : receivers) {
            // Null once a handler has destroyed the component; it then gets no further events.
            SceneComponent* component = receiver.Get();
            if (!component) {
                continue;
            }
            try {
                // Dispatch stands before the "or" so that it still runs when an earlier component
                // has handled the event; every component gets its chance.
                handled = registry.Dispatch(e.Key->Function, *component, e.Key->Args) || handled;
            } catch (const std::exception& ex) {
                // An operation that throws was still found, so the missing receiver warning must
                // not follow. The failure is logged and the remaining components and events still
                // get their turn.
                handled = true;
                Log::Error("Animation event '" + e.Key->Function + "' of clip '" + e.Clip->Name + "' on '" +
                           object.Path() + "' (" + component->TypeName() + ") failed: " + ex.what());
            } catch (...) {
                handled = true;
                Log::Error("Animation event '" + e.Key->Function + "' of clip '" + e.Clip->Name + "' on '" +
                           object.Path() + "' (" + component->TypeName() + ") failed");
            }
        }
        if (!handled && controller->FirstTime("event:" + e.Key->Function)) {
            Log::Warning("Animation event '" + e.Key->Function + "' of clip '" + e.Clip->Name + "' on '" +
                         object.Path() + "' has no receiver");
        }
    }
}

// Sets up default parameters and state before the first update. If an earlier call has already
// done so, its values are kept.
void Animator::Awake() {
    Ready();
}

// Objects may have been moved or replaced while the Animator was off, so the bindings are looked
// up again at the next Step. State and parameters carry on unchanged.
void Animator::OnEnable() {
    Ready().TargetsDirty = true;
}

void AdvanceAnimators(Scene& scene, float scaledDelta, float unscaledDelta) {
    // Events fired by one animator may stop, start or destroy others: the loop skips those that stopped and
    // leaves those that started to the next frame.
    for (Animator* a : scene.Each<Animator>()) {
        // Destruction is checked here, while Update itself checks for inactive ones.
        if (a->GetObject().IsDestroyPending()) {
            continue;
        }
        a->Update(a->UpdateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDelta : scaledDelta);
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterAnimatorTypes() {
    RegisterEnum<AnimatorUpdateMode>(
        "AnimatorUpdateMode",
        {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
    // Only the authored settings are registered; the playing state and parameter values are not.
    RegisterComponent<Animator>("Animator")
        .Field("Controller", &Animator::Controller)
        .Field("UpdateMode", &Animator::UpdateMode)
        .Field("Speed", &Animator::Speed);
}

}  // namespace engine::anim
