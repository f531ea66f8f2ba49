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
// Order: the order entities joined the filter. When a member leaves, the last member takes its place (swap
// removal); joins and leaves made during a loop are applied, in the order they happened, when the outermost
// loop over that filter ends. A filter made after entities exist lists them in entity index order. Identical
// runs give identical orders.

#include <cstddef>
#include <iterator>
#include <memory>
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

public:
    Filter() { detail::FieldCollector::Register(this, &Fill); }
    Filter(const Filter&) = default;
    Filter& operator=(const Filter&) = default;

private:
    friend class World;
    explicit Filter(std::shared_ptr<detail::FilterCore> core) : FilterBase(std::move(core)) {}

    static void Fill(void* field, const detail::InjectContext& context) {
        *static_cast<Filter*>(field) = detail::FetchFilter<Inc<Ts...>, Exc<X>>(*context.GroupWorld);
    }
};

}  // namespace engine::ecs
