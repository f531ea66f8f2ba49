#pragma once
// Shortcuts for rule code on entities: a new entity carrying one component, a component that must be there,
// and a copy of a component that may be there.

#include <stdexcept>
#include <string>

#include "engine/ecs/Ecs.h"

namespace game {

/// An entity lacks a component that the caller requires.
class MissingComponentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Helpers on entities and worlds.
class EntityExtensions {
public:
    /// A new entity with a default T.
    template <class T>
    static engine::ecs::Entity NewEntityWith(engine::ecs::World& world) {
        engine::ecs::Entity entity = world.NewEntity();
        world.Get<T>(entity);
        return entity;
    }
    /// A new entity with T set to `component`.
    template <class T>
    static engine::ecs::Entity NewEntityWith(engine::ecs::World& world, const T& component) {
        engine::ecs::Entity entity = world.NewEntity();
        world.Get<T>(entity) = component;
        return entity;
    }
    /// The entity's T; MissingComponentError "Entity has no T component." when it has none.
    template <class T>
    static T& Req(engine::ecs::Entity entity) {
        T* component = entity.TryGet<T>();
        if (!component) {
            throw MissingComponentError("Entity has no " + engine::ecs::ReadableTypeName<T>() +
                                        " component.");
        }
        return *component;
    }
    /// True and a copy of the entity's T when present; false and a default T otherwise.
    template <class T>
    static bool TryGet(engine::ecs::Entity entity, T& component) {
        if (T* present = entity.TryGet<T>()) {
            component = *present;
            return true;
        }
        component = T{};
        return false;
    }
};

}  // namespace game
