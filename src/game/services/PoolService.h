#pragma once
// Ready copies of frequently spawned templates.

#include <deque>
#include <unordered_map>

#include "engine/scene/Assets.h"
#include "engine/scene/Scene.h"
#include "game/data/PrefabData.h"

namespace game {

class SharedData;

/// Keeps a first-in first-out queue of ready copies for each template of the pool table, filled at
/// construction under a holder object "Pool - [name]" and grown by one copy whenever a request finds it
/// empty. Copies are never destroyed by the pool.
class PoolService {
public:
    /// Fills the pools of the static data's pool table (`PrefabData.PoolPrefabData`) in the hub's scene.
    explicit PoolService(SharedData& data);
    /// Fills the pools of `poolTable`, in table order, with copies made in `scene`.
    PoolService(engine::Scene& scene, const PoolPrefab& poolTable);
    PoolService(const PoolService&) = delete;
    PoolService& operator=(const PoolService&) = delete;

    /// Whether the template has a pool.
    bool IsPrefabHavePool(const engine::Template& prefab) const;
    /// Whether the object exists, carries a PoolObject and the template it was made from has a pool.
    bool IsGameObjectHavePool(const engine::SceneObject* object) const;
    /// A ready, active copy at the scene root, or nullptr when the template has no pool.
    engine::SceneObject* GetGameObjectFromPool(const engine::Template& prefab);
    /// Files a pooled copy back under its holder; an object without a pool, or one already queued, is left
    /// alone. Deactivating it is the caller's job.
    void PutGameObjectToPool(engine::SceneObject& object);

    /// Number of copies waiting in the template's queue (0 without a pool).
    size_t ReadyCount(const engine::Template& prefab) const;
    /// The holder object of the template's pool, or nullptr.
    engine::Transform* PoolParent(const engine::Template& prefab) const;

private:
    engine::SceneObject& MakeCopy(const engine::Template& prefab);

    engine::Scene* _scene;
    std::unordered_map<const engine::Template*, std::deque<engine::Ref<engine::SceneObject>>> _pools;
    std::unordered_map<const engine::Template*, engine::Ref<engine::Transform>> _poolParents;
};

}  // namespace game
