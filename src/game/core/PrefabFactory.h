#pragma once
// The one place where object templates become live objects with entities, and where such objects go again.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/ecs/Ecs.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scene.h"

namespace game {

class PoolService;
class CleanService;

/// Spawns templates (from their pool when they have one) and binds the new objects to entities; removes
/// spawned objects through the clean service, back into their pool or destroyed. Spawned objects and their
/// entities are the factory's and the pools' to remove.
class PrefabFactory {
public:
    PrefabFactory(engine::ecs::World& world, PoolService& poolService, CleanService& cleanService,
                  engine::Scene& scene);
    PrefabFactory(const PrefabFactory&) = delete;
    PrefabFactory& operator=(const PrefabFactory&) = delete;

    /// A new entity bound to a copy of `prefab` placed at `position` and `rotation` under `parent` (null =
    /// the scene root), marked as part of the level when `isFromThisLevel`. The copy is activated once it
    /// stands at its place; a template without a MonoEntity yields an entity with at most the level mark.
    engine::ecs::Entity Spawn(const engine::Template& prefab, const glm::vec3& position,
                              const glm::quat& rotation, engine::Transform* parent, bool isFromThisLevel);
    /// A copy of `prefab` without an entity, under `parent` (null = the default parent).
    engine::SceneObject& SpawnGo(const engine::Template& prefab, const glm::vec3& position,
                                 const glm::quat& rotation, engine::Transform* parent);
    /// Binds a copy of `prefab` to an existing entity, marked as part of the level, under `parent` (null =
    /// the default parent).
    void SpawnWithEntity(engine::ecs::Entity entity, const engine::Template& prefab,
                         const glm::vec3& position, const glm::quat& rotation, engine::Transform* parent);

    /// Removes the entity and its scene object (back into the pool or destroyed). A dead handle does nothing.
    void Despawn(engine::ecs::Entity entity);
    /// Removes a scene object and the entity bound to it (back into the pool or destroyed).
    void Despawn(engine::SceneObject& object);

    /// Records the level root and passes it on to the clean service.
    void SetDefaultParent(engine::Transform* defaultParent);
    engine::Transform* DefaultParent() const { return _defaultParent.Get(); }

private:
    engine::SceneObject& TakeObject(const engine::Template& prefab);
    void DespawnObject(engine::SceneObject* object);

    engine::ecs::World* _world;
    PoolService* _poolService;
    CleanService* _cleanService;
    engine::Scene* _scene;
    engine::Ref<engine::Transform> _defaultParent;
};

}  // namespace game
