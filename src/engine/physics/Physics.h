#pragma once
// The physics module: rigid bodies, colliders (boxes, spheres, capsules, meshes, triangle sources such as the
// voxel terrain), the per-scene world with its layer matrix and contact callbacks, and ray, sphere and
// overlap queries. Include this header to use it.

#include <cstdint>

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

/// Registers the physics types (bodies, colliders, settings) with the reflection registry, once a process.
void RegisterPhysicsTypes();

/// Layer masks for the world's queries (PhysicsWorld::Raycast and the others).
struct Physics {
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    /// Every layer but "Ignore Raycast" (layer 2).
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);
};

}  // namespace engine
