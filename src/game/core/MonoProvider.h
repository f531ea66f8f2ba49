#pragma once
// The scene side of the entity bridge: scene components that write a component onto the entity of their
// object when the object becomes an entity.

#include "engine/ecs/Ecs.h"
#include "engine/scene/SceneComponent.h"

namespace game {

/// Base of everything that takes part when a scene object becomes an entity: `MonoEntity` binds the object,
/// every other provider writes its component onto the entity.
class MonoProviderBase : public engine::SceneComponent {
public:
    /// Writes this provider's part onto the freshly bound entity.
    virtual void Provide(engine::ecs::Entity entity) = 0;
};

/// A provider of one component type: writes `Value`, as authored, onto the entity (add-if-missing, then
/// overwrite). Later edits of `Value` do not reach the entity.
template <class T>
class MonoProvider : public MonoProviderBase {
public:
    T Value{};

    void Provide(engine::ecs::Entity entity) override { entity.Get<T>() = Value; }
};

/// Base of the physics contact providers: remembers the entity so later contact callbacks can write their
/// events onto it. A copy of the object starts unbound.
class MonoPhysicsProviderBase : public MonoProviderBase {
public:
    MonoPhysicsProviderBase() = default;
    MonoPhysicsProviderBase(const MonoPhysicsProviderBase& other) : MonoProviderBase(other) {}

    void Provide(engine::ecs::Entity entity) override { _entity = entity; }

protected:
    engine::ecs::Entity _entity;
};

}  // namespace game
