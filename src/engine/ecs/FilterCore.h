#pragma once
// The shared state behind every Filter handle of one shape in one world: the matching entities in loop
// order, kept up to date by the world, with changes deferred while a loop runs.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ecs/Pool.h"

namespace engine::ecs {

class World;

namespace detail {

/// An entity as a filter stores it (the world id is the filter's).
struct FilterSlot {
    uint32_t Index = 0;
    uint32_t Generation = 0;
};

/// Members of one filter shape. Order: the order entities joined; a leaving entity's place is taken by the
/// last member (swap removal). While any loop holds the lock, joins and leaves are queued and applied in
/// order when the outermost loop ends.
class FilterCore {
public:
    FilterCore(World& world, std::vector<IPool*> include, IPool* exclude);
    FilterCore(const FilterCore&) = delete;
    FilterCore& operator=(const FilterCore&) = delete;

    /// Whether the entity at `index` has every included component and not the excluded one.
    bool Matches(uint32_t index) const { return HasIncluded(index) && !(_exclude && _exclude->Has(index)); }
    /// Whether the entity at `index` has every included component (the excluded one aside).
    bool HasIncluded(uint32_t index) const {
        for (const IPool* pool : _include) {
            if (!pool->Has(index)) {
                return false;
            }
        }
        return true;
    }

    /// Current number of members (queued changes included).
    size_t Count() const { return _count; }
    uint32_t WorldId() const { return _worldId; }
    const std::vector<FilterSlot>& Dense() const { return _dense; }
    bool IsLocked() const { return _lock > 0; }
    bool HasPending() const { return !_pending.empty(); }

    void Lock() { ++_lock; }
    void Unlock() {
        if (--_lock == 0 && !_pending.empty()) {
            ApplyPending();
        }
    }

    /// Whether a stored entity is still alive and matching.
    bool StillMember(FilterSlot slot) const;
    /// The current members in the order they will have once queued changes are applied.
    std::vector<FilterSlot> Snapshot() const;

    /// The world tells the filter that an entity started / stopped matching.
    void OnJoin(uint32_t index, uint32_t generation);
    void OnLeave(uint32_t index, uint32_t generation);
    /// The world tells the filter that every member stopped matching at once (an included type was cleared
    /// from its whole pool). Queued as one change while locked.
    void OnClear();
    /// Initial members, in order.
    void Fill(const std::vector<FilterSlot>& members);
    /// The world is gone: empty for good.
    void Detach();

private:
    enum class Change : uint8_t { Join, Leave, Clear };
    struct PendingChange {
        Change Kind = Change::Join;
        FilterSlot Slot;
    };

    void Append(FilterSlot slot);
    void Erase(uint32_t index);
    void EraseAll();
    void ApplyPending();

    World* _world;
    uint32_t _worldId;
    std::vector<IPool*> _include;
    IPool* _exclude;
    std::vector<FilterSlot> _dense;
    // Entity index -> dense position + 1 (0 = not a member).
    std::vector<uint32_t> _sparse;
    size_t _count = 0;
    int _lock = 0;
    std::vector<PendingChange> _pending;
};

}  // namespace detail
}  // namespace engine::ecs
