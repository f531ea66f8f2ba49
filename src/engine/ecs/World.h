#pragma once
// The world: entity slots, one component pool per type and the shared filters.
//
// Global state: a process-wide registry of live worlds indexed by WorldId, so a bare Entity handle can find
// its world. Ids start at 1 and are never reused within the process, so a handle of a destroyed world reads
// dead instead of reaching a newer world. Like the rest of the ECS, the registry is used from the game
// thread only (no locking).
//
// References and pointers returned by Get / TryGet stay valid until T is added to another entity of the same
// world (the pool's dense array may grow) or T is removed from any entity of that world (swap removal moves
// the last value). Re-fetch after such changes.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/ecs/Entity.h"
#include "engine/ecs/Filter.h"
#include "engine/ecs/FilterCore.h"
#include "engine/ecs/Pool.h"
#include "engine/ecs/TypeInfo.h"

namespace engine::ecs {

/// A set of entities and their components. Entities are created empty and stay alive until destroyed or
/// until their last component is removed. Non-copyable and non-movable (handles and filters point at it).
class World {
public:
    World();
    /// Destroys the world if Destroy() was not called.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The live world with this id, or nullptr (id 0, a destroyed world, an id never handed out).
    static World* Find(uint32_t worldId) {
        return worldId < s_registry.size() ? s_registry[worldId] : nullptr;
    }
    /// Every live world, in creation order (for the debug driver's "get entities").
    static std::vector<World*> LiveWorlds() {
        std::vector<World*> out;
        for (World* w : s_registry) {
            if (w) {
                out.push_back(w);
            }
        }
        return out;
    }
    /// This world's id in the registry (never 0, never reused).
    uint32_t Id() const { return _id; }

    /// A new entity with no components; throws std::logic_error on a destroyed world.
    Entity NewEntity();
    /// Whether the handle names a live entity of this world.
    bool IsAlive(Entity entity) const {
        if (entity.WorldId != _id || entity.Index >= _slots.size()) {
            return false;
        }
        const Slot& slot = _slots[entity.Index];
        return slot.Alive && slot.Generation == entity.Generation;
    }

    /// The T component, added value-initialised if missing (an existing one is returned untouched); throws
    /// std::logic_error on a dead handle.
    template <class T>
    [[gnu::always_inline]] inline T& Get(Entity entity);
    /// Adds a value-initialised T that must not be there yet, for emitting requests and events (Get returns
    /// an existing one instead). Throws std::logic_error naming T when the entity already has it, and on a
    /// dead handle.
    template <class T>
    T& Add(Entity entity);
    /// The T component, or nullptr when missing or dead.
    template <class T>
    [[gnu::always_inline]] inline T* TryGet(Entity entity);
    /// Whether the entity carries T (false when dead).
    template <class T>
    bool Has(Entity entity) const;
    /// Removes T if present; an entity left without components is destroyed.
    template <class T>
    void Del(Entity entity);
    /// Removes T from every entity that carries it in one pass over its pool (entities left without
    /// components are destroyed). Inside a loop it follows the iteration rule like single removals.
    template <class T>
    void DelAll();
    /// Removes every component of the entity and frees its slot (the generation moves on). Dead: no-op.
    void Destroy(Entity entity);

    /// Destroys the world: every entity, pool and filter. Handles read dead afterwards and filter handles
    /// read empty. Throws std::logic_error while a loop over one of its filters runs. Idempotent.
    void Destroy();
    bool IsDestroyed() const { return _destroyed; }

    /// Number of alive entities.
    size_t EntityCount() const { return _aliveCount; }
    /// Replaces `out` with the alive entities in index order.
    void GetAliveEntities(std::vector<Entity>& out) const;
    /// Readable type names of the entity's components in pool creation order (empty when dead).
    std::vector<std::string> ComponentNames(Entity entity) const;
    /// Number of entities that carry T.
    template <class T>
    size_t Count() const;

    /// The world's shared filter of this shape, made and filled on first request and kept up to date after.
    template <class IncT, class ExcT = Exc<void>>
    Filter<IncT, ExcT>& GetFilter();

private:
    // Rows of a filter loop read the count of freed slots.
    template <class IncT, class ExcT>
    friend class Filter;

    struct Slot {
        uint32_t Generation = 1;
        uint32_t ComponentCount = 0;
        bool Alive = false;
    };

    template <class T>
    [[gnu::always_inline]] Pool<T>* FindPool() const {
        uint32_t id = ComponentTypeId<T>();
        return id < _poolsByType.size() ? static_cast<Pool<T>*>(_poolsByType[id]) : nullptr;
    }
    template <class T>
    Pool<T>& PoolFor() {
        if (Pool<T>* pool = FindPool<T>()) {
            return *pool;
        }
        auto pool = std::make_unique<Pool<T>>(ComponentTypeId<T>(), ReadableTypeName<T>());
        Pool<T>& ref = *pool;
        AddPool(std::move(pool));
        return ref;
    }
    template <class... Ts>
    void IncludePools(Inc<Ts...>*, std::vector<IPool*>& out) {
        (out.push_back(&PoolFor<Ts>()), ...);
    }
    template <class X>
    IPool* ExcludePool(Exc<X>*) {
        if constexpr (std::is_void_v<X>) {
            return nullptr;
        } else {
            return &PoolFor<X>();
        }
    }

    // Get's slow path, kept out of line so the lookup stays small enough to inline.
    template <class T>
    [[gnu::noinline]] T& AddComponent(Entity entity);
    void AddPool(std::unique_ptr<IPool> pool);
    // Filter bookkeeping around adding a component (the pool itself is changed in between).
    void BeforeAdd(IPool& pool, uint32_t index);
    void AfterAdd(IPool& pool, uint32_t index);
    // Removes one component with filter bookkeeping; RemoveComponent also destroys an entity left empty.
    void DetachComponent(IPool& pool, uint32_t index);
    void RemoveComponent(IPool& pool, uint32_t index);
    // Clears the pool with the filter bookkeeping done a filter at a time.
    void RemoveAll(IPool& pool);
    void FreeSlot(uint32_t index);
    std::shared_ptr<detail::FilterCore> CoreFor(std::vector<IPool*> include, IPool* exclude);
    // `call` is the failing call as written, e.g. "Get<Health>".
    [[noreturn]] void ThrowDead(const std::string& call) const;
    [[noreturn]] void ThrowPresent(Entity entity, const std::string& typeName) const;
    void Teardown();

    // Live worlds by id; index 0 stays empty.
    inline static std::vector<World*> s_registry;
    inline static uint32_t s_nextId = 1;

    uint32_t _id;
    bool _destroyed = false;
    std::vector<Slot> _slots;
    std::vector<uint32_t> _freeSlots;
    size_t _aliveCount = 0;
    // Slots freed so far. While it stays the same, no entity has been destroyed, so a handle that was alive
    // is still alive.
    uint64_t _freedSlots = 0;
    // Pools in creation order, and by component type id.
    std::vector<std::unique_ptr<IPool>> _pools;
    std::vector<IPool*> _poolsByType;
    // Filter cores by shape (sorted include ids, then the exclude id), typed handles by filter type id.
    std::map<std::vector<uint32_t>, std::shared_ptr<detail::FilterCore>> _cores;
    std::vector<std::unique_ptr<FilterBase>> _filtersByType;
};

template <class T>
T& World::Get(Entity entity) {
    if (IsAlive(entity)) {
        if (Pool<T>* pool = FindPool<T>()) {
            if (T* existing = pool->TryGet(entity.Index)) {
                return *existing;
            }
        }
    }
    return AddComponent<T>(entity);
}

template <class T>
T& World::AddComponent(Entity entity) {
    if (!IsAlive(entity)) {
        ThrowDead("Get<" + ReadableTypeName<T>() + ">");
    }
    Pool<T>& pool = PoolFor<T>();
    IPool& base = pool;
    if (!base._excludedBy.empty()) {
        BeforeAdd(pool, entity.Index);
    }
    T& value = pool.Add(entity.Index);
    ++_slots[entity.Index].ComponentCount;
    if (!base._includedBy.empty()) {
        AfterAdd(pool, entity.Index);
    }
    return value;
}

template <class T>
T& World::Add(Entity entity) {
    if (!IsAlive(entity)) {
        ThrowDead("Add<" + ReadableTypeName<T>() + ">");
    }
    if (Pool<T>* pool = FindPool<T>(); pool && pool->Has(entity.Index)) {
        ThrowPresent(entity, ReadableTypeName<T>());
    }
    return AddComponent<T>(entity);
}

template <class T>
T* World::TryGet(Entity entity) {
    if (!IsAlive(entity)) {
        return nullptr;
    }
    Pool<T>* pool = FindPool<T>();
    return pool ? pool->TryGet(entity.Index) : nullptr;
}

template <class T>
bool World::Has(Entity entity) const {
    if (!IsAlive(entity)) {
        return false;
    }
    const Pool<T>* pool = FindPool<T>();
    return pool && pool->Has(entity.Index);
}

template <class T>
void World::Del(Entity entity) {
    if (!IsAlive(entity)) {
        return;
    }
    Pool<T>* pool = FindPool<T>();
    if (pool && pool->Has(entity.Index)) {
        RemoveComponent(*pool, entity.Index);
    }
}

template <class T>
void World::DelAll() {
    if (Pool<T>* pool = FindPool<T>()) {
        RemoveAll(*pool);
    }
}

template <class T>
size_t World::Count() const {
    const Pool<T>* pool = FindPool<T>();
    return pool ? pool->Count() : 0;
}

template <class IncT, class ExcT>
Filter<IncT, ExcT>& World::GetFilter() {
    using FilterType = Filter<IncT, ExcT>;
    uint32_t id = FilterTypeId<FilterType>();
    if (id < _filtersByType.size() && _filtersByType[id]) {
        return static_cast<FilterType&>(*_filtersByType[id]);
    }
    if (_destroyed) {
        throw std::logic_error("GetFilter on a destroyed world");
    }
    std::vector<IPool*> include;
    IncludePools(static_cast<IncT*>(nullptr), include);
    IPool* exclude = ExcludePool(static_cast<ExcT*>(nullptr));
    std::unique_ptr<FilterType> filter(new FilterType(CoreFor(include, exclude), *this, include));
    FilterType& ref = *filter;
    if (id >= _filtersByType.size()) {
        _filtersByType.resize(size_t(id) + 1);
    }
    _filtersByType[id] = std::move(filter);
    return ref;
}

template <class... Ts, class X>
auto Filter<Inc<Ts...>, Exc<X>>::RowIterator::operator*() const -> Row {
    return Row(_cursor.Current(), _world, _pools, _world->_freedSlots);
}

template <class... Ts, class X>
template <class T>
T& Filter<Inc<Ts...>, Exc<X>>::Row::GetSlow(World& world, Entity entity) {
    return world.Get<T>(entity);
}

template <class... Ts, class X>
template <class T>
T& Filter<Inc<Ts...>, Exc<X>>::Row::Get() const {
    static_assert(detail::IsOneOf<T, Ts...>, "a row reads only its filter's included types");
    // The loop yielded the entity alive and carrying T; if no slot was freed since, it is still alive.
    if (_world->_freedSlots == _freedSlotsAtYield) [[likely]] {
        if (T* value = std::get<Pool<T>*>(_pools)->TryGetSeen(_entity.Index)) [[likely]] {
            return *value;
        }
    }
    return GetSlow<T>(*_world, _entity);
}

namespace detail {

template <class IncT, class ExcT>
Filter<IncT, ExcT>& FetchFilter(World& world) {
    return world.GetFilter<IncT, ExcT>();
}

}  // namespace detail

template <class T>
T& Entity::Get() const {
    World* world = World::Find(WorldId);
    if (!world) {
        throw std::logic_error("Get<" + ReadableTypeName<T>() +
                               "> on an entity of a destroyed or missing world");
    }
    return world->Get<T>(*this);
}

template <class T>
T& Entity::Add() const {
    World* world = World::Find(WorldId);
    if (!world) {
        throw std::logic_error("Add<" + ReadableTypeName<T>() +
                               "> on an entity of a destroyed or missing world");
    }
    return world->Add<T>(*this);
}

template <class T>
T* Entity::TryGet() const {
    World* world = World::Find(WorldId);
    return world ? world->TryGet<T>(*this) : nullptr;
}

template <class T>
bool Entity::Has() const {
    World* world = World::Find(WorldId);
    return world && world->Has<T>(*this);
}

template <class T>
void Entity::Del() const {
    if (World* world = World::Find(WorldId)) {
        world->Del<T>(*this);
    }
}

}  // namespace engine::ecs
