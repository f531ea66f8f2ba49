/*
 * Keeps the members of one filter in a dense array for loops, with a sparse index from entity to
 * position for constant-time joins and leaves. The world reports changes through OnJoin, OnLeave
 * and OnClear; they act at once when no loop holds the lock and are queued otherwise. ApplyPending
 * replays the queue on the real arrays, while Snapshot simulates it on a copy, so both must follow
 * the same rules to give the same order.
 */
#include "engine/ecs/FilterCore.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/ecs/World.h"

namespace engine::ecs::detail {

FilterCore::FilterCore(World& world, std::vector<IPool*> include, IPool* exclude)
    : _world(&world), _worldId(world.Id()), _include(std::move(include)), _exclude(exclude) {}

// _world is tested first because Detach empties _include, and Matches answers true for an empty
// list. The generation check in IsAlive rejects a slot since reused by another entity.
bool FilterCore::StillMember(FilterSlot slot) const {
    return _world && _world->IsAlive(Entity{slot.Index, slot.Generation, _worldId}) && Matches(slot.Index);
}

std::vector<FilterSlot> FilterCore::Snapshot() const {
    std::vector<FilterSlot> order = _dense;
    // Positions that differ from _sparse after the simulated changes; npos = no longer a member.
    constexpr uint32_t npos = UINT32_MAX;
    std::unordered_map<uint32_t, uint32_t> moved;
    // After a queued clear, _sparse no longer says anything: only `moved` knows the members.
    bool cleared = false;
    auto positionOf = [&](uint32_t index) -> uint32_t {
        if (auto it = moved.find(index); it != moved.end()) {
            return it->second;
        }
        if (cleared) {
            return npos;
        }
        return index < _sparse.size() && _sparse[index] != 0 ? _sparse[index] - 1 : npos;
    };
    for (const PendingChange& change : _pending) {
        if (change.Kind == Change::Clear) {
            order.clear();
            moved.clear();
            cleared = true;
            continue;
        }
        uint32_t pos = positionOf(change.Slot.Index);
        if (change.Kind == Change::Join) {
            if (pos == npos) {
                moved[change.Slot.Index] = uint32_t(order.size());
                order.push_back(change.Slot);
            } else {
                order[pos] = change.Slot;
            }
        } else if (pos != npos) {
            FilterSlot last = order.back();
            order[pos] = last;
            // Must come before the npos write below: when the leaver is itself the last member,
            // both write the same key and npos has to win.
            moved[last.Index] = pos;
            order.pop_back();
            moved[change.Slot.Index] = npos;
        }
    }
    return order;
}

// _count changes at once even while the list waits, so Count() is right inside a loop. It is
// adjusted without consulting the list, so a join or leave must be reported once.
void FilterCore::OnJoin(uint32_t index, uint32_t generation) {
    ++_count;
    if (_lock > 0) {
        _pending.push_back({Change::Join, {index, generation}});
    } else {
        Append({index, generation});
    }
}

void FilterCore::OnLeave(uint32_t index, uint32_t generation) {
    --_count;
    if (_lock > 0) {
        _pending.push_back({Change::Leave, {index, generation}});
    } else {
        Erase(index);
    }
}

void FilterCore::OnClear() {
    _count = 0;
    if (_lock > 0) {
        _pending.push_back({Change::Clear, {}});
    } else {
        EraseAll();
    }
}

void FilterCore::Fill(const std::vector<FilterSlot>& members) {
    for (FilterSlot slot : members) {
        Append(slot);
    }
    // Counted from _dense because Append merges a repeated index into one slot.
    _count = _dense.size();
}

void FilterCore::Detach() {
    _world = nullptr;
    _include.clear();
    _exclude = nullptr;
    _dense.clear();
    _dense.shrink_to_fit();
    _sparse.clear();
    _sparse.shrink_to_fit();
    _pending.clear();
    _count = 0;
}

void FilterCore::Append(FilterSlot slot) {
    if (slot.Index >= _sparse.size()) {
        _sparse.resize(size_t(slot.Index) + 1, 0);
    }
    // An index already listed keeps its place and only takes the new generation, so no entity
    // index appears twice.
    if (uint32_t pos = _sparse[slot.Index]; pos != 0) {
        _dense[pos - 1] = slot;
        return;
    }
    _dense.push_back(slot);
    _sparse[slot.Index] = uint32_t(_dense.size());
}

void FilterCore::Erase(uint32_t index) {
    if (index >= _sparse.size() || _sparse[index] == 0) {
        return;
    }
    uint32_t pos = _sparse[index] - 1;
    FilterSlot last = _dense.back();
    _dense[pos] = last;
    _sparse[last.Index] = pos + 1;
    _dense.pop_back();
    // Cleared last, since the leaver may also be the member moved above. With members at indices
    // 4, 7, 9, erasing 4 leaves 9, 7.
    _sparse[index] = 0;
}

void FilterCore::EraseAll() {
    // As for pools: wipe the whole index when the members are a good share of it.
    if (_dense.size() * 8 >= _sparse.size()) {
        std::fill(_sparse.begin(), _sparse.end(), 0);
    } else {
        for (FilterSlot slot : _dense) {
            _sparse[slot.Index] = 0;
        }
    }
    _dense.clear();
}

// Order matters when a slot is reused: a leave of index 4 followed by a join of index 4 with a new
// generation ends with it listed, while the reverse would drop it.
void FilterCore::ApplyPending() {
    for (const PendingChange& change : _pending) {
        switch (change.Kind) {
            case Change::Join:
                Append(change.Slot);
                break;
            case Change::Leave:
                Erase(change.Slot.Index);
                break;
            case Change::Clear:
                EraseAll();
                break;
        }
    }
    _pending.clear();
}

}  // namespace engine::ecs::detail
