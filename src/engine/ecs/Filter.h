#pragma once
// Filters: the entities of a world that carry every included component and not the excluded one.
//
// Iteration rule. A loop over a filter visits exactly the entities that matched the filter when the loop
// began, in the filter's order, except that an entity which no longer matches when the loop reaches it is
// skipped (destroyed, lost an included component, gained the excluded one). Entities that start to match
// during the loop are not visited by it; the next loop sees them. Inside a loop it is safe to destroy and
// create entities, add and remove any components and run nested loops over the same or other filters (a
// nested loop follows the same rule from the moment it begins).
//
// Rows: `for (auto row : filter.Each())` walks the same members under the same rule, and `row.Get<T>()` reads
// an included component from the filter's cached pool rather than finding the pool for every entity.
//
// Order: the order entities joined the filter. When a member leaves, the last member takes its place (swap
// removal); joins and leaves made during a loop are applied, in the order they happened, when the outermost
// loop over that filter ends. A filter made after entities exist lists them in entity index order. Identical
// runs give identical orders.

#include <cstddef>
#include <iterator>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/ecs/Entity.h"
#include "engine/ecs/FieldCollector.h"
#include "engine/ecs/FilterCore.h"

namespace engine::ecs {

/// The included component types of a filter: one to three.
template <class... T>
struct Inc {};
/// The excluded component type of a filter (Exc<void> = none).
template <class T>
struct Exc {};

/// What every filter shape shares: iteration and counts over a world's filter. A default-made handle that
/// was never filled is empty.
class FilterBase {
public:
    struct Sentinel {};

    /// Walks the members under the iteration rule; holds the filter's lock while it exists.
    class Iterator {
    public:
        using value_type = Entity;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::input_iterator_tag;

        Iterator() = default;
        explicit Iterator(std::shared_ptr<detail::FilterCore> core);
        Iterator(const Iterator& other);
        Iterator(Iterator&& other) noexcept;
        Iterator& operator=(Iterator other) noexcept;
        ~Iterator();

        Entity operator*() const {
            const detail::FilterSlot& slot = _slots[_pos];
            return Entity{slot.Index, slot.Generation, _worldId};
        }
        Iterator& operator++() {
            ++_pos;
            SkipStale();
            return *this;
        }
        friend bool operator==(const Iterator& it, Sentinel) { return it._pos >= it._size; }

    private:
        void Bind();
        void SkipStale() {
            if (_core && _core->HasPending()) {
                while (_pos < _size && !_core->StillMember(_slots[_pos])) {
                    ++_pos;
                }
            }
        }

        std::shared_ptr<detail::FilterCore> _core;
        // Own copy of the members for a loop that begins while an outer loop has queued changes.
        std::vector<detail::FilterSlot> _snapshot;
        bool _usesSnapshot = false;
        const detail::FilterSlot* _slots = nullptr;
        size_t _size = 0;
        size_t _pos = 0;
        uint32_t _worldId = 0;
    };

    virtual ~FilterBase() = default;

    Iterator begin() const { return Iterator(_core); }
    Sentinel end() const { return {}; }
    /// Number of entities matching now.
    size_t Count() const { return _core ? _core->Count() : 0; }
    bool Empty() const { return Count() == 0; }
    /// The first member in loop order (during a loop: of a loop that would begin now), or a null handle.
    Entity First() const;

protected:
    /// The shape-independent part of a loop over rows. The range holds the filter's lock (and, for a loop
    /// that begins while changes are queued, its own copy of the members) for as long as the loop runs, so
    /// the iterator is a plain cursor that a loop can keep in registers.
    class RowLoop {
    public:
        RowLoop(const RowLoop&) = delete;
        RowLoop& operator=(const RowLoop&) = delete;

    protected:
        explicit RowLoop(std::shared_ptr<detail::FilterCore> core) : _core(std::move(core)) {}
        ~RowLoop();

    public:
        /// A position in the members being walked (the row iterator keeps one).
        struct Cursor {
            const detail::FilterSlot* Slots = nullptr;
            size_t Size = 0;
            size_t Pos = 0;
            const detail::FilterCore* Core = nullptr;
            uint32_t WorldId = 0;

            Entity Current() const { return Entity{Slots[Pos].Index, Slots[Pos].Generation, WorldId}; }
            void Advance() {
                ++Pos;
                SkipStale();
            }
            void SkipStale() {
                if (Core && Core->HasPending()) {
                    while (Pos < Size && !Core->StillMember(Slots[Pos])) {
                        ++Pos;
                    }
                }
            }
        };

    protected:
        /// The cursor at the first member still matching. The first call locks the filter and picks the
        /// members to walk; a second call walks the same members again.
        Cursor Start() {
            Members members = Lock();
            Cursor cursor{members.Slots, members.Size, 0, _core.get(), _core ? _core->WorldId() : 0};
            cursor.SkipStale();
            return cursor;
        }

    private:
        struct Members {
            const detail::FilterSlot* Slots = nullptr;
            size_t Size = 0;
        };
        Members Lock();

        std::shared_ptr<detail::FilterCore> _core;
        std::vector<detail::FilterSlot> _snapshot;
        bool _locked = false;
        bool _usesSnapshot = false;
    };

    FilterBase() = default;
    explicit FilterBase(std::shared_ptr<detail::FilterCore> core) : _core(std::move(core)) {}
    FilterBase(const FilterBase&) = default;
    FilterBase& operator=(const FilterBase&) = default;

    std::shared_ptr<detail::FilterCore> _core;
};

template <class IncT, class ExcT = Exc<void>>
class Filter;

namespace detail {

template <class T, class... Ts>
constexpr bool IsOneOf = (std::is_same_v<T, Ts> || ...);

template <class... Ts>
struct AllDistinct : std::true_type {};
template <class T, class... Ts>
struct AllDistinct<T, Ts...> : std::bool_constant<!IsOneOf<T, Ts...> && AllDistinct<Ts...>::value> {};

template <class T>
constexpr bool AlwaysFalse = false;

/// The world's shared filter of a shape (defined in World.h).
template <class IncT, class ExcT>
Filter<IncT, ExcT>& FetchFilter(World& world);

}  // namespace detail

/// A handle to a world's filter of one shape, also usable as a system field: a Filter member of a system is
/// filled at the group's Init with its world's filter. Copies share the same members.
template <class IncT, class ExcT>
class Filter : public FilterBase {
    static_assert(detail::AlwaysFalse<IncT>,
                  "a filter is Filter<Inc<A, ...>> or Filter<Inc<A, ...>, Exc<X>>");
};

template <class... Ts, class X>
class Filter<Inc<Ts...>, Exc<X>> final : public FilterBase {
    static_assert(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 3, "a filter includes one to three component types");
    static_assert(detail::AllDistinct<Ts...>::value, "a filter includes each component type once");
    static_assert(!detail::IsOneOf<X, Ts...>, "a filter cannot exclude a type it includes");

    using Pools = std::tuple<Pool<Ts>*...>;

public:
    /// A member as a loop over Each() yields it: the handle, and the included components read straight from
    /// the filter's pools rather than found by type for every entity. Meant for the loop step that yields
    /// it; converts to Entity.
    class Row {
    public:
        Entity Handle() const { return _entity; }
        operator Entity() const { return _entity; }
        /// The member's T, one of the filter's included types. Like World::Get: if the loop body removed T
        /// from the member it is added again, and a member the body destroyed throws std::logic_error.
        template <class T>
        T& Get() const;

    private:
        friend class Filter;
        // Get once the body destroyed an entity or removed T, kept out of line so Get stays small.
        template <class T>
        [[gnu::noinline]] static T& GetSlow(World& world, Entity entity);

        Row(Entity entity, World* world, const Pools& pools, uint64_t freedSlots)
            : _entity(entity), _world(world), _pools(pools), _freedSlotsAtYield(freedSlots) {}

        Entity _entity;
        World* _world;
        Pools _pools;
        uint64_t _freedSlotsAtYield;
    };

    /// Walks the members as rows, under the same iteration rule as the plain loop.
    class RowIterator {
    public:
        using value_type = Row;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::input_iterator_tag;

        RowIterator() = default;
        Row operator*() const;
        RowIterator& operator++() {
            _cursor.Advance();
            return *this;
        }
        friend bool operator==(const RowIterator& it, Sentinel) { return it._cursor.Pos >= it._cursor.Size; }

    private:
        friend class Filter;
        RowIterator(RowLoop::Cursor cursor, World* world, const Pools& pools)
            : _cursor(cursor), _world(world), _pools(pools) {}

        RowLoop::Cursor _cursor;
        World* _world = nullptr;
        Pools _pools{};
    };

    /// The range Each() returns; it holds the filter's lock from begin() until it goes away with the loop.
    class Rows : RowLoop {
    public:
        RowIterator begin() { return RowIterator(Start(), _world, _pools); }
        Sentinel end() const { return {}; }

    private:
        friend class Filter;
        Rows(std::shared_ptr<detail::FilterCore> core, World* world, const Pools& pools)
            : RowLoop(std::move(core)), _world(world), _pools(pools) {}

        World* _world;
        Pools _pools;
    };

    Filter() { detail::FieldCollector::Register(this, &Fill); }
    Filter(const Filter&) = default;
    Filter& operator=(const Filter&) = default;

    /// The members as rows: `for (auto row : filter.Each()) row.Get<Position>().X += 1;`
    Rows Each() const { return Rows(_core, _world, _pools); }

private:
    friend class World;
    Filter(std::shared_ptr<detail::FilterCore> core, World& world, const std::vector<IPool*>& include)
        : FilterBase(std::move(core)),
          _world(&world),
          _pools(PoolsOf(include, std::index_sequence_for<Ts...>{})) {}

    template <size_t... I>
    static Pools PoolsOf(const std::vector<IPool*>& include, std::index_sequence<I...>) {
        return Pools(static_cast<Pool<Ts>*>(include[I])...);
    }

    static void Fill(void* field, const detail::InjectContext& context) {
        *static_cast<Filter*>(field) = detail::FetchFilter<Inc<Ts...>, Exc<X>>(*context.GroupWorld);
    }

    World* _world = nullptr;
    Pools _pools{};
};

}  // namespace engine::ecs
