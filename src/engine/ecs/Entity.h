#pragma once
// Entity handles. Include "engine/ecs/Ecs.h" (or World.h) to use the component accessors.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine::ecs {

class World;

/// A small value handle to an entity: alive while its world exists, its slot still has this generation and
/// the entity has not been destroyed. The default handle is null (WorldId 0 names no world).
struct Entity {
    uint32_t Index = 0;
    uint32_t Generation = 0;
    uint32_t WorldId = 0;

    /// False for a null handle, a destroyed entity or an entity of a destroyed world.
    bool IsAlive() const;
    /// The entity's world, or nullptr when that world no longer exists.
    World* GetWorld() const;
    /// The T component, added value-initialised if missing; throws std::logic_error on a dead handle.
    template <class T>
    T& Get() const;
    /// Adds a value-initialised T that must be absent (for requests and events); throws std::logic_error
    /// naming T when it is already there, and on a dead handle.
    template <class T>
    T& Add() const;
    /// The T component, or nullptr when it is missing or the handle is dead.
    template <class T>
    T* TryGet() const;
    /// Whether the entity carries T (false on a dead handle).
    template <class T>
    bool Has() const;
    /// Removes T if present; removing the last component destroys the entity.
    template <class T>
    void Del() const;
    /// Removes every component and frees the slot; the handle (and all its copies) then read dead.
    void Destroy() const;

    friend bool operator==(const Entity&, const Entity&) = default;
    // Ordered by index, then generation, then world.
    friend auto operator<=>(const Entity&, const Entity&) = default;
};

}  // namespace engine::ecs

template <>
struct std::hash<engine::ecs::Entity> {
    size_t operator()(const engine::ecs::Entity& e) const noexcept {
        uint64_t key = (uint64_t(e.Generation) << 32) | e.Index;
        key ^= uint64_t(e.WorldId) * 0x9E3779B97F4A7C15ull;
        return std::hash<uint64_t>{}(key * 0xBF58476D1CE4E5B9ull);
    }
};
