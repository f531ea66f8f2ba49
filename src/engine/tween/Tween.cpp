/*
 * Turns calls on a small handle into changes of the record that the manager owns. Each call looks
 * the record up again by index and generation, and does nothing or returns a neutral value when it
 * is gone. Simple settings are written straight into the record, while whatever moves playback or
 * builds a timeline goes through the manager, which handles callbacks and kills. Tweens inside a
 * sequence refuse the calls that would upset their parent's timing.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>

#include "engine/log/Log.h"
#include "engine/tween/TweenRecord.h"

namespace engine::tween {

// The pointer is good for immediate use only: a callback run by the manager may kill the tween, so
// look it up again after such a call.
detail::TweenRecord* Tween::Record() const {
    return _manager ? _manager->Resolve(_index, _generation) : nullptr;
}

bool Tween::IsActive() const {
    return Record() != nullptr;
}

// Also true while the delay is running. Playing stays set when a tween completes, hence the second
// test.
bool Tween::IsPlaying() const {
    const auto* r = Record();
    return r && r->Playing && !r->Complete;
}

bool Tween::IsComplete() const {
    const auto* r = Record();
    return r && r->Complete;
}

float Tween::Elapsed() const {
    const auto* r = Record();
    // Full counts from the start of the delay. With a delay of 1 and Full at 1.5 this gives 0.5,
    // and during the delay it gives 0.
    return r ? static_cast<float>(std::max(0.0, r->Full - r->Delay)) : 0.0f;
}

float Tween::Duration(bool includeLoops) const {
    const auto* r = Record();
    if (!r) {
        return 0;
    }
    if (!includeLoops) {
        return static_cast<float>(r->Duration);
    }
    if (r->Loops < 0) {
        // Matches LoopCount in the manager, which plays an endless tween of no length just once.
        return r->Duration > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    }
    return static_cast<float>(r->Duration * r->Loops);
}

int Tween::CompletedLoops() const {
    const auto* r = Record();
    return r ? r->CompletedLoops : 0;
}

Tween& Tween::SetDelay(float seconds) {
    // A sequence stores the child's total length when the child is added, so a later change of
    // delay or loops would no longer fit the timeline.
    if (auto* r = Record(); r && !_manager->IsNested(*r, "SetDelay")) {
        r->Delay = std::max(0.0f, seconds);
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* r = Record()) {
        r->Curve = ease;
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto* r = Record(); r && !_manager->IsNested(*r, "SetLoops")) {
        // Any negative count means forever and 0 is raised to 1, so Loops is either -1 or at least
        // 1.
        r->Loops = count < 0 ? -1 : std::max(1, count);
        r->Loop = type;
    }
    return *this;
}

// Replaces an earlier callback; there is one slot per event.
Tween& Tween::OnStart(std::function<void()> fn) {
    if (auto* r = Record()) {
        r->OnStart = std::move(fn);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto* r = Record()) {
        r->OnUpdate = std::move(fn);
    }
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (auto* r = Record()) {
        r->OnStepComplete = std::move(fn);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* r = Record()) {
        r->OnComplete = std::move(fn);
    }
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    if (auto* r = Record()) {
        r->OnKill = std::move(fn);
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (auto* r = Record()) {
        r->Unscaled = unscaled;
    }
    return *this;
}

// A null id makes the tween unreachable by target, since the lookups match nothing for null.
Tween& Tween::SetTarget(const void* id) {
    if (auto* r = Record()) {
        r->Target = id;
    }
    return *this;
}

Tween& Tween::SetLife(std::shared_ptr<LifeToken> life) {
    if (auto* r = Record()) {
        r->Life = std::move(life);
    }
    return *this;
}

Tween& Tween::From(bool relative) {
    if (auto* r = Record()) {
        _manager->FromTween(*r, relative);
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto* r = Record()) {
        // Capture turns the offset into an absolute goal once. After that the flag would have no
        // effect, so the call is refused.
        if (r->Captured) {
            Log::Warning("SetRelative() on a tween that has already started (or uses From()); ignored");
        } else {
            r->Relative = relative;
        }
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto* r = Record()) {
        r->AutoKill = autoKill;
    }
    return *this;
}

Tween& Tween::Pause() {
    // A sequence drives its children without looking at their Playing flag, so pausing one would
    // do nothing.
    if (auto* r = Record(); r && !_manager->IsNested(*r, "Pause")) {
        r->Playing = false;
    }
    return *this;
}

Tween& Tween::Play() {
    if (auto* r = Record(); r && !_manager->IsNested(*r, "Play")) {
        r->Playing = true;
    }
    return *this;
}

void Tween::Restart() {
    if (auto* r = Record(); r && !_manager->IsNested(*r, "Restart")) {
        _manager->RewindTween(*r);
        // Rewinding writes to the target and can end in the tween being killed, for example when a
        // setter throws, so the old pointer is not reused.
        if (auto* again = Record()) {
            again->Playing = true;
        }
    }
}

void Tween::Goto(float seconds, bool andPlay) {
    if (auto* r = Record()) {
        _manager->GotoTween(*r, seconds, andPlay);
    }
}

void Tween::Kill(bool complete) {
    if (auto* r = Record()) {
        _manager->KillTween(*r, complete);
    }
}

void Tween::Rewind() {
    if (auto* r = Record()) {
        _manager->RewindTween(*r);
    }
}

void Tween::Complete(bool withCallbacks) {
    if (auto* r = Record()) {
        _manager->CompleteTween(*r, withCallbacks);
    }
}

// ---- Sequence ---------------------------------------------------------------------------------------------

Sequence& Sequence::Append(const Tween& tween) {
    // Duration is the end of the timeline so far, trailing intervals included.
    if (auto* r = Record()) {
        _manager->AddToSequence(*r, r->Duration, tween, false);
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (auto* r = Record()) {
        // The time 0 is a placeholder: with join set, AddToSequence uses the start of the last
        // added tween.
        _manager->AddToSequence(*r, 0, tween, true);
    }
    return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    if (auto* r = Record()) {
        _manager->AddToSequence(*r, std::max(0.0f, atTime), tween, false);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* r = Record()) {
        _manager->AddCallback(*r, r->Duration, std::move(fn));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    if (auto* r = Record()) {
        _manager->AddCallback(*r, std::max(0.0f, atTime), std::move(fn));
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* r = Record(); r && _manager->CanBuild(*r)) {
        // Nothing is stored for the gap. The next Append starts at the larger Duration.
        r->Duration += std::max(0.0f, seconds);
    }
    return *this;
}

// Items at 0 and 0.5 in a timeline of 1 second move to 0.25 and 0.75 after a shift of 0.25, and
// the length becomes 1.25.
Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* r = Record(); r && _manager->CanBuild(*r)) {
        const double shift = std::max(0.0f, seconds);
        for (detail::SequenceItem& item : r->Items) {
            item.Start += shift;
        }
        // Moves along with the items so that a following Join still lines up with the last tween.
        r->LastTweenStart += shift;
        r->Duration += shift;
    }
    return *this;
}

}  // namespace engine::tween
