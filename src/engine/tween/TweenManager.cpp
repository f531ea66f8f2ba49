/*
 * Keeps a pool of tween records and moves them through time once a frame, either writing an eased
 * value to a target or driving the children of a sequence. Update hands the new time of a playing
 * root record to MoveTo, which reads the start value on first use, splits the time into loop and
 * position and passes these to Render; a sequence comes back into MoveTo for its children. Handles
 * carry a slot index and a generation, which a kill raises, so old handles resolve to nothing.
 * Slots are reused only after Compact, so a record reference holds while callbacks run. A kill or
 * a jump raises Epoch, and a MoveTo further up the stack that sees it changed stops.
 */
#include "engine/tween/TweenManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Motion.h"
#include "engine/tween/TweenRecord.h"

namespace engine::tween {

using detail::kNoRecord;
using detail::Motion;
using detail::RecordKind;
using detail::Value;

namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

// Loops that really play: a tween of no length cannot loop forever.
int LoopCount(const detail::TweenRecord& r) {
    return (r.Loops < 0 && r.Duration <= 0) ? 1 : r.Loops;
}

// Seconds from the beginning (delay included) to the end of the last loop.
double TotalTime(const detail::TweenRecord& r) {
    // With a delay of 0.5, a duration of 2 and 3 loops this gives 6.5. The delay counts once, not
    // per loop.
    const int loops = LoopCount(r);
    return loops < 0 ? kForever : r.Delay + r.Duration * loops;
}

// Value keeps the scalar part last, in w, while this constructor takes it first; FromQuat is the
// way back.
glm::quat ToQuat(const Value& v) {
    return glm::quat(static_cast<float>(v.w), static_cast<float>(v.x), static_cast<float>(v.y),
                     static_cast<float>(v.z));
}
Value FromQuat(const glm::quat& q) {
    return Value(q.x, q.y, q.z, q.w);
}

// Written so that t = 0 and t = 1 give exactly a and b.
Value Mix(const Value& a, const Value& b, double t) {
    return a * (1 - t) + b * t;
}

// The goal of a relative tween: the start moved by the offset, or for rotations turned by it.
Value ApplyOffset(const detail::TweenRecord& r, const Value& start, const Value& offset) {
    if (r.Bind.Mode == Motion::Slerp) {
        // The offset stands on the right of the product, so it turns about the start's own axes,
        // not the world's.
        return FromQuat(glm::normalize(ToQuat(start) * ToQuat(offset)));
    }
    return start + offset;
}

// The turn from `from` to `to`, applied `times` times.
glm::quat RepeatTurn(const glm::quat& from, const glm::quat& to, int times) {
    // Defined so that delta * from equals to, which is why the caller must multiply the result on
    // the left.
    glm::quat delta = glm::normalize(to * glm::inverse(from));
    // A quaternion and its negative are the same rotation. The one with w >= 0 turns at most 180
    // degrees, which matches the shorter way that glm::slerp takes within a loop.
    if (delta.w < 0) {
        delta = -delta;
    }
    const float angle = glm::angle(delta);
    // With almost no turn the axis is undefined, so the answer is no rotation at all.
    if (angle < 1e-6f) {
        return glm::quat(1, 0, 0, 0);
    }
    // The angle is scaled rather than the quaternion: a turn of 90 degrees with times = 3 becomes
    // 270 about the same axis.
    return glm::angleAxis(angle * static_cast<float>(times), glm::axis(delta));
}

// Packs each supported type into the four components used for all the arithmetic. Components a
// type lacks are zero, and plain numbers sit in x. FromValue must unpack in the same layout.
template <class T>
Value ToValue(const T& v) {
    if constexpr (std::is_same_v<T, glm::vec2>) {
        return Value(v.x, v.y, 0, 0);
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        return Value(v.x, v.y, v.z, 0);
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        return Value(v);
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        return FromQuat(v);
    } else if constexpr (std::is_same_v<T, Color>) {
        return Value(v.r, v.g, v.b, v.a);
    } else {
        return Value(static_cast<double>(v), 0, 0, 0);
    }
}

template <class T>
T FromValue(const Value& v) {
    if constexpr (std::is_same_v<T, glm::vec2>) {
        return glm::vec2(v.x, v.y);
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        return glm::vec3(v.x, v.y, v.z);
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        return glm::vec4(v);
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        // Conversion to float can leave the length slightly off one, so the setter gets a
        // normalized rotation.
        return glm::normalize(ToQuat(v));
    } else if constexpr (std::is_same_v<T, Color>) {
        return Color(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z),
                     static_cast<float>(v.w));
    } else if constexpr (std::is_same_v<T, int>) {
        // Rounds to the nearest whole number; a cast would cut off, so 2.6 would show as 2 and a
        // rising value would reach its goal only at the very end.
        return static_cast<int>(std::lround(v.x));
    } else {
        return static_cast<T>(v.x);
    }
}

// Type-erased read for tweens made from a getter and a setter. The object is the record's own
// Access, and T must be the type stored there, otherwise std::get throws; MakeAccess sets both
// from one T.
template <class T>
Value AccessRead(void* object) {
    return ToValue(std::get<detail::Accessor<T>>(*static_cast<detail::Accessors*>(object)).Get());
}

template <class T>
void AccessWrite(void* object, const Value& v) {
    std::get<detail::Accessor<T>>(*static_cast<detail::Accessors*>(object)).Set(FromValue<T>(v));
}

}  // namespace

// ---- Lifetime and the pool --------------------------------------------------------------------------------

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    // Emptied first: callbacks' captures destroyed with the records may still hold handles into this manager,
    // which must find nothing.
    std::vector<std::unique_ptr<Record>> records = std::move(_records);
    _records.clear();
    // The local vector dies after this body but before the manager's members, so a capture's
    // destructor that calls back in still meets live, empty lists.
    _active.clear();
    _activeCount = 0;
}

// Takes the most recently freed slot, or grows the pool. The new record goes to the end of
// _active, beyond the count that a running Update or by-target loop took at its start, so those
// leave it alone.
TweenManager::Record& TweenManager::Allocate(RecordKind kind) {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_records.size());
        // Records sit behind pointers so that growing the vector never moves one: MoveTo may hold
        // a reference while a callback creates tweens, and Bind may point into the record itself.
        _records.push_back(std::make_unique<Record>());
        // Written once for the life of the slot and not again on reuse, so Index has to survive
        // Reset.
        _records.back()->Index = index;
    }
    Record& r = *_records[index];
    r.Kind = kind;
    r.Alive = true;
    r.InActiveList = true;
    // A sequence's curve bends its whole timeline; linear leaves the children at the times they
    // were given.
    if (kind == RecordKind::Sequence) {
        r.Curve = Ease::Linear;
    }
    _active.push_back(index);
    // Counts living root tweens: it drops when a root is killed and when a tween is taken into a
    // sequence.
    ++_activeCount;
    return r;
}

// Turns a handle's numbers into a record, or null once the tween is dead. The generation check
// keeps an old handle from reaching a newer tween in the same slot.
TweenManager::Record* TweenManager::Resolve(uint32_t index, uint32_t generation) const {
    if (index >= _records.size()) {
        return nullptr;
    }
    Record* r = _records[index].get();
    return (r->Alive && r->Generation == generation) ? r : nullptr;
}

Tween TweenManager::HandleOf(const Record& record) {
    return Tween(this, record.Index, record.Generation);
}

void TweenManager::Recycle(uint32_t index) {
    // Reset comes before the slot is offered again, because destroying captures can create tweens,
    // and Allocate must not hand out a slot that is still being cleared.
    _records[index]->Reset();
    _free.push_back(index);
}

void TweenManager::Compact() {
    // Releasing a record destroys its callbacks, whose captures may in turn kill or create tweens: hence the
    // index loop over the live size and the swap of the pending list.
    size_t kept = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        const uint32_t index = _active[i];
        Record& r = *_records[index];
        // Survivors are packed to the front in their old order; kept never passes i, so no unread
        // entry is overwritten.
        if (r.Alive && r.Parent == kNoRecord) {
            _active[kept++] = index;
            continue;
        }
        // A child taken into a sequence leaves the list here but keeps its slot. From now on its
        // death is reported through _pendingFree, as this loop will not see it again.
        r.InActiveList = false;
        if (!r.Alive) {
            Recycle(index);
        }
    }
    _active.resize(kept);
    // Kills caused by the recycling below land in the now empty _pendingFree and wait for the next
    // Compact.
    _recycling.swap(_pendingFree);
    for (uint32_t index : _recycling) {
        Recycle(index);
    }
    _recycling.clear();
}

// Tells whether the record may go on. One without a Life token, as MakeAccess makes them, always
// passes; one whose target is gone is killed without OnKill, and the caller must stop working on
// it.
bool TweenManager::EnsureTarget(Record& r) {
    if (!r.Life || r.Life->Alive) {
        return true;
    }
    KillRecord(r, false);
    return false;
}

void TweenManager::KillRecord(Record& r, bool fireOnKill) {
    if (!r.Alive) {
        return;
    }
    // State changes come before any callback: a second kill from inside OnKill returns at once,
    // handles are already stale, and a MoveTo in progress sees the new Epoch. The slot itself is
    // not released here, as callers may still hold the reference.
    r.Alive = false;
    ++r.Generation;
    ++r.Epoch;
    if (r.Parent == kNoRecord) {
        --_activeCount;
    }
    // A record still in the active list is freed when Compact walks over it; queuing it here too
    // would put the slot on the free list twice.
    if (!r.InActiveList) {
        _pendingFree.push_back(r.Index);
    }
    // Children go down with their sequence, their OnKill running before its own. A child killed
    // earlier no longer resolves and is skipped.
    if (r.Kind == RecordKind::Sequence) {
        for (size_t i = 0; i < r.Items.size(); ++i) {
            const detail::SequenceItem& item = r.Items[i];
            if (item.Index == kNoRecord) {
                continue;
            }
            if (Record* child = Resolve(item.Index, item.Generation)) {
                KillRecord(*child, fireOnKill);
            }
        }
    }
    if (fireOnKill) {
        Invoke(r, &Record::OnKill, "OnKill");
    }
}

// ---- Frame update -----------------------------------------------------------------------------------------

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    // Compact would reset records that the callers of the running callback still use, so a nested
    // update is turned away.
    if (_updating || _callbackDepth > 0) {
        Log::Warning("TweenManager::Update asked for from inside a tween callback; ignored");
        return;
    }
    _updating = true;
    Compact();
    // Fixed before the loop: tweens made by callbacks in this pass first move in the next Update.
    // The list may still grow, hence indexes instead of iterators.
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        Record& r = *_records[_active[i]];
        // The target test stands before the Playing test so that paused and completed tweens of a
        // destroyed target are cleared away too.
        if (!r.Alive || r.Parent != kNoRecord || !EnsureTarget(r) || !r.Playing || r.Complete) {
            continue;
        }
        // From here on the tween can no longer be put into a sequence, nor a sequence be extended.
        r.Ran = true;
        // A negative delta counts as zero, so Update never plays backwards.
        const double delta = std::max(0.0f, r.Unscaled ? unscaledDelta : scaledDelta);
        MoveTo(r, r.Full + delta, true);
    }
    // A second pass releases what died in this frame, and with it the captures, without waiting
    // for the next update.
    Compact();
    _updating = false;
}

// ---- Playback ---------------------------------------------------------------------------------------------

bool TweenManager::MoveTo(Record& r, double to, bool fire) {
    // Moves the record to a time counted from the beginning of its delay. With fire the callbacks
    // run and each loop on the way is shown; without it only the final state is rendered. False
    // means that the record was killed or that a callback moved it elsewhere, so the caller must
    // not carry on with its old plan.
    const uint32_t epoch = r.Epoch;
    const double total = TotalTime(r);
    const double from = r.Full;
    const double length = r.Duration;
    const int loops = LoopCount(r);
    to = std::clamp(to, 0.0, total);

    if (to < from) {
        // Backwards (Rewind, Goto, a sequence going back): no loop or completion callbacks.
        r.Full = to;
        r.Complete = false;
        // Nothing has been written yet, so there is no value to put back; only the clock moves.
        if (!r.Captured) {
            return true;
        }
        // Inside the delay this is zero, so the start value is shown while Full keeps the exact
        // time.
        const double local = std::max(0.0, to - r.Delay);
        int loop = 0;
        double pos = 0;
        if (length > 0) {
            loop = static_cast<int>(std::floor(local / length));
            // Rounding in the division may name a loop past the last one.
            if (loops >= 0 && loop >= loops) {
                loop = loops - 1;
            }
            pos = std::clamp(local - loop * length, 0.0, length);
            // A boundary belongs to the loop before it, as in forward play. With length 2, going
            // back to 4 first gives loop 2 at 0, which becomes loop 1 at 2, and CompletedLoops is
            // then 2.
            if (loop > 0 && pos <= 0) {
                --loop;
                pos = length;
            }
        }
        r.CompletedLoops = loop + (length > 0 && pos >= length ? 1 : 0);
        if (!Render(r, loop, pos, fire)) {
            return false;
        }
        if (fire && !Invoke(r, &Record::OnUpdate, "OnUpdate")) {
            return false;
        }
        return r.Epoch == epoch;
    }
    // During the delay the clock runs but the target is not read, so the start value is the one
    // found when the delay is over.
    if (to < r.Delay) {
        r.Full = to;
        return true;
    }
    // Standing still needs no work unless the tween has yet to begin: a first step of zero seconds
    // must still capture and start it. With fire, Started decides, because From() and silent jumps
    // capture without having run OnStart.
    if (to == from && (r.Complete || (fire ? r.Started : r.Captured))) {
        return true;
    }
    if (!r.Captured && !Capture(r)) {
        return false;
    }
    // OnStart runs after the start value was read, so changes it makes to the target do not alter
    // that value.
    if (fire && !r.Started) {
        r.Started = true;
        if (!Invoke(r, &Record::OnStart, "OnStart") || r.Epoch != epoch) {
            return false;
        }
    }

    const bool reachesEnd = loops >= 0 && to >= total;
    int toLoop;
    double toPos;
    // Without length there is no position to compute; the forward walk below still counts and
    // reports each loop in turn.
    if (length <= 0) {
        toLoop = loops - 1;
        toPos = 0;
    } else if (reachesEnd) {
        // The end uses the exact length instead of a subtraction, so the last frame lands on the
        // goal without rounding error.
        toLoop = loops - 1;
        toPos = length;
    } else if (to - r.Delay < (r.CompletedLoops + 1) * length) {
        toLoop = r.CompletedLoops;  // still inside the current loop, the usual case
        toPos = std::max(0.0, to - r.Delay - toLoop * length);
    } else {
        // The loop counter, not the division, is the truth about which loop is playing: rounding must never
        // replay a loop end that already fired.
        toLoop = std::max(r.CompletedLoops, static_cast<int>(std::floor((to - r.Delay) / length)));
        toPos = std::clamp(to - r.Delay - toLoop * length, 0.0, length);
        // Exactly on a loop boundary the loop that just finished shows its end.
        if (toLoop > r.CompletedLoops && toPos <= 0) {
            --toLoop;
            toPos = length;
        }
    }

    // A silent jump renders once, at the destination, and skips the loops between. Complete is set
    // only if the render went through; calling Finish is left to the caller.
    if (!fire) {
        r.Full = to;
        r.CompletedLoops = reachesEnd ? loops : toLoop + (length > 0 && toPos >= length ? 1 : 0);
        if (!Render(r, toLoop, toPos, false) || r.Epoch != epoch) {
            return false;
        }
        r.Complete = reachesEnd;
        return true;
    }

    for (int loop = r.CompletedLoops;; ++loop) {
        const bool last = loop >= toLoop;
        const double pos = length <= 0 ? 0 : (last ? toPos : length);
        // Set before rendering, so callbacks at a loop's end see that loop's end time and not the
        // final time of the step.
        r.Full = last ? to : r.Delay + (loop + 1) * length;
        if (!Render(r, loop, pos, true)) {
            return false;
        }
        if (!Invoke(r, &Record::OnUpdate, "OnUpdate") || r.Epoch != epoch) {
            return false;
        }
        if (length > 0 && pos < length) {
            break;
        }
        // Counted before the callback, so that the same loop end is not reported again if the
        // callback moves the tween.
        r.CompletedLoops = loop + 1;
        if (!Invoke(r, &Record::OnStepComplete, "OnStepComplete") || r.Epoch != epoch) {
            return false;
        }
        if (loops >= 0 && loop + 1 >= loops) {
            return Finish(r);
        }
        if (last) {
            break;
        }
    }
    return true;
}

// Common end of a completed play. False also covers the ordinary case in which AutoKill removes
// the tween, so callers leave the record alone afterwards.
bool TweenManager::Finish(Record& r) {
    const uint32_t epoch = r.Epoch;
    r.Complete = true;
    if (!Invoke(r, &Record::OnComplete, "OnComplete") || r.Epoch != epoch) {
        return false;
    }
    // A child stays alive after its end, since the sequence may loop or go back and need it again;
    // it dies with the sequence.
    if (r.AutoKill && r.Parent == kNoRecord) {
        KillRecord(r, true);
        return false;
    }
    return true;
}

bool TweenManager::Capture(Record& r) {
    if (!EnsureTarget(r)) {
        return false;
    }
    // Set once per tween and kept through rewinds. It also guards the offset below, which would be
    // added again by a second capture.
    r.Captured = true;
    if (r.Kind == RecordKind::Sequence) {
        return true;
    }
    try {
        r.Start = r.Bind.Read(r.Bind.Object);
    } catch (const std::exception& e) {
        Failed(r, "getter", e.what());
        return false;
    } catch (...) {
        Failed(r, "getter", "unknown exception");
        return false;
    }
    // Turns the offset into an absolute goal: start 3 and offset 5 give End 8. Punch and Shake are
    // left out because their End is already read as an offset from the start.
    if (r.Relative &&
        (r.Bind.Mode == Motion::Lerp || r.Bind.Mode == Motion::Slerp || r.Bind.Mode == Motion::Jump)) {
        r.End = ApplyOffset(r, r.Start, r.End);
    }
    return true;
}

bool TweenManager::Render(Record& r, int loop, double pos, bool fire) {
    // Checked before each write, because a callback earlier in the same step may have destroyed
    // the target.
    if (!EnsureTarget(r)) {
        return false;
    }
    // Outside the try block, since each child's own Render and Invoke handle what its accessors
    // and callbacks throw.
    if (r.Kind == RecordKind::Sequence) {
        return DriveSequence(r, loop, pos, fire);
    }
    try {
        RenderValue(r, loop, pos);
    } catch (const std::exception& e) {
        Failed(r, "setter", e.what());
        return false;
    } catch (...) {
        Failed(r, "setter", "unknown exception");
        return false;
    }
    return true;
}

void TweenManager::RenderValue(Record& r, int loop, double pos) {
    // A tween of no length counts as finished and shows its end.
    double p = r.Duration > 0 ? pos / r.Duration : 1.0;
    // With duration 1, position 0.25 in loop 1 gives p = 0.75. Two yoyo loops therefore end on the
    // start value, with or without a length.
    if (r.Loop == LoopType::Yoyo && (loop & 1)) {
        p = 1 - p;  // the way back plays the way out in reverse
    }
    const double e = Evaluate(r.Curve, static_cast<float>(p));
    // Each incremental loop starts where the last one ended: from 0 to 10, loop 2 at e = 0.5 gives
    // 5 + 20 = 25. Punch and Shake ignore it, as they return to the start value.
    const int step = r.Loop == LoopType::Incremental ? loop : 0;
    // Adds a punch or shake offset to the captured start. For rotations the offset is taken as
    // Euler angles and turned about the start's own axes.
    const auto compose = [&r](const glm::dvec3& offset) {
        if (r.Bind.RotationOffset) {
            return FromQuat(glm::normalize(ToQuat(r.Start) * QuatFromEuler(glm::vec3(offset))));
        }
        return r.Start + Value(offset, 0);
    };
    Value v;
    switch (r.Bind.Mode) {
        case Motion::Lerp:
            v = Mix(r.Start, r.End, e);
            if (step) {
                v += (r.End - r.Start) * static_cast<double>(step);
            }
            break;
        case Motion::Slerp: {
            glm::quat q = glm::slerp(ToQuat(r.Start), ToQuat(r.End), static_cast<float>(e));
            if (step) {
                // The turns of the finished loops multiply from the left, the side for which
                // RepeatTurn builds its delta.
                q = RepeatTurn(ToQuat(r.Start), ToQuat(r.End), step) * q;
            }
            v = FromQuat(glm::normalize(q));
            break;
        }
        case Motion::Punch:
            v = compose(glm::dvec3(r.End) * detail::PunchCurve(e, r.Motion.Count, r.Motion.Amount));
            break;
        case Motion::Shake:
            v = compose(detail::ShakeOffset(e, glm::dvec3(r.End), r.Motion.Count, r.Motion.Randomness,
                                            r.Motion.Seed, r.Motion.FadeOut));
            break;
        case Motion::Jump:
            v = Mix(r.Start, r.End, e);
            if (step) {
                v += (r.End - r.Start) * static_cast<double>(step);
            }
            // The hops keep their own even timing whatever the ease of the way across.
            v.y += r.Motion.Amount * detail::JumpHop(p, r.Motion.Count);
            break;
    }
    r.Bind.Write(r.Bind.Object, v);
}

bool TweenManager::DriveSequence(Record& s, int loop, double pos, bool fire) {
    // Maps loop and position to a time on the children's timeline. In a yoyo's odd loops it runs
    // backwards: with length 4, position 1 gives 3. The curve then bends that time, and wherever
    // it falls, DriveChildren walks the items in reverse.
    const double length = s.Duration;
    double at = pos;
    if (s.Loop == LoopType::Yoyo && (loop & 1)) {
        at = length - pos;
    }
    if (length > 0 && s.Curve != Ease::Linear) {
        at = length * Evaluate(s.Curve, static_cast<float>(at / length));
    }
    if (loop != s.SeqLoop) {
        // Incremental acts like a plain restart here, since a sequence has no value of its own to
        // shift. A yoyo needs no reset, as its next loop sets off from where the last one stopped.
        if (s.Loop != LoopType::Yoyo) {
            // A new pass starts from the top: everything goes back to its start first.
            if (s.SeqPos > 0 && !DriveChildren(s, s.SeqPos, 0, false)) {
                return false;
            }
            // Below zero, so that callbacks placed at time 0 fall inside the first span and fire
            // in each pass.
            s.SeqPos = -1;
        }
        s.SeqLoop = loop;
    }
    const double from = s.SeqPos;
    s.SeqPos = at;
    return DriveChildren(s, from, at, fire);
}

bool TweenManager::DriveChildren(Record& s, double from, double to, bool fire) {
    // Forwards the timeline is walked in order, backwards in reverse, so that where tweens overlap on one
    // value the later one wins going forwards and the earlier one going back to the start.
    const uint32_t epoch = s.Epoch;
    // MoveTo's and InvokeItem's results are not checked in these loops: a failure kills from the
    // outermost sequence down, which raises this sequence's Epoch and ends the walk, while a child
    // that merely died alone leaves the others playing.
    const size_t count = s.Items.size();
    if (to >= from) {
        for (size_t i = 0; i < count && s.Epoch == epoch; ++i) {
            const detail::SequenceItem& item = s.Items[i];
            if (item.Index == kNoRecord) {
                // The span excludes from and includes to, so a callback at 2 fires when a step
                // ends on 2 and not again when the next step begins there. The reverse walk
                // mirrors this, so turning round at 2 does not repeat it either.
                if (fire && item.Start > from && item.Start <= to) {
                    InvokeItem(s, i);
                }
                continue;
            }
            if (to < item.Start) {
                continue;
            }
            Record* child = Resolve(item.Index, item.Generation);
            if (child && EnsureTarget(*child)) {
                // Capped at the child's length; a child already complete returns from MoveTo at
                // once.
                MoveTo(*child, std::min(to - item.Start, item.Length), fire);
            }
        }
    } else {
        for (size_t i = count; i-- > 0 && s.Epoch == epoch;) {
            const detail::SequenceItem& item = s.Items[i];
            if (item.Index == kNoRecord) {
                if (fire && item.Start >= to && item.Start < from) {
                    InvokeItem(s, i);
                }
                continue;
            }
            Record* child = Resolve(item.Index, item.Generation);
            if (!child || !EnsureTarget(*child)) {
                continue;
            }
            // Children that start after the new time go back to 0; those never reached have Full
            // at 0 and are skipped.
            const double childTo = std::clamp(to - item.Start, 0.0, item.Length);
            if (childTo < child->Full) {
                MoveTo(*child, childTo, fire);
            }
        }
    }
    return s.Epoch == epoch;
}

// Forgets the progress but keeps Captured, Start and End, so a replay covers the same way.
// Clearing Started lets OnStart fire again, which a sequence's own looping does not do for its
// children.
void TweenManager::ResetPlayThrough(Record& r) {
    r.Full = 0;
    r.CompletedLoops = 0;
    r.Complete = false;
    r.Started = false;
    r.SeqPos = -1;
    r.SeqLoop = 0;
    for (const detail::SequenceItem& item : r.Items) {
        if (Record* child = item.Index == kNoRecord ? nullptr : Resolve(item.Index, item.Generation)) {
            ResetPlayThrough(*child);
        }
    }
}

// ---- Callbacks --------------------------------------------------------------------------------------------

bool TweenManager::Invoke(Record& r, std::function<void()> Record::*slot, const char* what) {
    // An empty slot counts as success. Since the slot is emptied while its callback runs, the same
    // event raised again from inside finds nothing to call.
    if (!(r.*slot)) {
        return true;
    }
    // Moved out while it runs, so that the callback may replace itself (or its tween may go) safely.
    std::function<void()> fn = std::move(r.*slot);
    r.*slot = nullptr;
    const uint32_t generation = r.Generation;
    std::string error;
    ++_callbackDepth;
    try {
        fn();
    } catch (const std::exception& e) {
        error = e.what();
        if (error.empty()) {
            error = "exception";
        }
    } catch (...) {
        error = "unknown exception";
    }
    --_callbackDepth;
    // Put back only if the callback set no new one and the tween was not killed meanwhile;
    // otherwise the old callback is destroyed on return.
    if (!(r.*slot) && r.Generation == generation) {
        r.*slot = std::move(fn);
    }
    if (!error.empty()) {
        Failed(r, what, error.c_str());
        return false;
    }
    return true;
}

// Same scheme as Invoke for a callback on the timeline. The item is found by number again after
// the call and its callback put back, because a later loop may cross it once more.
bool TweenManager::InvokeItem(Record& s, size_t item) {
    std::function<void()> fn = std::move(s.Items[item].Callback);
    s.Items[item].Callback = nullptr;
    if (!fn) {
        return true;
    }
    const uint32_t generation = s.Generation;
    std::string error;
    ++_callbackDepth;
    try {
        fn();
    } catch (const std::exception& e) {
        error = e.what();
        if (error.empty()) {
            error = "exception";
        }
    } catch (...) {
        error = "unknown exception";
    }
    --_callbackDepth;
    if (s.Generation == generation && item < s.Items.size()) {
        s.Items[item].Callback = std::move(fn);
    }
    if (!error.empty()) {
        Failed(s, "sequence callback", error.c_str());
        return false;
    }
    return true;
}

void TweenManager::Failed(Record& r, const char* what, const char* message) {
    Log::Error(fmt::format("A tween's {} threw ({}); the tween is killed", what, message));
    // The whole animation is broken, not only the part that threw: kill from the outermost sequence.
    Record* root = &r;
    while (root->Parent != kNoRecord) {
        root = _records[root->Parent].get();
    }
    KillRecord(*root, true);
}

// ---- Control ----------------------------------------------------------------------------------------------

bool TweenManager::IsNested(const Record& r, const char* what) const {
    // Moving a child by hand would put it out of step with the sequence's timeline, so Rewind,
    // Complete and Goto stop here with a warning.
    if (r.Parent == kNoRecord) {
        return false;
    }
    Log::Warning(
        fmt::format("{} on a tween inside a sequence is ignored; control the sequence instead", what));
    return true;
}

// Unlike the other controls this also works on a child, whose sequence then plays on without it.
// With complete, the end value is written silently first, then OnComplete and OnKill run; a tween
// already complete gets only OnKill.
void TweenManager::KillTween(Record& r, bool complete) {
    if (!EnsureTarget(r)) {
        return;
    }
    if (complete && !r.Complete) {
        const uint32_t epoch = ++r.Epoch;
        bool ok;
        if (LoopCount(r) >= 0) {
            ok = MoveTo(r, TotalTime(r), false);
        } else {
            // Infinite loops end where the current loop ends.
            ok = (r.Captured || Capture(r)) && Render(r, r.CompletedLoops, r.Duration, false);
        }
        if (ok && r.Epoch == epoch) {
            r.Complete = true;
            Invoke(r, &Record::OnComplete, "OnComplete");
        }
    }
    KillRecord(r, true);
}

void TweenManager::RewindTween(Record& r) {
    if (IsNested(r, "Rewind") || !EnsureTarget(r)) {
        return;
    }
    // Raised before moving, so that if this was called from one of the tween's own callbacks, the
    // interrupted MoveTo stops instead of overwriting the new position.
    const uint32_t epoch = ++r.Epoch;
    if (r.Captured && (!MoveTo(r, 0, false) || r.Epoch != epoch)) {
        return;
    }
    // After the move, which needs the old progress to know that it goes backwards and has to
    // restore values. The tween is left paused at the beginning of its delay.
    ResetPlayThrough(r);
    r.Playing = false;
}

void TweenManager::CompleteTween(Record& r, bool withCallbacks) {
    if (IsNested(r, "Complete") || !EnsureTarget(r) || LoopCount(r) < 0 || r.Complete) {
        return;
    }
    const uint32_t epoch = ++r.Epoch;
    // With callbacks the remaining loops are walked one by one, and MoveTo itself calls Finish.
    // Without them the tween jumps to the end, and just OnComplete and a possible OnKill run.
    if (withCallbacks) {
        MoveTo(r, TotalTime(r), true);
        return;
    }
    if (MoveTo(r, TotalTime(r), false) && r.Epoch == epoch) {
        Finish(r);
    }
}

void TweenManager::GotoTween(Record& r, double seconds, bool andPlay) {
    if (IsNested(r, "Goto") || !EnsureTarget(r)) {
        return;
    }
    const uint32_t epoch = ++r.Epoch;
    const bool wasComplete = r.Complete;
    // The seconds count from the end of the delay: with a delay of 1, going to 2 means time 3.
    // Negative values go to the start.
    if (!MoveTo(r, r.Delay + std::max(0.0, seconds), false) || r.Epoch != epoch) {
        return;
    }
    r.Playing = andPlay;
    // Finishes only when this jump reached the end, so a tween that was complete before does not
    // report it twice.
    if (r.Complete && !wasComplete) {
        Finish(r);
    }
}

void TweenManager::FromTween(Record& r, bool relative) {
    if (r.Kind == RecordKind::Sequence || r.Bind.Mode == Motion::Punch || r.Bind.Mode == Motion::Shake) {
        Log::Warning(
            "From() applies to tweens towards a value, not to sequences, punches or shakes; ignored");
        return;
    }
    // Once captured, End may already be absolute and values may have been written, so the two ends
    // can no longer be exchanged. This also refuses a second From().
    if (r.Captured) {
        Log::Warning("From() on a tween that has already started; ignored");
        return;
    }
    if (!EnsureTarget(r)) {
        return;
    }
    try {
        const Value current = r.Bind.Read(r.Bind.Object);
        // Swaps the ends: with the value at 10, From(3) plays 3 to 10, and a relative -4 plays 6
        // to 10.
        r.Start = relative ? ApplyOffset(r, current, r.End) : r.End;
        r.End = current;
        r.Relative = false;
        // Keeps Capture from reading the target later, which would replace the new Start with
        // whatever the target shows then.
        r.Captured = true;
        // The start value is shown at once, even when a delay is still to run.
        r.Bind.Write(r.Bind.Object, r.Start);
    } catch (const std::exception& e) {
        Failed(r, "getter or setter", e.what());
    } catch (...) {
        Failed(r, "getter or setter", "unknown exception");
    }
}

// ---- Sequences --------------------------------------------------------------------------------------------

tween::Sequence TweenManager::Sequence() {
    Record& r = Allocate(RecordKind::Sequence);
    return tween::Sequence(this, r.Index, r.Generation);
}

bool TweenManager::CanBuild(const Record& s) const {
    if (s.Kind != RecordKind::Sequence) {
        return false;
    }
    // A parent copies the length of its child when it takes it in, and a started sequence has
    // already placed itself on its timeline, so later additions would not fit either.
    if (s.Parent != kNoRecord || s.Ran || s.Captured) {
        Log::Warning(
            "A sequence is built before it starts playing and before it goes into another sequence; "
            "the change is ignored");
        return false;
    }
    return true;
}

void TweenManager::AddToSequence(Record& s, double atTime, const Tween& tween, bool join) {
    if (!CanBuild(s)) {
        return;
    }
    Record* child = tween._manager == this ? Resolve(tween._index, tween._generation) : nullptr;
    if (!child) {
        Log::Warning(
            "A tween that is gone (or belongs to another manager) cannot go into a sequence; ignored");
        return;
    }
    // Both sides must be without a parent and differ from each other, so sequences cannot form a
    // ring.
    if (child == &s || child->Parent != kNoRecord || child->Ran) {
        Log::Warning(
            "Only a tween that has not played yet and is in no sequence can go into a sequence; ignored");
        return;
    }
    // An endless child would make the sequence itself endlessly long, and nothing after it could
    // be placed.
    if (LoopCount(*child) < 0) {
        Log::Warning("A tween with infinite loops inside a sequence plays its loop once");
        child->Loops = 1;
    }
    if (join) {
        atTime = s.LastTweenStart;
    }
    // The child may stay in _active until the next Compact; the loops over that list skip it
    // because Parent is set.
    child->Parent = s.Index;
    child->Playing = true;
    --_activeCount;
    // Measured once, delay and loops included: a delay of 0.5 and two loops of 2 give 4.5, so a
    // child placed at 1 stretches the sequence to at least 5.5.
    const double length = TotalTime(*child);
    s.Items.push_back({atTime, length, child->Index, child->Generation, nullptr});
    s.Duration = std::max(s.Duration, atTime + length);
    s.LastTweenStart = atTime;
}

void TweenManager::AddCallback(Record& s, double atTime, std::function<void()> fn) {
    if (!fn || !CanBuild(s)) {
        return;
    }
    // An item without a record index is a callback. LastTweenStart stays as it was, so a tween
    // joined after a callback still lines up with the last tween, not with the callback.
    s.Items.push_back({atTime, 0, kNoRecord, 0, std::move(fn)});
    // Stretches the timeline so that a callback placed after the last tween is still reached.
    s.Duration = std::max(s.Duration, atTime);
}

// ---- Creation ---------------------------------------------------------------------------------------------

template <TweenValue T>
Tween TweenManager::MakeAccess(std::function<T()> getter, std::function<void(T)> setter, const T& end,
                               float duration) {
    if (!getter || !setter) {
        Log::Error("A value tween needs both a getter and a setter; none is made");
        return {};
    }
    Record& r = Allocate(RecordKind::Value);
    // Must be stored before Bind is filled, which points at this member; the pointer holds because
    // a record never moves in memory.
    r.Access = detail::Accessor<T>{std::move(getter), std::move(setter)};
    r.Bind = {&r.Access, &AccessRead<T>, &AccessWrite<T>,
              std::is_same_v<T, glm::quat> ? Motion::Slerp : Motion::Lerp, false};
    r.End = ToValue(end);
    // Negative lengths become zero, which plays as an instant jump to the end.
    r.Duration = std::max(0.0f, duration);
    return HandleOf(r);
}

// The template's body is in a source file, so other files can link only to the types listed here.
// A new type also needs its place in ToValue, FromValue and the Accessors type.
template Tween TweenManager::MakeAccess<float>(std::function<float()>, std::function<void(float)>,
                                               const float&, float);
template Tween TweenManager::MakeAccess<double>(std::function<double()>, std::function<void(double)>,
                                                const double&, float);
template Tween TweenManager::MakeAccess<int>(std::function<int()>, std::function<void(int)>, const int&,
                                             float);
template Tween TweenManager::MakeAccess<glm::vec2>(std::function<glm::vec2()>, std::function<void(glm::vec2)>,
                                                   const glm::vec2&, float);
template Tween TweenManager::MakeAccess<glm::vec3>(std::function<glm::vec3()>, std::function<void(glm::vec3)>,
                                                   const glm::vec3&, float);
template Tween TweenManager::MakeAccess<glm::vec4>(std::function<glm::vec4()>, std::function<void(glm::vec4)>,
                                                   const glm::vec4&, float);
template Tween TweenManager::MakeAccess<glm::quat>(std::function<glm::quat()>, std::function<void(glm::quat)>,
                                                   const glm::quat&, float);
template Tween TweenManager::MakeAccess<Color>(std::function<Color()>, std::function<void(Color)>,
                                               const Color&, float);

// The target pointer serves just as a key for the by-target calls; whether the object still exists
// is asked of the life token.
Tween TweenManager::MakeBound(const void* target, std::shared_ptr<LifeToken> life,
                              const detail::Binding& binding, const Value& end, float duration) {
    Record& r = Allocate(RecordKind::Value);
    r.Target = target;
    r.Life = std::move(life);
    r.Bind = binding;
    r.End = end;
    r.Duration = std::max(0.0f, duration);
    return HandleOf(r);
}

uint32_t TweenManager::NextSeed() {
    // Unsigned arithmetic wraps by definition. If the state reaches 0 the caller gets 1, while the
    // state keeps its 0 and moves on at the next call.
    _nextSeed = _nextSeed * 1664525u + 1013904223u;
    return _nextSeed ? _nextSeed : 1;
}

// ---- By target --------------------------------------------------------------------------------------------

int TweenManager::KillAll(bool complete) {
    int count = 0;
    // Counted up front so that tweens created by OnComplete or OnKill survive the call.
    const size_t n = _active.size();
    for (size_t i = 0; i < n; ++i) {
        Record& r = *_records[_active[i]];
        if (r.Alive && r.Parent == kNoRecord) {
            ++count;
            KillTween(r, complete);
        }
    }
    return count;
}

// Runs fn on the living root tweens of a target and counts those for which it returns true. A null
// target matches nothing, and children of sequences are not visited.
template <class Fn>
int TweenManager::ForEachTweenOf(const void* target, Fn&& fn) {
    int count = 0;
    const size_t n = _active.size();  // tweens made by the callbacks that run here are left alone
    for (size_t i = 0; target && i < n; ++i) {
        Record& r = *_records[_active[i]];
        if (r.Alive && r.Parent == kNoRecord && r.Target == target && fn(r)) {
            ++count;
        }
    }
    return count;
}

int TweenManager::KillTweensOf(const void* target, bool complete) {
    return ForEachTweenOf(target, [&](Record& r) {
        KillTween(r, complete);
        return true;
    });
}

int TweenManager::RewindTweensOf(const void* target) {
    return ForEachTweenOf(target, [&](Record& r) {
        RewindTween(r);
        return true;
    });
}

int TweenManager::ResetTweensOf(const void* target) {
    return ForEachTweenOf(target, [&](Record& r) {
        // Rewinding first puts the start value back; the kill without completion then leaves it
        // there.
        RewindTween(r);
        KillTween(r, false);
        return true;
    });
}

int TweenManager::CompleteTweensOf(const void* target) {
    return ForEachTweenOf(target, [&](Record& r) {
        if (r.Complete || LoopCount(r) < 0) {
            return false;  // done already, or endless
        }
        CompleteTween(r, false);
        return true;
    });
}

// True while a root tween of the target is playing, its delay included; paused or completed ones
// do not count. The life token is only read here, as a const method cannot kill the record.
bool TweenManager::IsTweening(const void* target) const {
    if (!target) {
        return false;
    }
    for (uint32_t index : _active) {
        const Record& r = *_records[index];
        if (r.Alive && r.Parent == kNoRecord && r.Target == target && r.Playing && !r.Complete &&
            (!r.Life || r.Life->Alive)) {
            return true;
        }
    }
    return false;
}

// Gives null for an object that is in no scene, so callers need to check the result.
TweenManager* SceneTweens(const SceneObject& object) {
    Scene* scene = object.GetScene();
    return scene ? scene->GetService<TweenManager>() : nullptr;
}

}  // namespace engine::tween
