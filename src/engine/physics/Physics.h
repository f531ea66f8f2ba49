#pragma once
// The physics module: rigid bodies, colliders (boxes, spheres, capsules, meshes, triangle sources such as the
// voxel terrain), the per-scene world with its layer matrix and contact callbacks, and ray, sphere and
// overlap queries. Include this header to use it.

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ITriangleSource.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriangleSourceCollider.h"

namespace engine {

/// Queries against the current physics world (PhysicsWorld::Current). Without a current world every query
/// finds nothing.
class Physics {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    /// Every layer but "Ignore Raycast" (layer 2).
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);

    /// See PhysicsWorld::Raycast.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        uint32_t layerMask, RaycastHit& hit, bool hitTriggers = false);
    /// See PhysicsWorld::RaycastAll.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance, uint32_t layerMask,
                                              bool hitTriggers = false);
    /// See PhysicsWorld::SphereCast.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           float maxDistance, uint32_t layerMask, RaycastHit& hit, bool hitTriggers = false);
    /// See PhysicsWorld::OverlapSphere.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                                bool hitTriggers = false);
};

}  // namespace engine
