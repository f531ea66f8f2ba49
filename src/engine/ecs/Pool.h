#pragma once
// Component storage: one sparse set per component type and world. The sparse array maps an entity index to
// its place in the dense arrays, so lookups are O(1) and a pass over a pool touches only the entities that
// carry the component. Removal swaps the last element into the hole.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::ecs {

namespace detail {
class FilterCore;
}

/// The type-erased part of a component pool: membership, dense entity order and the filters that watch it.
/// Pools are owned and changed by their World only; systems go through the world or entity handles.
class IPool {
public:
    virtual ~IPool() = default;
    IPool(const IPool&) = delete;
    IPool& operator=(const IPool&) = delete;

    /// Whether the entity at this index carries the component.
    bool Has(uint32_t index) const { return index < _sparse.size() && _sparse[index] != 0; }
    /// Number of entities carrying the component.
    size_t Count() const { return _entities.size(); }
    /// Entity indices in dense order.
    const std::vector<uint32_t>& Entities() const { return _entities; }
    uint32_t TypeId() const { return _typeId; }
    /// Readable component type name.
    const std::string& Name() const { return _name; }

    /// Removes the component of the entity at `index` (which must carry it), destroying the value.
    virtual void Remove(uint32_t index) = 0;
    /// Removes the component from every entity at once, destroying the values.
    virtual void Clear() = 0;

protected:
    IPool(uint32_t typeId, std::string name) : _typeId(typeId), _name(std::move(name)) {}

    // Entity index -> dense position + 1 (0 = absent).
    std::vector<uint32_t> _sparse;
    std::vector<uint32_t> _entities;

private:
    friend class World;
    uint32_t _typeId;
    std::string _name;
    // Filters that include / exclude this type, told about every change.
    std::vector<detail::FilterCore*> _includedBy;
    std::vector<detail::FilterCore*> _excludedBy;
};

/// The pool of component type T. Empty types (tags) store no values: every entity's tag is the same object.
template <class T>
class Pool final : public IPool {
    static_assert(std::is_default_constructible_v<T>, "components must be default-constructible");
    static_assert(std::is_move_assignable_v<T> && std::is_move_constructible_v<T>,
                  "components must be movable");

public:
    static constexpr bool IsTag = std::is_empty_v<T>;

    Pool(uint32_t typeId, std::string name) : IPool(typeId, std::move(name)) {}

    /// The component of the entity at `index`, or nullptr when absent.
    T* TryGet(uint32_t index) {
        if (!Has(index)) {
            return nullptr;
        }
        if constexpr (IsTag) {
            return &_tag;
        } else {
            return &_values[_sparse[index] - 1];
        }
    }

    /// TryGet for an index the pool has seen before (one that carried T at some point), so the bounds check
    /// can go: the sparse array never shrinks while the pool lives.
    T* TryGetSeen(uint32_t index) {
        uint32_t pos = _sparse[index];
        if (pos == 0) {
            return nullptr;
        }
        if constexpr (IsTag) {
            return &_tag;
        } else {
            return &_values[pos - 1];
        }
    }

    /// Adds a value-initialised component for the entity at `index` (which must not carry one yet).
    T& Add(uint32_t index) {
        if (index >= _sparse.size()) {
            _sparse.resize(size_t(index) + 1, 0);
        }
        _entities.push_back(index);
        _sparse[index] = uint32_t(_entities.size());
        if constexpr (IsTag) {
            return _tag;
        } else {
            return _values.emplace_back();
        }
    }

    void Remove(uint32_t index) override {
        uint32_t pos = _sparse[index] - 1;
        uint32_t last = uint32_t(_entities.size() - 1);
        if (pos != last) {
            uint32_t moved = _entities[last];
            _entities[pos] = moved;
            _sparse[moved] = pos + 1;
            if constexpr (!IsTag) {
                if constexpr (std::is_trivially_copyable_v<T>) {
                    _values[pos] = _values[last];
                } else {
                    // Move the removed value out first so its resources are freed now rather than kept by
                    // the element that takes its place.
                    { T removed = std::move(_values[pos]); }
                    _values[pos] = std::move(_values[last]);
                }
            }
        }
        _entities.pop_back();
        if constexpr (!IsTag) {
            _values.pop_back();
        }
        _sparse[index] = 0;
    }

    void Clear() override {
        // A pool holding a good share of the world is cheaper to wipe whole than entry by entry.
        if (_entities.size() * 8 >= _sparse.size()) {
            std::fill(_sparse.begin(), _sparse.end(), 0);
        } else {
            for (uint32_t index : _entities) {
                _sparse[index] = 0;
            }
        }
        _entities.clear();
        if constexpr (!IsTag) {
            _values.clear();
        }
    }

private:
    struct NoTag {};
    std::vector<T> _values;
    [[no_unique_address]] std::conditional_t<IsTag, T, NoTag> _tag{};
};

}  // namespace engine::ecs
