#pragma once
// Sends objects out of the scene: back to their pool or destroyed.

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

class PoolService;

/// Prepares an object for leaving the scene (its body comes to rest, its animation controller goes back to
/// its default state, the entities of its listed children go, then its own entity) and then files it back
/// into its pool or destroys it.
class CleanService {
public:
    explicit CleanService(PoolService& poolService);
    CleanService(const CleanService&) = delete;
    CleanService& operator=(const CleanService&) = delete;

    /// Records the level root: a container on it collects its children anew before they are disposed.
    void SetDefaultParent(engine::Transform* defaultParent);
    engine::Transform* DefaultParent() const { return _defaultParent.Get(); }

    /// For pooled objects: prepares the object, then puts it back into its pool, deactivated. An object
    /// without a pool is left where it is.
    void DespawnGameObject(engine::SceneObject* object);
    /// For all other objects: prepares the object, then destroys it with its children at the end of the
    /// frame.
    void DestroyGameObject(engine::SceneObject* object);

private:
    void Prepare(engine::SceneObject& object);

    PoolService* _poolService;
    engine::Ref<engine::Transform> _defaultParent;
};

}  // namespace game
