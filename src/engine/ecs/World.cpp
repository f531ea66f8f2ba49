/*
 * Keeps entity slots, component pools and filter cores in step as entities and components come and
 * go. A single add or removal is bracketed by filter updates: filters losing the entity are told
 * while the pool is still unchanged, filters gaining it once the pool has changed. When an
 * entity's last component goes, its slot is freed under a new generation, so old handles read
 * dead. Filter cores are built on request, one per shape, filled from the pools once and
 * afterwards kept current by those updates.
 */
#include "engine/ecs/World.h"

#include <algorithm>
#include <string>

namespace engine::ecs {

World::World() : _id(s_nextId++) {
    if (_id >= s_registry.size()) {
        s_registry.resize(size_t(_id) + 1, nullptr);
    }
    s_registry[_id] = this;
}

World::~World() {
    if (!_destroyed) {
        Teardown();
    }
}

Entity World::NewEntity() {
    if (_destroyed) {
        throw std::logic_error("NewEntity on a destroyed world");
    }
    uint32_t index;
    // The most recently freed slot is reused first. Its generation was already raised when it was
    // freed, so the new handle differs from earlier ones to the same index.
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = uint32_t(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    slot.Alive = true;
    slot.ComponentCount = 0;
    ++_aliveCount;
    return Entity{index, slot.Generation, _id};
}

void World::Destroy(Entity entity) {
    if (!IsAlive(entity)) {
        return;
    }
    uint32_t index = entity.Index;
    // Detaches without freeing, so the slot is freed exactly once below, even for an entity that
    // never had a component. Filters follow each step: with A's pool before B's, an entity holding
    // both briefly joins a filter that includes B and excludes A, then leaves it.
    for (size_t i = 0; i < _pools.size() && _slots[index].ComponentCount > 0; ++i) {
        IPool& pool = *_pools[i];
        if (pool.Has(index)) {
            DetachComponent(pool, index);
            --_slots[index].ComponentCount;
        }
    }
    FreeSlot(index);
}

void World::Destroy() {
    if (_destroyed) {
        return;
    }
    // All cores are checked before anything changes, so a throw leaves the world intact.
    for (const auto& [shape, core] : _cores) {
        if (core->IsLocked()) {
            throw std::logic_error("a world cannot be destroyed while a loop over one of its filters runs");
        }
    }
    Teardown();
}

void World::Teardown() {
    // Marked dead and unregistered first, so a component destructor that looks this world up by id
    // finds nothing.
    _destroyed = true;
    s_registry[_id] = nullptr;
    for (const auto& [shape, core] : _cores) {
        // Cores are shared and clearing the map drops only the world's references, so each is
        // detached while its pools still exist.
        core->Detach();
    }
    _cores.clear();
    _filtersByType.clear();
    // Newest pools first, so component values go in the reverse of their types' first use.
    while (!_pools.empty()) {
        _pools.pop_back();
    }
    _poolsByType.clear();
    _slots.clear();
    _freeSlots.clear();
    _aliveCount = 0;
}

void World::GetAliveEntities(std::vector<Entity>& out) const {
    out.clear();
    out.reserve(_aliveCount);
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].Alive) {
            out.push_back(Entity{i, _slots[i].Generation, _id});
        }
    }
}

std::vector<std::string> World::ComponentNames(Entity entity) const {
    std::vector<std::string> names;
    if (!IsAlive(entity)) {
        return names;
    }
    for (const auto& pool : _pools) {
        if (pool->Has(entity.Index)) {
            names.push_back(pool->Name());
        }
    }
    return names;
}

void World::AddPool(std::unique_ptr<IPool> pool) {
    uint32_t id = pool->TypeId();
    // Type ids are process-wide, so this table can have gaps: a first pool with id 5 grows it to
    // six entries, the first five null.
    if (id >= _poolsByType.size()) {
        _poolsByType.resize(size_t(id) + 1, nullptr);
    }
    _poolsByType[id] = pool.get();
    _pools.push_back(std::move(pool));
}

void World::BeforeAdd(IPool& pool, uint32_t index) {
    // Must run before the pool gains the component; afterwards these filters would no longer match
    // and the leaving entity would be missed.
    for (detail::FilterCore* filter : pool._excludedBy) {
        if (filter->Matches(index)) {
            filter->OnLeave(index, _slots[index].Generation);
        }
    }
}

void World::AfterAdd(IPool& pool, uint32_t index) {
    for (detail::FilterCore* filter : pool._includedBy) {
        if (filter->Matches(index)) {
            filter->OnJoin(index, _slots[index].Generation);
        }
    }
}

void World::DetachComponent(IPool& pool, uint32_t index) {
    uint32_t generation = _slots[index].Generation;
    // Leaving is tested while the component is still present, joining only after it is gone, since
    // Matches reads the current pools.
    for (detail::FilterCore* filter : pool._includedBy) {
        if (filter->Matches(index)) {
            filter->OnLeave(index, generation);
        }
    }
    pool.Remove(index);
    for (detail::FilterCore* filter : pool._excludedBy) {
        if (filter->Matches(index)) {
            filter->OnJoin(index, generation);
        }
    }
}

void World::RemoveComponent(IPool& pool, uint32_t index) {
    DetachComponent(pool, index);
    if (--_slots[index].ComponentCount == 0) {
        FreeSlot(index);
    }
}

void World::RemoveAll(IPool& pool) {
    if (pool.Count() == 0) {
        return;
    }
    // Every member of a filter that includes the type carries it, so those filters simply empty.
    for (detail::FilterCore* filter : pool._includedBy) {
        filter->OnClear();
    }
    // The entities are walked from the back, the order in which removing them one by one would go: entities
    // join the excluding filters, and freed slots are reused, in that same order.
    const std::vector<uint32_t>& entities = pool.Entities();
    // The pool still holds the component here, so a full match would fail; only the included types
    // are tested.
    for (detail::FilterCore* filter : pool._excludedBy) {
        for (size_t i = entities.size(); i-- > 0;) {
            uint32_t index = entities[i];
            if (filter->HasIncluded(index)) {
                filter->OnJoin(index, _slots[index].Generation);
            }
        }
    }
    // The slots are freed before the pool is cleared because the list being walked belongs to the
    // pool. If entities 3, 7 and 9 carry nothing else, they are freed as 9, 7, 3 and the next new
    // entity gets 3.
    for (size_t i = entities.size(); i-- > 0;) {
        uint32_t index = entities[i];
        if (--_slots[index].ComponentCount == 0) {
            FreeSlot(index);
        }
    }
    pool.Clear();
}

void World::FreeSlot(uint32_t index) {
    Slot& slot = _slots[index];
    slot.Alive = false;
    slot.ComponentCount = 0;
    // Generation 0 is skipped on wrap-around, so no slot ever carries it.
    if (++slot.Generation == 0) {
        slot.Generation = 1;
    }
    _freeSlots.push_back(index);
    --_aliveCount;
    ++_freedSlots;
}

std::shared_ptr<detail::FilterCore> World::CoreFor(std::vector<IPool*> include, IPool* exclude) {
    std::vector<uint32_t> shape;
    for (const IPool* pool : include) {
        shape.push_back(pool->TypeId());
    }
    // Sorting makes the order of included types irrelevant: ids 5 and 2 with exclude 7 give 2, 5,
    // UINT32_MAX, 7 either way round, and so share one core.
    std::sort(shape.begin(), shape.end());
    shape.push_back(UINT32_MAX);
    shape.push_back(exclude ? exclude->TypeId() : UINT32_MAX);
    if (auto it = _cores.find(shape); it != _cores.end()) {
        return it->second;
    }

    auto core = std::make_shared<detail::FilterCore>(*this, include, exclude);
    // A match carries every included type, so scanning the smallest pool is enough: with pools of
    // 1000 and 3, three entities are tested. The include list must not be empty.
    const IPool* smallest =
        *std::min_element(include.begin(), include.end(),
                          [](const IPool* a, const IPool* b) { return a->Count() < b->Count(); });
    std::vector<uint32_t> indices;
    for (uint32_t index : smallest->Entities()) {
        if (core->Matches(index)) {
            indices.push_back(index);
        }
    }
    // Dense order depends on past swap removals; sorting starts the filter in entity index order.
    std::sort(indices.begin(), indices.end());
    std::vector<detail::FilterSlot> members;
    members.reserve(indices.size());
    for (uint32_t index : indices) {
        members.push_back({index, _slots[index].Generation});
    }
    core->Fill(members);

    // The pools keep raw pointers; the map entry added below keeps the core alive until Teardown.
    for (IPool* pool : include) {
        pool->_includedBy.push_back(core.get());
    }
    if (exclude) {
        exclude->_excludedBy.push_back(core.get());
    }
    _cores.emplace(std::move(shape), core);
    return core;
}

void World::ThrowDead(const std::string& call) const {
    throw std::logic_error(call + " on a dead entity" + (_destroyed ? " (world destroyed)" : ""));
}

void World::ThrowPresent(Entity entity, const std::string& typeName) const {
    throw std::logic_error("Add<" + typeName + "> on entity " + std::to_string(entity.Index) +
                           " (generation " + std::to_string(entity.Generation) + "), which already has " +
                           typeName);
}

}  // namespace engine::ecs
