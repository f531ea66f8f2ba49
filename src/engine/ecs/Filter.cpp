/*
 * Gives filter loops their members and manages the lock they hold. A loop locks the shared core
 * before it looks at the members, so joins, leaves and clears made meanwhile are queued instead of
 * shifting the array being walked. It walks the core's own array, or a private snapshot if changes
 * were already queued. Releasing the last lock applies the queue.
 */
#include "engine/ecs/Filter.h"

namespace engine::ecs {

FilterBase::Iterator::Iterator(std::shared_ptr<detail::FilterCore> core) : _core(std::move(core)) {
    if (!_core) {
        return;
    }
    _core->Lock();
    // Queued changes exist only while an outer loop runs; this loop starts from the membership as it is now.
    if (_core->HasPending()) {
        _snapshot = _core->Snapshot();
        _usesSnapshot = true;
    }
    Bind();
    SkipStale();
}

// A copy takes a lock of its own, because each iterator's destructor releases one. Bind then
// points it at its own snapshot, not at the source's.
FilterBase::Iterator::Iterator(const Iterator& other)
    : _core(other._core),
      _snapshot(other._snapshot),
      _usesSnapshot(other._usesSnapshot),
      _size(other._size),
      _pos(other._pos) {
    if (_core) {
        _core->Lock();
        Bind();
    }
}

// The lock passes over with _core, so the count is unchanged. The source's null _core keeps its
// destructor from unlocking, and its zero size makes it equal to the end.
FilterBase::Iterator::Iterator(Iterator&& other) noexcept
    : _core(std::move(other._core)),
      _snapshot(std::move(other._snapshot)),
      _usesSnapshot(other._usesSnapshot),
      _size(other._size),
      _pos(other._pos) {
    other._size = 0;
    other._pos = 0;
    other._slots = nullptr;
    if (_core) {
        Bind();
    }
}

// The by-value parameter already holds its own lock; after the swap it carries this iterator's old
// one and releases it on destruction.
FilterBase::Iterator& FilterBase::Iterator::operator=(Iterator other) noexcept {
    std::swap(_core, other._core);
    std::swap(_snapshot, other._snapshot);
    std::swap(_usesSnapshot, other._usesSnapshot);
    std::swap(_size, other._size);
    std::swap(_pos, other._pos);
    if (_core) {
        Bind();
    }
    if (other._core) {
        other.Bind();
    }
    return *this;
}

FilterBase::Iterator::~Iterator() {
    if (_core) {
        _core->Unlock();
    }
}

void FilterBase::Iterator::Bind() {
    const std::vector<detail::FilterSlot>& slots = _usesSnapshot ? _snapshot : _core->Dense();
    _slots = slots.data();
    _size = slots.size();
    _worldId = _core->WorldId();
}

FilterBase::RowLoop::~RowLoop() {
    if (_locked) {
        _core->Unlock();
    }
}

FilterBase::RowLoop::Members FilterBase::RowLoop::Lock() {
    if (!_core) {
        return {};
    }
    if (!_locked) {
        _core->Lock();
        _locked = true;
        // As for the plain loop: a loop that begins while changes are queued walks the current membership.
        if (_core->HasPending()) {
            _snapshot = _core->Snapshot();
            _usesSnapshot = true;
        }
    }
    const std::vector<detail::FilterSlot>& slots = _usesSnapshot ? _snapshot : _core->Dense();
    return {slots.data(), slots.size()};
}

Entity FilterBase::First() const {
    if (!_core || _core->Count() == 0) {
        return {};
    }
    // With nothing queued, a non-zero Count() means Dense() is not empty, so front() is valid.
    if (!_core->HasPending()) {
        const detail::FilterSlot& slot = _core->Dense().front();
        return Entity{slot.Index, slot.Generation, _core->WorldId()};
    }
    std::vector<detail::FilterSlot> members = _core->Snapshot();
    return members.empty() ? Entity{}
                           : Entity{members.front().Index, members.front().Generation, _core->WorldId()};
}

}  // namespace engine::ecs
